#pragma once

#include "documents/documentform.h"

class QCheckBox;
class Session;

// The form and the field handlers that the daily receipts window "mcco" and
// its revision twin "mcco2" share; they differ in small ways:
//  - entry: the number field proposes the register's next number, leaving it
//    copies the registration date into the document date; leaving the
//    registration date loads the remembered sub-account, first
//    counter-account and VAT code; the description completes from the
//    descriptions memory;
//  - revision: the fields hold the registration loaded.
// "Scorporo Iva " (Check1, ticked at opening) makes the grid split gross amounts.
namespace Receipts {

// The document form of the receipts windows: the register shown, no
// protocol, the sub-account in place of the party.
Documents::FormOptions ReceiptsFormOptions();

class ReceiptsFields {
public:
    // Connects the handlers to the fields of `form` and to `Check1`.
    ReceiptsFields(Session &session, bool revision, Documents::DocumentForm *form,
                   QCheckBox *Check1);

private:
    void Text1_LostFocus();
    void TEXT7_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void text5_LostFocus();
    void Check1_Click();

    void loadDefaults();

    Session &m_session;
    bool m_revision;
    Documents::DocumentForm *m_form;
    QLineEdit *TEXT7;  // the form's register field
    QCheckBox *m_Check1;
};

} // namespace Receipts
