#pragma once

#include "core/printedjournal.h"

#include <QDate>
#include <QString>

#include <optional>

class Session;

// The sales and purchase VAT registers are printed for good month by month:
// counter "regiv<n>" (sales) or "regia<n>" (purchase) of register n holds the
// last month printed ("01".."12", empty before the first definitive print).
// A register printed for good is a fiscal document, so no document of that
// register may enter, change or leave a month it already holds.

enum class VatRegisterBook { Purchase, Sales };

// "regia1".."regia9" or "regiv1".."regiv9"; empty when `registerNumber` is not
// one digit "1".."9".
QString PrintedMonthCounter(VatRegisterBook book, const QString &registerNumber);

// The register's name as its messages say it: "acquisti" or "vendite".
QString VatRegisterName(VatRegisterBook book);

// The last month printed for good, 1..12, or 0 when none; nullopt when the
// counter exists but could not be read (reported at `readPosition`, operation
// 5 on the counters file). A missing counter is a register never printed.
std::optional<int> ReadPrintedMonth(Session &session, VatRegisterBook book,
                                    const QString &registerNumber, qint16 readPosition);

// The check itself is in core/bookchecks.h.
