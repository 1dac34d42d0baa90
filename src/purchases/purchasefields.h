#pragma once

#include "purchases/purchaseinvoice.h"

class QComboBox;
class Session;

namespace Documents {
class DocumentForm;
} // namespace Documents

// The field handlers of the four purchase windows, as one implementation: the
// purchase invoice and the supplier credit note, each for entry and for
// revision. They differ in small ways: the entry windows propose the protocol,
// take an untyped document date from the template, warn on a printed register
// and recall the supplier's payment terms and defaults; the revisions check
// the register and take an untyped document date from the bare mask.
namespace Purchases {

class PurchaseFields {
public:
    // Connects the handlers to the fields of `form`; `Combo1` is the invoice
    // entry's payment terms (nullptr elsewhere).
    PurchaseFields(Session &session, bool creditNote, bool revision, Documents::DocumentForm *form,
                   QComboBox *Combo1 = nullptr);

    // What the last protocol proposal read.
    const ProtocolProposal &protocolProposal() const { return m_proposal; }

private:
    void Text1_LostFocus();
    void Text8_LostFocus();  // the register (revision of an invoice)
    void text3_GotFocus();
    void text3_LostFocus();
    void TEXT7_GotFocus();
    void TEXT7_LostFocus();
    void text5_LostFocus();
    void text9_GotFocus();  // the credited invoice's date
    void text9_LostFocus();

    Session &m_session;
    bool m_creditNote;
    bool m_revision;
    Documents::DocumentForm *m_form;
    QComboBox *m_Combo1;
    ProtocolProposal m_proposal;
};

} // namespace Purchases
