/*
 * Keeps payment terms in their own file, opened and closed around each operation. Records are
 * found by description through the description index. Adding refuses an empty or repeated
 * description and several August rules, then inserts what PaymentTermsFromChoice builds under the
 * lowest code with no record. Deleting looks the code up by description and removes that record.
 * Read, insert and delete statuses go to ReportFileError with the file number and a position.
 */
#include "tables/paymentterms.h"

#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/session.h"
#include "core/records/exactlookup.h"

namespace Tables {

namespace {

constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationDelete = 6;
constexpr qint16 PaymentTermsFileNumber = 20;
constexpr qint16 InsertPosition = 1146;
constexpr qint16 DeletePosition = 1147;
constexpr qint16 OperationRead = 5;

Isam::Status readByDescription(Isam::File &file, const QString &description,
                               PaymentTermsRecord &record, QString *code = nullptr)
{
    return ReadExactByIndex(file, PaymentTermsRecord::DescriptionIndex,
                            &PaymentTermsRecord::description, description, record, code);
}

// Starts before the first entry of the description index and reads Next until any status other
// than OK, so the descriptions come in index order.
QStringList scanDescriptions(Isam::File &file)
{
    QStringList descriptions;
    file.beforeFirst(PaymentTermsRecord::DescriptionIndex);
    PaymentTermsRecord record;
    while (ReadRecord(file, PaymentTermsRecord::DescriptionIndex, Isam::GetOperation::Next,
                      QString(), record)
           == Isam::StatusOk)
        descriptions.append(record.description);
    return descriptions;
}

// Tries codes from 1 up to PaymentTermsCapacity with exact primary-key reads and returns the first
// one not found, so a gap left by a delete is reused: with 0001 and 0003 present, 0002 is
// returned. Any other status, a read error included, counts as taken.
std::optional<QString> freeCode(Isam::File &file)
{
    for (int number = 1; number <= PaymentTermsCapacity; ++number) {
        PaymentTermsRecord record;
        const QString code = PaymentTermsCode(number);
        if (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal, code, record)
            == Isam::StatusNotFound)
            return code;
    }
    return std::nullopt;
}

// Counts the checked August boxes; AddPaymentTerms refuses a count above 1.
int augustRuleCount(const PaymentTermsChoice &choice)
{
    return int(choice.augustToMonthEnd) + int(choice.augustDecemberTo15th)
        + int(choice.skipAugust);
}

} // namespace

PaymentTermsRecord PaymentTermsFromChoice(const PaymentTermsChoice &choice)
{
    PaymentTermsRecord record;
    record.description = choice.description;
    // A description-only record keeps every other field as a fresh PaymentTermsRecord has it.
    if (choice.descriptionOnly)
        return record;
    record.collectionType = choice.collectionType;
    record.instalmentCount = qint16(choice.instalments);
    // "A vista" stores 0 whatever salto button was checked.
    record.firstDueMonths = choice.instalments == 0 ? 0 : qint16(choice.firstDueMonths);
    record.dueDayRule = qint16(choice.dueDay);
    // If both boxes were set the 15th rule would win, but AddPaymentTerms refuses that before
    // building the record.
    record.augustRule = choice.augustDecemberTo15th ? 2 : (choice.augustToMonthEnd ? 1 : 0);
    record.skipAugust = choice.skipAugust ? 1 : 0;
    return record;
}

QStringList ListPaymentTerms(Session &session)
{
    Isam::File file;
    OpenPaymentTermsFile(session, file);
    const QStringList descriptions = scanDescriptions(file);
    ClosePaymentTermsFile(session, file);
    return descriptions;
}

std::optional<PaymentTermsRecord> ReadPaymentTerms(Session &session, const QString &description,
                                                   qint16 position)
{
    Isam::File file;
    if (OpenPaymentTermsFile(session, file) != Isam::StatusOk)
        return std::nullopt;
    PaymentTermsRecord record;
    const Isam::Status status = readByDescription(file, description, record);
    ReportFileError(session, status, OperationRead, PaymentTermsFileNumber, position);
    ClosePaymentTermsFile(session, file);
    if (status != Isam::StatusOk)
        return std::nullopt;
    return record;
}

AddTermsOutcome AddPaymentTerms(Session &session, const PaymentTermsChoice &choice)
{
    // Only an exactly empty description is refused; one of blanks passes.
    if (choice.description.isEmpty())
        return {AddTermsResult::NoDescription, {}};

    Isam::File file;
    // A refused open was reported: nothing is read or written through it.
    if (OpenPaymentTermsFile(session, file) != Isam::StatusOk)
        return {AddTermsResult::NotWritten, {}};
    // Closes the file on every return once the open has succeeded.
    const auto finish = [&](AddTermsOutcome outcome) {
        ClosePaymentTermsFile(session, file);
        return outcome;
    };

    // The checks run in this order: repeated description, August rules, free code.
    PaymentTermsRecord existing;
    if (readByDescription(file, choice.description, existing) == Isam::StatusOk)
        return finish({AddTermsResult::DescriptionTaken, {}});
    if (augustRuleCount(choice) > 1)
        return finish({AddTermsResult::SeveralAugustRules, {}});

    // With every code taken an insert could only fail: say so instead.
    const std::optional<QString> code = freeCode(file);
    if (!code)
        return finish({AddTermsResult::TableFull, {}});

    const Isam::Status status =
        WriteRecord(file, *code, PaymentTermsFromChoice(choice), Isam::PutMode::Insert);
    ReportFileError(session, status, OperationWrite, PaymentTermsFileNumber, InsertPosition);
    // The code is returned only when the insert succeeded.
    const bool written = status == Isam::StatusOk;
    return finish({written ? AddTermsResult::Added : AddTermsResult::NotWritten,
                   written ? *code : QString()});
}

QString AddTermsMessage(AddTermsResult result)
{
    switch (result) {
    case AddTermsResult::NoDescription:
        return QStringLiteral("Non è stata inserita la descrizione");
    case AddTermsResult::DescriptionTaken:
        return QStringLiteral("Descrizione già registrata");
    case AddTermsResult::SeveralAugustRules:
        return QStringLiteral("Per il mese di Agosto può essere selezionata solo una condizione");
    case AddTermsResult::TableFull:
        return QStringLiteral("Sono già registrate %1 condizioni di pagamento: eliminarne una "
                              "prima di inserirne un'altra")
            .arg(PaymentTermsCapacity);
    case AddTermsResult::Added:
    case AddTermsResult::NotWritten:
        break;
    }
    // Added and NotWritten have no message.
    return QString();
}

bool DeletePaymentTerms(Session &session, const QString &description)
{
    Isam::File file;
    OpenPaymentTermsFile(session, file);
    PaymentTermsRecord record;
    QString code;
    bool deleted = false;
    // An unknown description leaves the file untouched and returns false.
    if (readByDescription(file, description, record, &code) == Isam::StatusOk) {
        const Isam::Status status = file.remove(code);
        ReportFileError(session, status, OperationDelete, PaymentTermsFileNumber, DeletePosition);
        deleted = status == Isam::StatusOk;
    }
    ClosePaymentTermsFile(session, file);
    return deleted;
}

} // namespace Tables
