#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QWidget;
class Session;

// Routines every window of the program shares: the main window's hint line,
// the common background picture, window placement, the numeric-pad comma and
// the "Temp" folder.
namespace Forms {

// The main window hands over its hint line once it is built.
void SetHintLine(QLabel *label);
QString HintLineText();
// Writes any hint into the main window's hint line (e.g. the F6 hints).
void ShowHint(const QString &text);
// "F5 ricerca facilitata": a field offering the F5 search calls this when it
// takes the focus, and ClearSearchHint when it loses it or its window closes.
void ShowSearchHint();
void ClearSearchHint();
// Shows the search hint while `field` has the focus and clears it when the
// focus leaves or the field goes away; one call per F5 field.
void InstallSearchHint(QWidget *field);

// The background picture in force (the main window's PictureX), chosen at
// start-up from the background style; null when the style has no picture.
void SetFormBackgroundPicture(const QPixmap &picture);
QPixmap FormBackgroundPicture();
// Every window but the main window and the splash calls this when it loads:
// with a background style above 0 it takes the picture in force.
void ApplyFormBackground(QWidget &window, const Session &session);

// Left edge at half the free width, top edge at one eighth of the free height,
// within the child-window area for a child window, on the screen otherwise.
void PlaceWindow(QWidget &window);
// Centred; `offset` is taken from the free width before halving.
void CentreWindow(QWidget &window, int offset = 0);

// Number fields take the comma as decimal separator: the numeric-pad decimal
// key types a comma everywhere inside `window`.
void MapNumpadDecimalToComma(QWidget &window);

// Gives `field` the focus, making the tab or page that holds it the current
// one first: where a refusal sends the user.
void FocusField(QWidget *field);

// Creates the folder "Temp" in the program folder; any failure is ignored.
void EnsureTempFolder(const Session &session);

// A field that can be used shows the window's field colour; one that cannot
// is disabled and light grey.
void SetFieldUsable(QWidget *field, bool usable);

// The sheet-numbering choices of the book prints: without the company
// heading there is no numbering; the first number and the "year/number" form
// are usable only with numbering.
void UpdatePageNumbering(QCheckBox *heading, QCheckBox *numbered, QCheckBox *yearForm,
                         QLineEdit *firstNumber);


} // namespace Forms
