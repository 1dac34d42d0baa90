/*
 * Reads and writes the VAT code table as VatCodeRowCount records of session.vatCodeFile, one per
 * row under the key VatCodeSlot(row). The save looks for a repeated code first and writes nothing
 * when it finds one; otherwise it writes each row and flushes the file.
 */
#include "tables/vatcodes.h"

#include "core/errorreport.h"
#include "core/session.h"

namespace Tables {

namespace {
constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationRead = 5;
constexpr qint16 VatCodeFileNumber = 9;
} // namespace

QList<VatCodeRecord> ReadVatCodeTable(Session &session, qint16 firstPosition)
{
    QList<VatCodeRecord> rows;
    rows.reserve(VatCodeRowCount);
    for (int row = 0; row < VatCodeRowCount; ++row) {
        // A blank record is the start, so a row that cannot be read comes back blank; it is still
        // appended, and the list always holds VatCodeRowCount rows.
        VatCodeRecord record = VatCodeRecord::fields().blank();
        session.lastIsamStatus = ReadRecord(session.vatCodeFile, Isam::PrimaryKey,
                                            Isam::GetOperation::Equal, VatCodeSlot(row), record);
        ReportFileError(session, OperationRead, VatCodeFileNumber, qint16(firstPosition + row));
        rows.append(record);
    }
    return rows;
}

std::optional<DuplicateVatCode> FindDuplicateVatCode(const QStringList &codes)
{
    QStringList upper;
    upper.reserve(codes.size());
    for (const QString &code : codes)
        upper.append(code.toUpper());
    // Codes compare without case, and empty codes are skipped. For example, codes "A", "b", "a"
    // give row 0, code "A", count 2.
    for (int row = 0; row < codes.size(); ++row) {
        if (codes.at(row).isEmpty())
            continue;
        const int count = int(upper.count(upper.at(row)));
        if (count > 1)
            return DuplicateVatCode{row, codes.at(row), count};
    }
    return std::nullopt;
}

QString DuplicateVatCodeMessage(const DuplicateVatCode &duplicate)
{
    return QStringLiteral("Il codice ") + duplicate.code + QStringLiteral(" è stato inserito ")
        + QLatin1Char(' ') + QString::number(duplicate.count) + QStringLiteral(" volte");
}

std::optional<DuplicateVatCode> SaveVatCodeTable(Session &session,
                                                 const QList<VatCodeRecord> &rows)
{
    QStringList codes;
    for (const VatCodeRecord &row : rows)
        codes.append(row.code);
    if (const auto duplicate = FindDuplicateVatCode(codes))
        return duplicate;

    // Rows past VatCodeRowCount are not written.
    for (int row = 0; row < rows.size() && row < VatCodeRowCount; ++row) {
        VatCodeRecord record = rows.at(row);
        // Any percent but 100 is stored as 0.
        record.nonDeductiblePercent = record.nonDeductiblePercent == 100 ? 100 : 0;
        session.lastIsamStatus =
            WriteRecord(session.vatCodeFile, VatCodeSlot(row), record, Isam::PutMode::Write);
        // A failed write is reported and the loop goes on to the next row.
        ReportFileError(session, OperationWrite, VatCodeFileNumber,
                        qint16(VatCodeEditWritePosition + row));
    }
    session.lastIsamStatus = session.vatCodeFile.flush();
    return std::nullopt;
}

} // namespace Tables
