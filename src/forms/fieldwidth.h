#pragma once

class QLineEdit;
class QListWidget;
class QString;

// Fields and lists are made wide enough for the longest text they hold, so
// nothing a user reads is cut at their right edge.
namespace Forms {

// The width `field` needs to show `text` whole in its own font: the text,
// the field's margins and its frame.
int FieldWidthFor(const QLineEdit &field, const QString &text);

// Makes `field` at least that wide for `text`; a wider field stays as it is.
void KeepTextWhole(QLineEdit *field, const QString &text);

// Makes `field` wide enough for as many of the font's widest letters as its
// maximum length lets be typed: a name of that length always shows whole.
void KeepLengthWhole(QLineEdit *field);

// Makes `list` at least as wide as its widest item needs beside a vertical
// scroll bar, so no item needs a horizontal one.
void KeepItemsWhole(QListWidget *list);

} // namespace Forms
