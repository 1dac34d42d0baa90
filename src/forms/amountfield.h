#pragma once

#include "core/amounttext.h"

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

// The number fields of the windows take the decimal comma and show the
// thousands points ("1.234,56"); points may be typed or left out, but a point
// is only ever a thousands point (core/amounttext.h). Every amount field keeps
// the rule, here:
//  - typed: a key the field cannot take (a letter, a digit beyond its digits,
//    a point or comma after such a digit) beeps and is refused; a pasted text
//    (the paste keys, "Incolla" of the edit menu, the middle button) that
//    does not fit is refused whole with "L'importo inserito non è valido";
//    nothing is cut. A whole-number field takes points and a comma as an
//    amount field does, so "7.5" stands as typed or pasted and is refused
//    when left: its digits are never joined;
//  - left: an amount is shown again in its form ("1234,5" gives "1.234,50");
//    a text that is no amount of the field ("7.5", "1234.567", "1.2.3", a
//    minus where no negative amount is taken) is refused with the same
//    message and the focus goes back to it;
//  - saved: CommitAmountFields refuses the same texts before anything is read.
namespace Forms {

// Makes `field` an amount field of `format`: right-aligned, keeping the rule
// above. Making it again changes its format only.
void MakeAmountField(QLineEdit *field, const AmountFormat &format);

// Makes `field` a field of a whole number of at most `digits` digits, not
// negative (a sheet, line or counter number), keeping the same rule.
void MakeWholeNumberField(QLineEdit *field, int digits);

// Leaves the check of what `field` holds to its window's save, which refuses
// a text the field cannot hold in words naming the field and its range (the
// settings' whole numbers): typed and pasted as above, but left, and passed
// by CommitAmountFields, as typed, so that "-1" and "7.5" are refused in the
// same words as a number beyond the range.
void LeaveCheckToSave(QLineEdit *field);

// Whether `field` was made an amount field, and with which format.
bool IsAmountField(const QLineEdit *field);
AmountFormat AmountFieldFormat(const QLineEdit *field);

// The amount `field` holds (0 when empty); std::nullopt when its text is no
// amount of its format.
std::optional<double> AmountFieldAmount(const QLineEdit *field);

// Pastes `text` into the amount field where its caret or selection is, by
// the rule above: whole, or refused in words.
void PasteIntoAmountField(QLineEdit *field, const QString &text);

// Before a save: every amount field of `window` that can be typed into shows
// its amount in its form; the first whose text is no amount is refused with
// "L'importo inserito non è valido" and the focus (its tab made current), and
// false is answered: the save reads nothing.
bool CommitAmountFields(QWidget &window);

// Installs on the application the part of the rule above that sees every
// amount field's keys and focus moves before the windows' own handlers. Part
// of the start-up (forms/applicationrules.h).
void InstallAmountFieldRules();

} // namespace Forms
