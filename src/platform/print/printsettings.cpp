/*
 * Turns stored print settings into usable numbers: decimal text with either separator, defaults in
 * place of sizes and counts that cannot be used, and zooms held within their range.
 */
#include "platform/print/printsettings.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>

#include <algorithm>
#include <cmath>

namespace Print {

namespace {

// Accepts the point and the comma as decimal separator: the settings are
// typed by Italian users.
std::optional<double> readNumber(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

Settings normalized(Settings s)
{
    // The test is negated so that NaN takes the default, as 0 and negatives do.
    if (!(s.fontSize > 0))
        s.fontSize = DefaultFontSize;
    if (s.linesPerPage <= 0)
        s.linesPerPage = DefaultLinesPerPage;
    s.leftMarginMm = std::max(0.0, s.leftMarginMm);
    s.topMarginMm = std::max(0.0, s.topMarginMm);
    s.fontName = s.fontName.trimmed();
    if (s.fontName.isEmpty())
        s.fontName = QStringLiteral("Courier New");
    return s;
}

double millimetresFromText(const QString &text)
{
    // Only the leading number counts and anything after it is ignored: "7,5 mm" gives 7.5, "-3mm"
    // gives 0 once clamped, and "mm" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?[0-9]*[.,]?[0-9]+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    return std::max(0.0, readNumber(match.captured(1)).value_or(0));
}

double clampZoom(double zoom)
{
    if (!std::isfinite(zoom))
        return DefaultZoom;
    return std::clamp(zoom, MinimumZoom, MaximumZoom);
}

double zoomFromText(const QString &text)
{
    return clampZoom(readNumber(text).value_or(DefaultZoom));
}

QString formatHashes(double value)
{
    const double rounded = std::round(value);
    // -0.4 rounds to -0, which equals 0 and also gives no digits; 2.5 rounds away from zero to 3.
    if (rounded == 0)
        return QString();
    return QString::number(static_cast<long long>(rounded));
}

} // namespace Print
