/*
 * Reports failed file operations to the user and keeps an activity log. ReportFileError beeps and
 * then shows one of two things. A folder lock or a file replaced by a restore gets a plain-words
 * refusal. Any other cause gets an optional box for a few severe statuses, then the coded report
 * with any permission hint. Every non-zero status is also appended to the log as one line; two
 * tables turn operation and file numbers into Italian names, also for other callers.
 */
#include "core/errorreport.h"

#include "core/folderaccess.h"
#include "core/session.h"
#include "platform/ui/messages.h"

#include <QFile>
#include <QTime>

#include <iterator>

namespace {

// Numbers in the report take a blank where a negative number has its sign.
QString signedNumber(int value)
{
    const QString digits = QString::number(value);
    // 5 gives " 5" and -5 gives "-5", so signed and unsigned numbers take the same width.
    return value < 0 ? digits : QLatin1Char(' ') + digits;
}

QString specialBoxText(qint16 status)
{
    // Statuses 11 to 14 and 18 get their own box before the report; any other status gets none.
    switch (status) {
    case 11: return QStringLiteral("DISCO PIENO");
    case 12: return QStringLiteral("OUT OF MEMORY");
    case 13: return QStringLiteral("ERRORE DOS");
    case 14: return QStringLiteral("ERRORE DISCO");
    case 18: return QStringLiteral("TROPPI FILE APERTI");
    default: return QString();
    }
}

QString reportText(qint16 status, qint16 operation, qint16 fileNumber, qint16 position,
                   const QString &separator)
{
    // The separator is "\r" for the message box, putting one field per line, and a blank for the
    // single-line log entry.
    return QStringLiteral("Errore: ") + signedNumber(status) + separator
        + QStringLiteral("Operazione: ") + FileErrorOperationText(operation) + separator
        + QStringLiteral("Archivio: ") + FileErrorFileText(fileNumber) + separator
        + QStringLiteral("Posizione: ") + signedNumber(position);
}

// A disk error on a file that cannot be read or written says so after the
// report, in plain words with what to check; nothing for any other cause.
QString plainCause(const Session &session, qint16 status, qint16 fileNumber)
{
    if (status != Isam::StatusDiskError)
        return QString();
    QString cause = FilePermissionText(session, fileNumber);
    if (cause.isEmpty())
        return QString();
    // Its first letter is raised because it opens a sentence of its own after the two line breaks.
    cause[0] = cause[0].toUpper();
    return QStringLiteral("\r\r") + cause;
}

// A write the folder's lock refused, or one through a handle on a file a
// restore replaced, in plain words: no code to look up, nothing the disk did.
std::optional<Refusal> refusalOf(const Session &session, qint16 status, qint16 operation,
                                 qint16 fileNumber)
{
    const QString what = QStringLiteral("l'operazione \"%1\" sull'archivio \"%2\" non è stata "
                                        "effettuata")
                             .arg(FileErrorOperationText(operation), FileErrorFileText(fileNumber));
    // A folder-lock status is checked first and worded by FolderRefusal around the shared phrase.
    if (const auto folder = FolderResultOf(status))
        return FolderRefusal(session.programFolder, *folder, what);
    if (status != Isam::StatusFileReplaced)
        return std::nullopt;
    return Refusal{QStringLiteral("L'archivio \"%1\" è stato sostituito da un ripristino degli "
                                  "archivi: l'operazione \"%2\" non è stata effettuata.\rChiudere "
                                  "la finestra e ripetere l'operazione.")
                       .arg(FileErrorFileText(fileNumber), FileErrorOperationText(operation)),
                   QStringLiteral("ATTENZIONE"), {}};
}

} // namespace

QString FileErrorOperationText(qint16 operation)
{
    static const char *const texts[] = {
        "creazione archivi", "apertura file", "chiusura file", "registrazione dati",
        "lettura dati", "cancellazione dati", "cancellazione archivi",
    };
    // Operations 1 to 7; any other number, zero and negatives included, gives the empty text.
    if (operation < 1 || operation > qint16(std::size(texts)))
        return QString();
    return QString::fromLatin1(texts[operation - 1]);
}

// Every file the program uses is named in words, never by its code: the entry
// rows (25), the entry defaults proposed per party (51) and the remembered
// descriptions (52) as the others.
QString FileErrorFileText(qint16 fileNumber)
{
    static const char *const texts[] = {
        "piano conti", "controllo esercizio", "azienda", "progressivi", "iva vendite",
        "iva acquisti", "iva corrisp.", "mov. contabili", "codici iva", "auto prima nota",
        "saldi iva", "documenti", "fatt.", "magazzino", "movim. magazzino", "agente",
        "scad. clienti rd", "scad. clienti rb", "scad. fornitori", "codici pag.", "agenda", "parametri", "modulo",
        "scelta modulo", "righe registrazioni", "schema documento", "bilancio cee", "lifo", "modulo rb",
        "prodotto finito", "componente", "movimento componenti", "facil.", "beni amm.",
        "ritenute acconto", "bilancio prev.",
        "", "", "", "", "", "", "", "", "", "", // 37 to 46 name nothing
        "param. notes", "notes", "iva sospesa", "bilancio pers.",
        "dati proposti", "descrizioni",
    };
    // Numbers 1 to 52; numbers out of range, and 37 to 46, give the empty text.
    if (fileNumber < 1 || fileNumber > qint16(std::size(texts)))
        return QString();
    return QString::fromLatin1(texts[fileNumber - 1]);
}

void ReportFileError(const Session &session, qint16 operation, qint16 fileNumber, qint16 position)
{
    ReportFileError(session, session.lastIsamStatus, operation, fileNumber, position);
}

void ReportFileError(const Session &session, qint16 status, qint16 operation,
                     qint16 fileNumber, qint16 position)
{
    // Zero means success, so callers may report after every operation unconditionally.
    if (status == 0)
        return;

    Ui::Messages &messages = Ui::messages();
    messages.beep();

    if (const std::optional<Refusal> refusal = refusalOf(session, status, operation, fileNumber)) {
        messages.message(refusal->text, refusal->title, Ui::Icon::Exclamation);
    } else {
        const QString special = specialBoxText(status);
        if (!special.isEmpty()) {
            const QString title = status == 12 ? QString() : QStringLiteral("Errore");
            messages.message(special, title, Ui::Icon::Critical);
        }
        // Status 4 shows no report box but is still beeped and logged.
        if (status != 4) {
            messages.message(reportText(status, operation, fileNumber, position,
                                        QStringLiteral("\r"))
                                 + plainCause(session, status, fileNumber),
                             QStringLiteral("Errore durante operazione sugli archivi"),
                             Ui::Icon::Exclamation);
        }
    }
    // Every non-zero status reaches the log, refusals included, in the same coded form with blanks
    // between the fields.
    WriteActivityLog(session,
                     reportText(status, operation, fileNumber, position, QStringLiteral(" ")));
}

QString ActivityLogFileName(const Session &session)
{
    // One log per folder, working year and company code; the parts are joined with no separator
    // added.
    return session.programFolder + session.workingYear + session.companyCode
        + QStringLiteral("--.isx");
}

void WriteActivityLog(const Session &session, const QString &message)
{
    static const QString rule = QStringLiteral("---------------");
    static const QString lineEnd = QStringLiteral("\r\n");
    const QString when = session.today + QLatin1Char(' ')
        + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // Each entry is framed by dash rules, with the date and time on a line of their own.
    const QString entry = rule + lineEnd + when + lineEnd + message + lineEnd + rule + lineEnd;

    // One append per entry, so entries from several machines do not interleave.
    QFile log(ActivityLogFileName(session));
    // If the log cannot be opened, the entry is dropped without any message.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(entry.toUtf8());
}

void LogExitWithoutBackup(const Session &session)
{
    WriteActivityLog(session, QStringLiteral("Uscita dal programma senza fare backup"));
}
