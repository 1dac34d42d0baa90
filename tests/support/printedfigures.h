#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

// The figures of a print read back from its text alone, in integer cents, so
// that a test adds the lines printed above a total without any of the
// program's arithmetic or formatting taking part.

// A printed figure: its cents, or asterisks where a sum could not be held.
struct PrintedFigure {
    bool stars = false;
    qint64 cents = 0;

    static PrintedFigure exact(qint64 cents) { return {false, cents}; }
    static PrintedFigure asterisks() { return {true, 0}; }
    bool operator==(const PrintedFigure &) const = default;
};

void PrintTo(const PrintedFigure &figure, std::ostream *os);

// An amount as the prints write it, grouped ("-1.234.567,89") or plain
// ("-1234567,89"), or a run of asterisks; nullopt for any other word.
std::optional<PrintedFigure> FigureOf(const QString &text);
// The figures among the words of `line` from `column` on.
QList<PrintedFigure> FiguresFrom(const QString &line, qsizetype column = 0);
// The figure just after `label` in the first line holding it.
std::optional<PrintedFigure> FigureAfter(const QStringList &lines, const QString &label);
// The sum of figures: asterisks as soon as one of them is.
PrintedFigure SumOf(const QList<PrintedFigure> &figures);

// An amount in cents as the prints write it, "1.234.567,89", made from the
// integer alone.
QString EuroText(qint64 cents);
