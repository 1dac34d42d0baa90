/*
 * Builds the daily receipts panel on a shared document form: it takes over the form's fields, adds
 * the VAT extraction box and the two buttons, and wires focus handlers that run only while the
 * form allows them. Leaving the registration date commits it and, in entry mode, fills in the
 * remembered sub-account, counter-account and VAT code. The number field and the document date
 * field then propose values and check them against the register. "&Registra" reads the form into a
 * document, saves it through SaveDailyReceipts and writes back the date and number the save
 * settled on. It then refuses, clears the fields for the next receipts, or emits saved.
 */
#include "receipts/receiptspanel.h"

#include "accounts/chart.h"
#include "core/dates.h"
#include "core/session.h"
#include "documents/documentform.h"
#include "documents/documentposting.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "platform/ui/dialogs.h"
#include "receipts/dailyreceipts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Receipts {

using namespace Documents;

namespace {

// Receipts show the register but no protocol, search sub-accounts for the party, and limit the
// grid to the account kinds of the daily receipts kind, refusing non-deductible VAT codes.
FormOptions receiptsForm()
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

} // namespace

ReceiptsPanel::ReceiptsPanel(Session &session, Mode mode, QWidget *parent)
    : QWidget(parent), m_session(session), m_mode(mode)
{
    setObjectName(QStringLiteral("ReceiptsPanel"));
    const bool entry = mode == Mode::Entry;
    form = new DocumentForm(session, receiptsForm(), this);
    Text1 = form->Text1;
    // The form's register field is this window's "TEXT7"; its protocol field
    // is not used here.
    form->TEXT7->setObjectName(QString());
    TEXT7 = form->Text8;
    TEXT7->setObjectName(QStringLiteral("TEXT7"));
    text2 = form->text2;
    text3 = form->text3;
    // In revision the document date holds a loaded date and gets its date mask now; in entry it
    // stays plain until the number field is left, which masks it and copies the registration date
    // into it.
    if (!entry)
        Forms::MakeDateField(text3);
    text4 = form->text4;
    text5 = form->text5;
    text6 = form->text6;
    grid = form->grid;
    Check1 = new QCheckBox(QStringLiteral("Scorporo Iva "), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // The box is ticked and the grid set to extract VAT together, so the grid starts in step with
    // what the box shows; Check1_Click keeps them in step afterwards.
    Check1->setChecked(true);
    grid->setVatExtraction(true);
    command1 = Forms::EntryButton(QStringLiteral("&Registra"), QStringLiteral("command1"), this);
    command4 = Forms::EntryButton(entry ? QStringLiteral("&Annulla") : QStringLiteral("&Elimina"),
                         QStringLiteral("command4"), this);
    Forms::SetClosingButton(command4);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Check1);
    bottom->addStretch();
    bottom->addWidget(command1);
    bottom->addWidget(command4);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    layout->addLayout(bottom);
    // Tab goes from the grid's last stop to "&Registra", then to the closing button, then to the
    // box.
    QWidget::setTabOrder(grid->lastTabStop(), command1);
    QWidget::setTabOrder(command1, command4);
    QWidget::setTabOrder(command4, Check1);

    // Leave handlers run only when form->focusStaysInWindow() holds; enter handlers run only while
    // the form's handlers are enabled, which clearForNextReceipts switches off around its
    // clearing.
    auto onLeave = [this](QWidget *field, void (ReceiptsPanel::*handler)()) {
        Forms::OnLeave(field, [this, handler] {
            if (form->focusStaysInWindow())
                (this->*handler)();
        });
    };
    auto onEnter = [this](QWidget *field, void (ReceiptsPanel::*handler)()) {
        Forms::OnEnter(field, [this, handler] {
            if (form->handlersEnabled())
                (this->*handler)();
        });
    };
    onLeave(Text1, &ReceiptsPanel::Text1_LostFocus);
    onLeave(TEXT7, &ReceiptsPanel::TEXT7_LostFocus);
    onEnter(text2, &ReceiptsPanel::text2_GotFocus);
    onLeave(text2, &ReceiptsPanel::text2_LostFocus);
    onEnter(text3, &ReceiptsPanel::text3_GotFocus);
    onLeave(text3, &ReceiptsPanel::text3_LostFocus);
    onLeave(text5, &ReceiptsPanel::text5_LostFocus);
    if (entry)
        Journal::InstallDescriptionTypeAhead(session, text4);
    // Register, description and sub-account select their whole text on entry, so typing replaces
    // it.
    for (QLineEdit *field : {TEXT7, text4, text5})
        Forms::OnEnter(field, [field] { field->selectAll(); });

    connect(Check1, &QCheckBox::clicked, this, &ReceiptsPanel::Check1_Click);
    connect(command1, &QPushButton::clicked, this, &ReceiptsPanel::command1_Click);
    connect(command4, &QPushButton::clicked, this, &ReceiptsPanel::command4_Click);

    // A new entry starts with the description "Corrispettivo", register 1 and the session's date
    // template in the registration date.
    if (entry) {
        text4->setText(QStringLiteral("Corrispettivo"));
        TEXT7->setText(QStringLiteral("1"));
        Text1->setText(session.dateFieldTemplate);
    }
}

void ReceiptsPanel::setHandlersEnabled(bool enabled)
{
    form->setHandlersEnabled(enabled);
}

void ReceiptsPanel::focusFirstField()
{
    Text1->setFocus(Qt::OtherFocusReason);
    Text1->setCursorPosition(0);
}

void ReceiptsPanel::Text1_LostFocus()
{
    // A date that does not commit keeps the focus and skips the defaults, so they load only after
    // a good registration date; in entry, every successful leave reloads them, overwriting the
    // sub-account and the first row.
    if (!Forms::CommitRegistrationDate(Text1, m_session)) {
        form->refocus(Text1);
        return;
    }
    if (m_mode == Mode::Entry)
        loadDefaults();
}

void ReceiptsPanel::loadDefaults()
{
    const std::optional<ReceiptsDefaults> defaults = LoadReceiptsDefaults(m_session);
    // With no stored defaults, the fields keep what they hold.
    if (!defaults)
        return;
    // An empty sub-account or counter-account leaves its field alone, but the VAT code is written
    // even when empty, replacing the first row's code.
    if (!defaults->account.isEmpty())
        text5->setText(defaults->account);
    if (!defaults->counterAccount.isEmpty())
        grid->controp.first()->setText(defaults->counterAccount);
    grid->codiva.first()->setText(defaults->vatCode);
    // The VAT follows the code just put in, so the row never shows the VAT of
    // another code.
    grid->recomputeRowVat(0);
}

void ReceiptsPanel::TEXT7_LostFocus()
{
    // toInt gives 0 for empty or non-numeric text, so "", "0" and "x" all become register 1.
    if (TEXT7->text().toInt() == 0)
        TEXT7->setText(QStringLiteral("1"));
}

void ReceiptsPanel::text2_GotFocus()
{
    // Only entry proposes a number, and only when there is a register to ask about; revision keeps
    // the loaded number. In both modes the text is then selected for overtyping.
    if (m_mode == Mode::Entry && !TEXT7->text().isEmpty()) {
        const NumberProposal proposal = ProposeReceiptsNumber(m_session, TEXT7->text());
        text2->setText(QString::number(proposal.inUse));
    }
    text2->selectAll();
}

void ReceiptsPanel::text2_LostFocus()
{
    if (m_mode == Mode::Entry) {
        // In entry the document date follows the registration date each time the number is left,
        // overwriting any date typed before.
        Forms::MakeDateField(text3);
        text3->setText(Forms::DateFieldText(Text1));
    }
    // An empty number is not checked here.
    if (text2->text().isEmpty())
        return;
    // A number the register already holds is refused with its message, and the focus returns to
    // the number.
    if (CheckResult taken = CheckReceiptsNumberFree(m_session, TEXT7->text(), text2->text())) {
        ShowRefusal(*taken);
        form->refocus(text2);
    }
}

void ReceiptsPanel::text3_GotFocus()
{
    if (m_mode == Mode::Revision)
        return;
    Forms::EnterDateField(text3, m_session);
}

void ReceiptsPanel::text3_LostFocus()
{
    // An untouched date takes the registration date; the date must then fall in the working year,
    // or the focus stays on the field.
    if (Forms::IsUntouchedDate(Forms::DateFieldText(text3), m_session))
        text3->setText(Forms::DateFieldText(Text1));
    QString checked = Forms::DateFieldText(text3);
    if (!ValidateDateInWorkingYear(checked, m_session))
        form->refocus(text3);
}

void ReceiptsPanel::text5_LostFocus()
{
    Forms::ClearSearchHint();
    const QString name = text5->text();
    if (name.isEmpty())
        return;
    const std::optional<ChartEntry> account = FindAccountByDescription(m_session, name);
    // An empty sub-account passes here; a name not in the chart, or one naming an account other
    // than a sub-account, beeps and keeps the focus.
    if (!account || account->record.kind != AccountKind::Subaccount) {
        Ui::dialogs().beep();
        form->refocus(text5);
    }
}

void ReceiptsPanel::Check1_Click()
{
    grid->setVatExtraction(Check1->isChecked());
}

void ReceiptsPanel::command1_Click()
{
    // SaveDailyReceipts takes the document by reference, and the window shows back its date and
    // number whether the save is refused or not.
    VatDocument doc = form->document();
    const bool entry = m_mode == Mode::Entry;
    const SaveOutcome outcome =
        SaveDailyReceipts(m_session, doc, entry ? SaveUse::NewReceipts : SaveUse::Revision);
    // text3 is masked before the date is written, because in entry mode clearing removed its mask.
    Forms::MakeDateField(text3);
    text3->setText(doc.header.documentDate);
    text2->setText(doc.header.documentNumber);
    // A refusal leaves every field as typed, for correction.
    if (outcome.refused()) {
        form->refuse(outcome.refusal);
        return;
    }
    // Entry clears the fields for the next receipts; revision only signals saved.
    if (entry)
        clearForNextReceipts();
    else
        emit saved();
}

void ReceiptsPanel::clearForNextReceipts()
{
    // Handlers are switched off while clearing and moving the focus, so the enter handlers do not
    // act on half-cleared fields. The registration date, register, description and box keep their
    // values for the next receipts.
    form->setHandlersEnabled(false);
    text2->clear();
    // The mask is removed so that clear leaves the field empty; text2_LostFocus masks it again.
    text3->setInputMask(QString());
    text3->clear();
    text5->clear();
    text6->clear();
    grid->clear();
    focusFirstField();
    form->setHandlersEnabled(true);
}

void ReceiptsPanel::command4_Click()
{
    emit closeRequested();
}

} // namespace Receipts
