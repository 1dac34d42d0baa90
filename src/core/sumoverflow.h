#pragma once

#include "core/numbers.h"

#include <QString>

#include <initializer_list>

// Every print and window makes its sums in the currency type (CurrencyTotal)
// and shows them from their exact value (FormatTotal). A sum the type could
// not hold shows as asterisks in its column, and the user is told once why:
// this notice gathers, over one print run or one filling of a window, whether
// any sum shown could not be held, and tells it.
class SumOverflowNotice {
public:
    // Where the asterisks stand.
    enum class Shown { Printed, OnScreen };

    // What the user is told ("... al suo posto sono stampati asterischi.").
    static QString text(Shown shown = Shown::Printed);

    void note(const CurrencyTotal &sum) { m_overflowed = m_overflowed || sum.overflowed(); }
    void note(std::initializer_list<CurrencyTotal> sums);
    bool overflowed() const { return m_overflowed; }

    // When a sum noted could not be held: a beep and, in an error box, the
    // text and then `consequence` on a line of its own ("Il giornale non sarà
    // stampato correttamente."). Says nothing when every sum was held, nor a
    // second time.
    void tell(const QString &consequence, Shown shown = Shown::Printed);

private:
    bool m_overflowed = false;
    bool m_told = false;
};
