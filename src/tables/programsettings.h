#pragma once

#include "core/records/parametersrecord.h"
#include "core/refusal.h"

#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <variant>

class Session;

// The settings window's side of the parameters: what its controls show of the
// record, what a save stores from them, and the network choice file "rr".
namespace Tables {

// The fifteen values of "Zoom anteprima:".
QStringList PreviewZoomValues();

// The file name of the server program the network choice points at.
inline constexpr char ServerProgramName[] = "Tarvo5-Tessaro.exe";

// Every value the settings window's controls hold, as plain values.
struct SettingsForm {
    // "Ambiente"
    qint32 backgroundColor = 0;      // the swatch
    bool defaultBackgroundColor = false;
    bool showBackgroundPicture = false;
    bool showStatusBar = false;
    bool showAgendaAtStart = false;
    bool autoCompleteDescriptions = false;
    int toolbarStyle = 2;            // 0, 1, 2
    int backgroundStyle = 1;         // 0..3
    int notesStyle = 1;              // 1 Notebook, 2 Notecards
    QString searchListSize;          // the texts of the number fields
    QString backupReminderDays;
    // "Stampante"
    QString printFontName;           // the selected entry; empty when none
    QString printFontSize;
    QString printRowsPerPage;
    QString leftMarginMm;
    QString topMarginMm;
    int printOrientation = 0;        // 0 vertical, 1 horizontal
    QString previewZoom;             // empty when no entry is selected
    // "Contabile"
    double minimumVatPayable = 0;
    bool nonDeductibleVatAsCost = false;
    // "Rete"
    bool networkMode = false;        // "Rete " rather than "Monoutente"
    QString serverProgramPath;
    // "Excel"
    bool useExcel = false;
    QString excelProgramPath;
    // "Immagine"
    bool purchaseInvoiceImages = false;
    bool salesInvoiceImages = false;
    bool askBeforeImages = false;
    int documentImageFormat = 1;     // 1 JPEG, 2 BMP, 3 TIF
    QString documentImageFolder;
};

// The controls as the window fills them from the live copy. `fonts` is the
// printer's font list: a stored font it does not offer selects none. A search
// list size of 0 shows 50, and the live copy takes the 50 as well.
SettingsForm SettingsFormFromParameters(ParametersRecord &live, const QStringList &fonts);

// The whole-number settings, for a refusal to send the focus to.
enum class WholeNumberSetting {
    None,
    SearchListSize,
    BackupReminderDays,
    PrintFontSize,
    PrintRowsPerPage,
    LeftMarginMm,
    TopMarginMm,
};

// The largest whole number a setting's field of the record holds.
inline constexpr int LargestWholeNumberSetting = std::numeric_limits<qint16>::max();

// A number field's whole value, 0 for an empty text; nullopt for a text that
// is no whole number from 0 to LargestWholeNumberSetting, which the record
// holds ("-1", "7.5", "2,5", "32768"): the save refuses it in words.
std::optional<qint16> WholeNumberFromField(const QString &text);

// The first whole-number setting of `form` that its field of the record
// cannot hold, refused in words that name it, with the focus on it; nothing
// when every one fits.
CheckResult CheckWholeNumberSettings(const SettingsForm &form);

// The edit copy a save fills: the live copy copied over, then every shown
// setting from the form; CheckWholeNumberSettings's refusal when a setting
// does not fit, as nothing may then be stored. The fallbacks for 0 and the
// fields every save resets are PrepareParametersForSave's, applied when it
// is stored.
std::variant<ParametersRecord, Refusal> ParametersFromSettingsForm(const ParametersRecord &live,
                                                                   const SettingsForm &form);

// Document images, field 53: the three boxes as a code and back. The "ask
// first" box alone, and any combination outside the table, give 0.
qint16 DocumentImageCode(bool purchase, bool sales, bool askFirst);
struct DocumentImageBoxes {
    bool purchase = false;
    bool sales = false;
    bool askFirst = false;
};
DocumentImageBoxes DocumentImageBoxesFromCode(qint16 code);

// "rr" in the program folder: "mono" or the server folder with its closing
// backslash. Reads the first value (up to a comma or the line end); nullopt
// when the file cannot be read.
QString NetworkModeFileName(const QString &programFolder);
std::optional<QString> ReadNetworkMode(const QString &programFolder);
// Writes the line anew; false on any error.
bool WriteNetworkMode(const QString &programFolder, const QString &line);
// The line a save writes: "mono", or the server program's folder. A path that
// does not end in the server program's name gives an empty folder.
QString NetworkModeLine(bool networkMode, const QString &serverProgramPath);

// The settings window's save: stores the record, reads it back into the live
// copy, applies it to the running program (print settings, and the main window
// through SettingsApplied) and writes "rr". Nothing when the record was
// stored; a refused form stores, applies and writes nothing, and a file
// error comes back as told, reported where it happened.
CheckResult SaveSettings(Session &session, const SettingsForm &form);

} // namespace Tables
