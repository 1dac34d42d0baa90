#pragma once

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;
class Session;

// Field behaviour of the journal's entry windows.
namespace Journal {

// An amount cell: digits, thousands points, a comma and two decimals.
void MakeAmountCell(QLineEdit *field);
// The text an amount cell shows: "" for 0, else "1234,50".
QString AmountCellText(double value);
// The value of an amount cell's text: 0 when empty, nullopt when it is no number.
std::optional<double> AmountCellValue(const QString &text);

// Completes the field from the description memory while it is typed, when the
// settings ask for it: from the third character on, the first remembered
// description that begins with the text is shown, its rest selected.
void InstallDescriptionTypeAhead(Session &session, QLineEdit *field);

} // namespace Journal
