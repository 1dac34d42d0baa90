#pragma once

#include <QString>

namespace Print {

enum class Orientation { Portrait = 0, Landscape = 1 };

// What a document is printed with. The bookkeeping side fills it from the
// program's print settings; the engine knows nothing else about them.
struct Settings {
    QString fontName = QStringLiteral("Courier New");
    double fontSize = 10;            // points; 0 or less takes DefaultFontSize
    double leftMarginMm = 0;
    double topMarginMm = 0;
    Orientation orientation = Orientation::Portrait;
    int linesPerPage = 65;           // the caller's own page-break limit; 0 or less takes DefaultLinesPerPage
    QString previewZoom = QStringLiteral("100"); // the preview's starting zoom in percent, as stored
    QString documentName;            // the print's caption: names the file of a PDF print
    QString tempFolder;              // where a PDF print is proposed; "" the user's home folder
};

// The values the settings window stores in place of 0.
inline constexpr double DefaultFontSize = 10;
inline constexpr int DefaultLinesPerPage = 65;

inline constexpr double MinimumZoom = 10;
inline constexpr double MaximumZoom = 500;
inline constexpr double DefaultZoom = 100;

// s with the stored defaults in place of sizes and counts that cannot be used.
Settings normalized(Settings s);

// A margin as the program keeps it, a number followed by "mm" ("12mm", "7,5 mm");
// 0 for a text that holds no number or a negative one.
double millimetresFromText(const QString &text);

// The zoom the preview starts with: the stored text read as a number, 100 when
// it is empty or not a number, held within MinimumZoom-MaximumZoom.
double zoomFromText(const QString &text);
double clampZoom(double zoom);

// A number the way the "###" mask writes it: rounded, no filling, and no
// digits at all for 0.
QString formatHashes(double value);

} // namespace Print
