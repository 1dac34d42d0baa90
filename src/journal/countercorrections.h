#pragma once

#include <QList>
#include <QString>

#include <array>

class Session;

// What the counters window shows of the counters file "pr" and how it corrects
// the protocol and receipt numbers of the nine VAT registers.
namespace Journal {

inline constexpr int VatRegisterCount = 9;

// The values shown, register n at index n - 1.
struct CountersView {
    QString journalPrinted;                              // "dd/mm/yyyy" or ""
    std::array<qint32, VatRegisterCount> receipts{};     // "co1".."co9"
    std::array<qint32, VatRegisterCount> protocols{};    // "prot1".."prot9"
    std::array<QString, VatRegisterCount> purchaseMonths; // from "regia1".."regia9"
    std::array<QString, VatRegisterCount> salesMonths;    // from "regiv1".."regiv9"
};

// The month name of a printed-up-to text ("03" gives "Marzo"); empty for an
// empty text or any number outside 1-12.
QString PrintedMonthCaption(const QString &text);
// A printed-up-to date "yyyymmdd" as "dd/mm/yyyy"; empty when never printed.
QString PrintedDateCaption(const QString &ymd);

// Reads the 37 counters in the window's order, each read reported (operation 5,
// file 4) at its own position. A counter that cannot be read shows 0 or nothing.
CountersView ReadCountersView(Session &session);

// One number typed over in the window.
struct CounterCorrection {
    QString name;
    qint32 value = 0;
    qint16 readPosition = 0;
    qint16 writePosition = 0;
};

// The corrections the typed numbers make to the values shown: one per number
// that differs, receipts first, then protocols, register by register.
QList<CounterCorrection> CounterCorrections(const CountersView &shown,
                                            const std::array<qint32, VatRegisterCount> &receipts,
                                            const std::array<qint32, VatRegisterCount> &protocols);

// Writes each correction under its counter's lock: the counter is read afresh,
// its value replaced and its text kept, then flushed as the lock is released.
// A missing counter is created with an empty text. Numbers the postings took
// meanwhile on counters the user did not touch are left alone.
void SaveCounterCorrections(Session &session, const QList<CounterCorrection> &corrections);

} // namespace Journal
