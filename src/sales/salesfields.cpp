/*
 * Gives the sales windows their form options and the focus handlers shared by entry and revision.
 * SalesFields binds its handlers to the form's fields through the form's guard, and the revision
 * flag decides which defaults apply. Entry copies the registration date into the document date,
 * fills the first grid row from the customer's last invoice defaults and completes descriptions;
 * revision leaves loaded values alone. Credit notes add handlers on the reference date.
 */
#include "sales/salesfields.h"

#include "accounts/chart.h"
#include "accounts/chartfields.h"
#include "forms/fieldrules.h"
#include "core/dates.h"
#include "core/memories.h"
#include "core/session.h"
#include "documents/documentform.h"
#include "forms/datefield.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace Sales {

using namespace Documents;

FormOptions SalesFormOptions(SalesKind kind)
{
    const VatDocumentKind &documentKind = DocumentKindOf(kind);
    FormOptions options;
    options.registerShown = true;
    // The register field takes the name each window's code uses: TEXT7 for invoices, text9 for
    // credit notes.
    options.registerName =
        kind == SalesKind::Invoice ? QStringLiteral("TEXT7") : QStringLiteral("text9");
    options.protocolShown = false;
    options.documentNumberLength = SalesDocumentNumberLength;
    // Reference fields are shown only on credit notes.
    options.referenceShown = kind == SalesKind::CreditNote;
    options.partyCaption = QStringLiteral("Cliente:");
    options.partySearch = SearchPopupKind::Customers;
    options.partyTypeAhead = QStringLiteral("c");
    options.grid.accountSearch = SearchPopupKind::Subaccounts;
    options.grid.typeAheadKind = QStringLiteral("s");
    options.grid.accountKinds = documentKind.accountKinds;
    options.grid.refuseNonDeductibleCodes = true;
    return options;
}

SalesFields::SalesFields(Session &session, SalesKind kind, bool revision, DocumentForm *form)
    : m_session(session), m_kind(kind), m_revision(revision), m_form(form)
{
    auto onLeave = [this, form](QWidget *field, void (SalesFields::*handler)()) {
        form->guard().onLeave(field, this, handler);
    };
    auto onEnter = [this, form](QWidget *field, void (SalesFields::*handler)()) {
        form->guard().onEnter(field, this, handler);
    };
    onLeave(form->Text1, &SalesFields::Text1_LostFocus);
    onLeave(form->Text8, &SalesFields::register_LostFocus);
    onLeave(form->text2, &SalesFields::text2_LostFocus);
    onEnter(form->text3, &SalesFields::text3_GotFocus);
    onLeave(form->text3, &SalesFields::text3_LostFocus);
    onEnter(form->text5, &SalesFields::text5_GotFocus);
    onLeave(form->text5, &SalesFields::text5_LostFocus);
    // Register, number, description and reference number select their text on entry.
    for (QLineEdit *field : {form->Text8, form->text2, form->text4, form->referenceNumber})
        Forms::OnEnter(field, [field] { field->selectAll(); });
    // Only credit notes validate the reference date.
    if (kind == SalesKind::CreditNote) {
        onEnter(form->referenceDate, &SalesFields::Text8_GotFocus);
        onLeave(form->referenceDate, &SalesFields::Text8_LostFocus);
    }
    if (revision) {
        // The loaded reference date keeps its mask from the start.
        Forms::MakeDateField(form->referenceDate);
    } else {
        Journal::InstallDescriptionTypeAhead(session, form->text4);
    }
}

QString SalesFields::untypedDate() const
{
    // The text an untouched document date holds: the bare mask in revision, the session template
    // in entry.
    return m_revision ? QString::fromLatin1(EmptyDateMask) : m_session.dateFieldTemplate;
}

void SalesFields::Text1_LostFocus()
{
    if (!Forms::CommitRegistrationDate(m_form->Text1, m_session))
        m_form->refocus(m_form->Text1);
}

void SalesFields::register_LostFocus()
{
    // Any register whose Val is 0 becomes 1.
    if (Val(m_form->Text8->text()) == 0)
        m_form->Text8->setText(QStringLiteral("1"));
}

void SalesFields::text2_LostFocus()
{
    if (!m_revision) {
        // The document date follows the registration date until typed.
        Forms::MakeDateField(m_form->text3);
        m_form->text3->setText(Forms::DateFieldText(m_form->Text1));
    }
    // Unlike the date copy, the number check also runs in revision, against the register in Text8.
    if (CheckResult taken =
            CheckDocumentNumberFree(m_session, m_form->Text8->text(), m_form->text2->text())) {
        ShowRefusal(*taken);
        m_form->refocus(m_form->text2);
    }
}

void SalesFields::text3_GotFocus()
{
    if (m_revision)
        return;
    Forms::EnterDateField(m_form->text3, m_session);
}

void SalesFields::text3_LostFocus()
{
    QLineEdit *field = m_form->text3;
    // An untouched document date takes the registration date before validation.
    if (Forms::DateFieldText(field) == untypedDate())
        field->setText(Forms::DateFieldText(m_form->Text1));
    QString checked = Forms::DateFieldText(field);
    if (!ValidateDate(checked))
        m_form->refocus(field);
}

void SalesFields::text5_GotFocus()
{
    // The text is selected for overtyping only in revision or on a credit note; in an entry
    // invoice the customer field keeps its caret.
    if (m_revision || m_kind == SalesKind::CreditNote)
        m_form->text5->selectAll();
}

void SalesFields::text5_LostFocus()
{
    Forms::ClearSearchHint();
    const QString name = m_form->text5->text();
    if (name.isEmpty())
        return;
    const std::optional<ChartEntry> customer = FindAccountByDescription(m_session, name);
    // A name not in the chart, or one naming an account that is not a customer, beeps and keeps
    // the focus; an empty name passed above.
    if (!customer || customer->record.kind != AccountKind::Customer) {
        Ui::dialogs().beep();
        m_form->refocus(m_form->text5);
        return;
    }
    // Revision keeps the loaded rows.
    if (m_revision)
        return;
    // Both kinds propose what the customer's last invoice used.
    const std::optional<EntryDefaultsRecord> defaults =
        ReadEntryDefaults(m_session, EntryDefaultsKind::SalesInvoice, customer->code);
    if (!defaults)
        return;
    const std::optional<ChartEntry> account = ReadAccount(m_session, defaults->accountCode);
    if (!account)
        return;
    // The account goes into row 0 by its description, with the stored VAT code.
    m_form->grid->setAccountAndVatCode(0, account->record.description, defaults->vatCode);
    // The row's VAT and the total follow the code put there.
    m_form->grid->recomputeRowVat(0);
}

void SalesFields::Text8_GotFocus()
{
    // Revision leaves the loaded reference date as it is.
    if (m_revision)
        return;
    Forms::EnterDateField(m_form->referenceDate, m_session);
}

void SalesFields::Text8_LostFocus()
{
    // No default here: an untouched reference date is refused.
    QString checked = Forms::DateFieldText(m_form->referenceDate);
    // An invalid date keeps the focus on the field.
    if (!ValidateDate(checked))
        m_form->refocus(m_form->referenceDate);
}

} // namespace Sales
