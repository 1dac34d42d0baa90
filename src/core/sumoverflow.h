#pragma once

#include "core/numbers.h"

#include <QString>

#include <initializer_list>

// Every print and window makes its sums in the currency type (CurrencyTotal)
// and shows them from their exact value (FormatTotal). A sum that is not known
// to the cent shows as asterisks in its column, and the user is told once why:
// this notice gathers, over one print run or one filling of a window, whether
// any sum shown was not known and for which cause, and tells it.
class SumOverflowNotice {
public:
    // Where the asterisks stand.
    enum class Shown { Printed, OnScreen };
    // Why a sum is not known: it is beyond the currency type, or a running
    // total went into it that the chart's record does not hold to the cent.
    // The prints made from the journal show the latter in full.
    enum class Cause { BeyondType, BeyondRecord };

    // What the user is told of one cause, with what to do ("... al suo posto
    // sono stampati asterischi. ...").
    static QString text(Cause cause, Shown shown = Shown::Printed);

    void note(const CurrencyTotal &sum);
    void note(std::initializer_list<CurrencyTotal> sums);
    bool overflowed() const { return m_beyondType || m_beyondRecord; }

    // When a sum noted was not known: a beep and, in an error box, the text of
    // each cause met and then `consequence` on a line of its own ("Il giornale
    // non sarà stampato correttamente."). Says nothing when every sum was
    // known, nor a second time.
    void tell(const QString &consequence, Shown shown = Shown::Printed);

private:
    bool m_beyondType = false;
    bool m_beyondRecord = false;
    bool m_told = false;
};
