/*
 * Implements the field handlers shared by the four purchase windows, reading and writing the form
 * through m_form. The constructor connects them through the form's guard, choosing by mode. Every
 * window gets the registration date, document date, protocol and supplier handlers; only entry
 * gets the protocol proposal, the date template and the description type-ahead; only credit notes
 * get the reference date. A failing leave handler calls refocus to send the user back. On entry,
 * the supplier handler also sets the payment terms and the first grid row from remembered
 * defaults, and m_proposal keeps the last protocol proposal for the window to read.
 */
#include "purchases/purchasefields.h"

#include "purchases/creditnote.h"

#include "accounts/chart.h"
#include "core/dates.h"
#include "core/memories.h"
#include "core/session.h"
#include "documents/documentform.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QLineEdit>

namespace Purchases {

using namespace Documents;

PurchaseFields::PurchaseFields(Session &session, bool creditNote, bool revision, DocumentForm *form,
                               QComboBox *Combo1)
    : m_session(session), m_creditNote(creditNote), m_revision(revision), m_form(form),
      m_Combo1(Combo1)
{
    const Forms::EntryFormGuard &guard = form->guard();
    // Connected fields select their whole text on entry, so typing replaces the value instead of
    // appending to it.
    auto selectOnEnter = [](std::initializer_list<QLineEdit *> fields) {
        for (QLineEdit *field : fields)
            Forms::OnEnter(field, [field] { field->selectAll(); });
    };
    guard.onLeave(form->Text1, this, &PurchaseFields::Text1_LostFocus);
    // The revision branch returns early, so its protocol field gets no proposal, its document date
    // gets no template on entry, and its description gets no type-ahead.
    if (revision) {
        // Only the invoice revision shows the register; the credit note's stays hidden.
        if (!creditNote)
            guard.onLeave(form->Text8, this, &PurchaseFields::Text8_LostFocus);
        guard.onLeave(form->text3, this, &PurchaseFields::text3_LostFocus);
        guard.onLeave(form->TEXT7, this, &PurchaseFields::TEXT7_LostFocus);
        guard.onLeave(form->text5, this, &PurchaseFields::text5_LostFocus);
        selectOnEnter({form->Text8, form->text2, form->text4, form->text5});
        if (creditNote) {
            // The revision's reference date is made a date field here, where entry uses
            // text9_GotFocus instead.
            Forms::MakeDateField(form->referenceDate);
            guard.onLeave(form->referenceDate, this, &PurchaseFields::text9_LostFocus);
            selectOnEnter({form->TEXT7, form->referenceNumber});
        }
        return;
    }
    guard.onEnter(form->text3, this, &PurchaseFields::text3_GotFocus);
    guard.onLeave(form->text3, this, &PurchaseFields::text3_LostFocus);
    guard.onEnter(form->TEXT7, this, &PurchaseFields::TEXT7_GotFocus);
    guard.onLeave(form->TEXT7, this, &PurchaseFields::TEXT7_LostFocus);
    guard.onLeave(form->text5, this, &PurchaseFields::text5_LostFocus);
    Journal::InstallDescriptionTypeAhead(session, form->text4);
    if (creditNote) {
        guard.onEnter(form->referenceDate, this, &PurchaseFields::text9_GotFocus);
        guard.onLeave(form->referenceDate, this, &PurchaseFields::text9_LostFocus);
    } else {
        selectOnEnter({form->text2, form->text4, form->text5});
    }
}

void PurchaseFields::Text1_LostFocus()
{
    // A registration date that fails to commit sends focus back to Text1.
    if (!Forms::CommitRegistrationDate(m_form->Text1, m_session))
        m_form->refocus(m_form->Text1);
}

void PurchaseFields::Text8_LostFocus()
{
    // toInt gives 0 for empty, zero or non-numeric text, so "", "0" or "x" all become "1".
    if (m_form->Text8->text().toInt() == 0)
        m_form->Text8->setText(QStringLiteral("1"));
}

void PurchaseFields::text3_GotFocus()
{
    Forms::EnterDateField(m_form->text3, m_session);
}

void PurchaseFields::text3_LostFocus()
{
    QLineEdit *text3 = m_form->text3;
    // An untyped document date means the date field still holds the bare mask (revision) or the
    // session template (entry). In that case it takes the registration date: with Text1 holding a
    // typed date and text3 left as the template, text3 becomes that date.
    const QString untyped =
        m_revision ? QString::fromLatin1(EmptyDateMask) : m_session.dateFieldTemplate;
    if (Forms::DateFieldText(text3) == untyped)
        text3->setText(Forms::DateFieldText(m_form->Text1));
    QString checked = Forms::DateFieldText(text3);
    if (!ValidateDate(checked))
        m_form->refocus(text3);
}

void PurchaseFields::TEXT7_GotFocus()
{
    // The proposed protocol is shown and selected so typing overwrites it; failed counter reads
    // are reported at a position that depends on the document kind.
    m_proposal = ProposeProtocol(m_session, m_form->Text8->text(),
                                 m_creditNote ? CreditNoteProtocolProposalPosition : qint16(274));
    m_form->TEXT7->setText(QString::number(m_proposal.inUse));
    m_form->TEXT7->selectAll();
}

void PurchaseFields::TEXT7_LostFocus()
{
    // A protocol already registered is refused and refocused, and the printed-register warning is
    // then skipped.
    if (CheckResult taken =
            CheckProtocolFree(m_session, m_form->Text8->text(), m_form->TEXT7->text())) {
        ShowRefusal(*taken);
        m_form->refocus(m_form->TEXT7);
        return;
    }
    // Only entry warns about a printed register, keyed by the registration date and this
    // register's protocol counter.
    if (!m_revision)
        WarnIfPurchaseRegisterPrinted(m_session, Forms::DateFieldText(m_form->Text1),
                                      ProtocolCounterKey(m_form->Text8->text()));
}

void PurchaseFields::text5_LostFocus()
{
    Forms::ClearSearchHint();
    const QString name = m_form->text5->text();
    // An empty supplier name is allowed to leave here; the save's checks refuse it later.
    if (name.isEmpty())
        return;
    const std::optional<ChartEntry> supplier = FindAccountByDescription(m_session, name);
    // Only Supplier or Agent accounts are accepted; anything else beeps and keeps focus.
    if (!supplier
        || (supplier->record.kind != AccountKind::Supplier
            && supplier->record.kind != AccountKind::Agent)) {
        Ui::dialogs().beep();
        m_form->refocus(m_form->text5);
        return;
    }
    // Revision stops here, so a registered document keeps its own terms and rows.
    if (m_revision)
        return;
    if (m_Combo1) {
        // The terms must match an entry exactly. Empty or unlisted terms leave the current
        // selection, which after clearForNext is -1, so no due dates are written.
        const int terms = m_Combo1->findText(supplier->record.paymentTerms, Qt::MatchExactly);
        if (!supplier->record.paymentTerms.isEmpty() && terms >= 0)
            m_Combo1->setCurrentIndex(terms);
    }

    const std::optional<EntryDefaultsRecord> defaults =
        ReadEntryDefaults(m_session, EntryDefaultsKind::PurchaseInvoice, supplier->code);
    if (!defaults)
        return;
    if (const std::optional<ChartEntry> account = ReadAccount(m_session, defaults->accountCode))
        m_form->grid->setAccountAndVatCode(0, account->record.description, defaults->vatCode);
}

// The reference date has no default: the template while empty, and a whole
// valid date to leave.
void PurchaseFields::text9_GotFocus()
{
    Forms::EnterDateField(m_form->referenceDate, m_session);
}

void PurchaseFields::text9_LostFocus()
{
    // Unlike text3, the reference date has no fallback: any invalid text keeps focus.
    QString checked = Forms::DateFieldText(m_form->referenceDate);
    if (!ValidateDate(checked))
        m_form->refocus(m_form->referenceDate);
}

} // namespace Purchases
