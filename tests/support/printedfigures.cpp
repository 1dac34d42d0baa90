/*
 * Reads printed amounts back into integer cents and writes cents out as printed amounts. FigureOf
 * is the single parser: FiguresFrom and FigureAfter split text into words and pass each word to
 * it, and SumOf adds the results. EuroText is the inverse and also names a figure in test messages
 * through PrintTo.
 */
#include "support/printedfigures.h"

#include <QRegularExpression>

void PrintTo(const PrintedFigure &figure, std::ostream *os)
{
    if (figure.stars)
        *os << "****";
    else
        *os << EuroText(figure.cents).toStdString();
}

std::optional<PrintedFigure> FigureOf(const QString &text)
{
    // The integer part is either plain digits or 1 to 3 digits followed by groups of ".ddd", with
    // exactly two decimals after the comma. So "1.234,5" and "12.34,00" are both rejected.
    static const QRegularExpression amount(
        QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})+|\\d+),(\\d\\d)$"));
    // Only runs of ten or more asterisks count, and only when nothing else is in the word.
    static const QRegularExpression stars(QStringLiteral("^\\*{10,}$"));
    const QString trimmed = text.trimmed();
    if (stars.match(trimmed).hasMatch())
        return PrintedFigure::asterisks();
    const QRegularExpressionMatch m = amount.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    // For example, "-1.234,56" captures "1.234", which becomes 1234 × 100 + 56 = 123456, and the
    // sign then makes it -123456.
    const qint64 cents = m.captured(2).remove(QLatin1Char('.')).toLongLong() * 100
        + m.captured(3).toLongLong();
    return PrintedFigure::exact(m.captured(1).isEmpty() ? cents : -cents);
}

QList<PrintedFigure> FiguresFrom(const QString &line, qsizetype column)
{
    QList<PrintedFigure> figures;
    for (const QString &word : line.mid(column).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (const std::optional<PrintedFigure> figure = FigureOf(word))
            figures << *figure;
    }
    return figures;
}

std::optional<PrintedFigure> FigureAfter(const QStringList &lines, const QString &label)
{
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(label);
        if (at < 0)
            continue;
        // Only the first line holding the label is looked at, and only the first word after it. If
        // that word is no figure, the result is nullopt without searching later lines.
        const QStringList words = line.mid(at + label.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return words.isEmpty() ? std::nullopt : FigureOf(words.first());
    }
    return std::nullopt;
}

PrintedFigure SumOf(const QList<PrintedFigure> &figures)
{
    qint64 cents = 0;
    for (const PrintedFigure &figure : figures) {
        // One asterisk figure makes the whole sum asterisks. An empty list gives exact(0).
        if (figure.stars)
            return PrintedFigure::asterisks();
        cents += figure.cents;
    }
    return PrintedFigure::exact(cents);
}

QString EuroText(qint64 cents)
{
    const quint64 magnitude = cents < 0 ? quint64(-cents) : quint64(cents);
    const QString digits = QString::number(magnitude / 100);
    QString grouped;
    // A dot goes before each digit whose remaining count is a multiple of 3. For example,
    // 123456789 cents gives "1234567", then "1.234.567", then "1.234.567,89". A value of -5 cents
    // gives "-0,05".
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits[i];
    }
    return (cents < 0 ? QStringLiteral("-") : QString()) + grouped + QLatin1Char(',')
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
