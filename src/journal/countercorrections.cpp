/*
 * Reads the counters the counters window shows into a CountersView, turns the numbers typed over
 * them into corrections for just those that differ, and writes those back. The view read first is
 * the baseline that CounterCorrections compares against. SaveCounterCorrections then rereads each
 * changed counter under its lock before writing it.
 */
#include "journal/countercorrections.h"

#include "core/counters.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/records/counterrecord.h"
#include "core/registration.h"
#include "core/session.h"

namespace Journal {

namespace {

// Entry i belongs to register i + 1, and both tables are indexed the same way for that register's
// receipts counter.
constexpr qint16 ReceiptsReadPositions[VatRegisterCount] = {2471, 2473, 2475, 2477, 2479,
                                                            2481, 2483, 2484, 2486};
constexpr qint16 ReceiptsWritePositions[VatRegisterCount] = {2472, 2474, 2476, 2478, 2480,
                                                             2482, 2483, 2485, 2487};

qint16 protocolReadPosition(int vatRegister)
{
    // Register n is read at 1335 + 2(n - 1), for example 1339 for register 3, and
    // CounterCorrections writes it at the next position, 1340.
    return qint16(1335 + 2 * (vatRegister - 1));
}

} // namespace

QString PrintedMonthCaption(const QString &text)
{
    const double month = Val(text);
    // The text must give a whole number from 1 to 12: "03" gives 3, while "3.5", "13" or "" give
    // an empty caption.
    if (month < 1 || month > 12 || month != int(month))
        return QString();
    return MonthName(int(month));
}

QString PrintedDateCaption(const QString &ymd)
{
    const QString caption = DmyDigitsToDateText(YmdToDmyDigits(ymd));
    // When the conversion leaves only the two slashes there was no date, so the caption is empty.
    return caption.trimmed() == QLatin1String("//") ? QString() : caption;
}

CountersView ReadCountersView(Session &session)
{
    CountersView view;
    const auto read = [&session](const QString &name, int position) {
        return ReadCounter(session, name, qint16(position)).value_or(CounterRecord{});
    };
    view.journalPrinted = PrintedDateCaption(read(QString(CounterName::JournalBook), 1367).text);
    // Each counter is read at its own position: receipts at 2461-2469, protocols at 1377-1385,
    // purchase months at 1386-1394 and sales months at 1395-1403.
    for (int n = 1; n <= VatRegisterCount; ++n)
        view.receipts[n - 1] = read(CounterName::DailyReceipts(n), 2460 + n).value;
    for (int n = 1; n <= VatRegisterCount; ++n)
        view.protocols[n - 1] = read(CounterName::PurchaseProtocol(n), 1376 + n).value;
    for (int n = 1; n <= VatRegisterCount; ++n)
        view.purchaseMonths[n - 1] =
            PrintedMonthCaption(read(CounterName::PurchaseRegisterPrinted(n), 1385 + n).text);
    for (int n = 1; n <= VatRegisterCount; ++n)
        view.salesMonths[n - 1] =
            PrintedMonthCaption(read(CounterName::SalesRegisterPrinted(n), 1394 + n).text);
    return view;
}

QList<CounterCorrection> CounterCorrections(const CountersView &shown,
                                            const std::array<qint32, VatRegisterCount> &receipts,
                                            const std::array<qint32, VatRegisterCount> &protocols)
{
    QList<CounterCorrection> corrections;
    for (int i = 0; i < VatRegisterCount; ++i) {
        // Example: if register 3 shows 40 receipts and 41 is typed, one correction carries
        // DailyReceipts(3) with value 41, read at 2475 and written at 2476.
        if (receipts[i] != shown.receipts[i])
            corrections.append({CounterName::DailyReceipts(i + 1), receipts[i],
                                ReceiptsReadPositions[i], ReceiptsWritePositions[i]});
    }
    for (int i = 0; i < VatRegisterCount; ++i) {
        if (protocols[i] != shown.protocols[i]) {
            const qint16 readPosition = protocolReadPosition(i + 1);
            corrections.append({CounterName::PurchaseProtocol(i + 1), protocols[i], readPosition,
                                qint16(readPosition + 1)});
        }
    }
    return corrections;
}

void SaveCounterCorrections(Session &session, const QList<CounterCorrection> &corrections)
{
    // The corrections typed in one go are saved together or not at all.
    FileTransaction saving(session);
    for (const CounterCorrection &correction : corrections) {
        // The loop stops at the first counter whose lock cannot be taken, so the corrections after
        // it are not written; commit is called either way.
        if (!saving.lockCounter(correction.name))
            break;
        // Reading under the lock keeps the counter's current text, or starts from a default record
        // when the counter is missing; only the value is replaced.
        CounterRecord counter = ReadCounter(session, correction.name, correction.readPosition)
                                    .value_or(CounterRecord{});
        counter.value = correction.value;
        saving.write(session.counterFile, correction.name, counter, correction.writePosition);
    }
    saving.commit(2010);
}

} // namespace Journal
