/*
 * Turns a line edit's text to capitals each time the field is left.
 */
#include "parties/partyfields.h"

#include "forms/fieldrules.h"

#include <QLineEdit>

namespace Parties {

void UpperCaseOnLeave(QLineEdit *field)
{
    Forms::OnLeave(field, [field] { field->setText(field->text().toUpper()); });
}

} // namespace Parties
