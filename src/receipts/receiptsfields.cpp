/*
 * Field behaviour of the receipts entry and revision windows, wired to a DocumentForm the window
 * has already built. The constructor renames the register field, turns VAT extraction on and hooks
 * each handler to a field's enter or leave through the form's guard. m_revision switches off the
 * proposals and defaults that only new receipts get. A handler that finds a bad value refocuses
 * its field, so the user cannot leave it.
 */
#include "receipts/receiptsfields.h"

#include "accounts/chart.h"
#include "core/dates.h"
#include "core/session.h"
#include "documents/documentposting.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "platform/ui/dialogs.h"
#include "receipts/dailyreceipts.h"

#include <QCheckBox>
#include <QLineEdit>

namespace Receipts {

using namespace Documents;

FormOptions ReceiptsFormOptions()
{
    FormOptions options;
    options.registerShown = true;
    options.protocolShown = false;
    options.partyCaption = QStringLiteral("Sottoconto:");
    options.partySearch = SearchPopupKind::Subaccounts;
    options.partyTypeAhead = QStringLiteral("s");
    options.totalCaption = QStringLiteral("Importo: ");
    options.documentNumberLength = ReceiptsNumberLength;
    options.grid.accountKinds = DocumentKinds::DailyReceipts.accountKinds;
    options.grid.refuseNonDeductibleCodes = true;
    return options;
}

ReceiptsFields::ReceiptsFields(Session &session, bool revision, DocumentForm *form,
                               QCheckBox *Check1)
    : m_session(session), m_revision(revision), m_form(form), TEXT7(form->Text8), m_Check1(Check1)
{
    // The form's register field is this window's "TEXT7"; its protocol field
    // is not used here.
    form->TEXT7->setObjectName(QString());
    // The name "TEXT7" moves from the form's protocol field to Text8, the register, so anything
    // that finds a field by that name gets the register.
    TEXT7->setObjectName(QStringLiteral("TEXT7"));
    // Extraction starts on, matching the check box ticked at opening.
    form->grid->setVatExtraction(true);

    const Forms::EntryFormGuard &guard = form->guard();
    guard.onLeave(form->Text1, this, &ReceiptsFields::Text1_LostFocus);
    guard.onLeave(TEXT7, this, &ReceiptsFields::TEXT7_LostFocus);
    guard.onEnter(form->text2, this, &ReceiptsFields::text2_GotFocus);
    guard.onLeave(form->text2, this, &ReceiptsFields::text2_LostFocus);
    guard.onEnter(form->text3, this, &ReceiptsFields::text3_GotFocus);
    guard.onLeave(form->text3, this, &ReceiptsFields::text3_LostFocus);
    guard.onLeave(form->text5, this, &ReceiptsFields::text5_LostFocus);
    if (!revision)
        Journal::InstallDescriptionTypeAhead(session, form->text4);
    for (QLineEdit *field : {TEXT7, form->text4, form->text5})
        Forms::OnEnter(field, [field] { field->selectAll(); });
    QObject::connect(Check1, &QCheckBox::clicked, form, [this] { Check1_Click(); });
}

void ReceiptsFields::Text1_LostFocus()
{
    // A date that does not commit keeps the focus and loads no defaults.
    if (!Forms::CommitRegistrationDate(m_form->Text1, m_session)) {
        m_form->refocus(m_form->Text1);
        return;
    }
    // Each time the entry's date is left, the defaults overwrite the sub-account, the first
    // counter-account and the first VAT code.
    if (!m_revision)
        loadDefaults();
}

void ReceiptsFields::loadDefaults()
{
    const std::optional<ReceiptsDefaults> defaults = LoadReceiptsDefaults(m_session);
    if (!defaults)
        return;
    DocumentGrid *grid = m_form->grid;
    if (!defaults->account.isEmpty())
        m_form->text5->setText(defaults->account);
    if (!defaults->counterAccount.isEmpty())
        grid->controp.first()->setText(defaults->counterAccount);
    // The VAT code is written even when it is empty, which clears the first row's code.
    grid->codiva.first()->setText(defaults->vatCode);
    // The VAT follows the code just put in, so the row never shows the VAT of
    // another code.
    grid->recomputeRowVat(0);
}

void ReceiptsFields::TEXT7_LostFocus()
{
    // An empty or non-numeric register reads as 0 through toInt and becomes "1"; "4" stays as it
    // is.
    if (TEXT7->text().toInt() == 0)
        TEXT7->setText(QStringLiteral("1"));
}

void ReceiptsFields::text2_GotFocus()
{
    QLineEdit *text2 = m_form->text2;
    // The revision keeps its loaded number, and without a register there is no counter to read.
    if (!m_revision && !TEXT7->text().isEmpty()) {
        const NumberProposal proposal = ProposeReceiptsNumber(m_session, TEXT7->text());
        text2->setText(QString::number(proposal.inUse));
    }
    text2->selectAll();
}

void ReceiptsFields::text2_LostFocus()
{
    QLineEdit *text2 = m_form->text2;
    if (!m_revision) {
        Forms::MakeDateField(m_form->text3);
        m_form->text3->setText(Forms::DateFieldText(m_form->Text1));
    }
    // An empty number is left for the save's checks to refuse.
    if (text2->text().isEmpty())
        return;
    // In a revision the registration's own VAT records were deleted on opening, so its own number
    // is not reported as taken.
    if (CheckResult taken = CheckReceiptsNumberFree(m_session, TEXT7->text(), text2->text())) {
        ShowRefusal(*taken);
        m_form->refocus(text2);
    }
}

void ReceiptsFields::text3_GotFocus()
{
    if (m_revision)
        return;
    Forms::EnterDateField(m_form->text3, m_session);
}

void ReceiptsFields::text3_LostFocus()
{
    QLineEdit *text3 = m_form->text3;
    // A date left untouched takes the registration date; whatever the field then holds must lie in
    // the working year.
    if (Forms::IsUntouchedDate(Forms::DateFieldText(text3), m_session))
        text3->setText(Forms::DateFieldText(m_form->Text1));
    QString checked = Forms::DateFieldText(text3);
    if (!ValidateDateInWorkingYear(checked, m_session))
        m_form->refocus(text3);
}

void ReceiptsFields::text5_LostFocus()
{
    Forms::ClearSearchHint();
    const QString name = m_form->text5->text();
    // An empty sub-account is refused only by the save's checks.
    if (name.isEmpty())
        return;
    const std::optional<ChartEntry> account = FindAccountByDescription(m_session, name);
    // A name not in the chart, or one naming an account that is not a sub-account, gets a beep and
    // keeps the focus, with no message.
    if (!account || account->record.kind != AccountKind::Subaccount) {
        Ui::dialogs().beep();
        m_form->refocus(m_form->text5);
    }
}

void ReceiptsFields::Check1_Click()
{
    m_form->grid->setVatExtraction(m_Check1->isChecked());
}

} // namespace Receipts
