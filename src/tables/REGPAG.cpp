/*
 * Builds the payment-terms entry window and runs it. The constructor creates and lays out the
 * controls, connects their signals and ends with Form_Load, which fills List1 with the stored
 * descriptions. Picking a list entry reads that record, and showTerms copies it into the controls.
 * choice() turns the controls back into a PaymentTermsChoice, which command1_Click hands to
 * AddPaymentTerms. Check3 and the instalment buttons enable or disable the other options, and
 * rate0 forces the due day back to giornodf. Deleting rebuilds the whole list from the file, while
 * adding only appends the new description.
 */
#include "tables/REGPAG.h"

#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/fieldwidth.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"
#include "tables/paymentterms.h"
#include "tables/tablewidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Tables {

namespace {

// Passed to ReadPaymentTerms so that a failed read in List1_Click is reported with this position.
constexpr qint16 ShowTermsReadPosition = 1149;

// Beeps before showing an exclamation box; command1_Click passes an empty title only for the
// August-rule refusal.
void error(const QString &text, const QString &title = QStringLiteral("Errore"))
{
    Ui::dialogs().beep();
    Ui::dialogs().message(text, title, Ui::Icon::Exclamation);
}

} // namespace

// Controls get object names, then go into a grid: fields, option groups, checks and list down
// column 0, the button column beside them. Defaults are set and signals connected before Form_Load
// fills the list.
REGPAG::REGPAG(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("REGPAG"));
    setWindowTitle(QStringLiteral("Registrazione condizioni pagamento"));

    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    Forms::LimitText(Text1, 50);
    // Key presses on Text1 reach eventFilter before the line edit, which is what lets
    // Text1_KeyPress swallow them.
    Text1->installEventFilter(this);

    tipord = Forms::NamedControl<QRadioButton>(QStringLiteral("Rimessa diretta"), "tipord", this);
    tiporb = Forms::NamedControl<QRadioButton>(QStringLiteral("Ricevuta bancaria"), "tiporb", this);
    rate0 = Forms::NamedControl<QRadioButton>(QStringLiteral("a vista"), "rate0", this);
    rate1 = Forms::NamedControl<QRadioButton>(QStringLiteral("1"), "rate1", this);
    rate2 = Forms::NamedControl<QRadioButton>(QStringLiteral("2"), "rate2", this);
    rate3 = Forms::NamedControl<QRadioButton>(QStringLiteral("3"), "rate3", this);
    rate4 = Forms::NamedControl<QRadioButton>(QStringLiteral("4"), "rate4", this);
    salto30 = Forms::NamedControl<QRadioButton>(QStringLiteral("30 gg."), "salto30", this);
    salto60 = Forms::NamedControl<QRadioButton>(QStringLiteral("60 gg."), "salto60", this);
    salto90 = Forms::NamedControl<QRadioButton>(QStringLiteral("90 gg."), "salto90", this);
    salto120 = Forms::NamedControl<QRadioButton>(QStringLiteral("120 gg."), "salto120", this);
    salto150 = Forms::NamedControl<QRadioButton>(QStringLiteral("150 gg."), "salto150", this);
    giornodf = Forms::NamedControl<QRadioButton>(QStringLiteral("data fattura"), "giornodf", this);
    giorno10 = Forms::NamedControl<QRadioButton>(QStringLiteral("al 10"), "giorno10", this);
    giorno15 = Forms::NamedControl<QRadioButton>(QStringLiteral("al 15"), "giorno15", this);
    giorno20 = Forms::NamedControl<QRadioButton>(QStringLiteral("al 20"), "giorno20", this);
    giornofm = Forms::NamedControl<QRadioButton>(QStringLiteral("fine mese"), "giornofm", this);
    Check1 = Forms::NamedControl<QCheckBox>(QStringLiteral("Agosto a fine mese"), "Check1", this);
    Check4 = Forms::NamedControl<QCheckBox>(QStringLiteral("Agosto e Dicembre al 15 successivo"),
                                            "Check4", this);
    Check2 = Forms::NamedControl<QCheckBox>(QStringLiteral("Salta mese Agosto"), "Check2", this);
    Check3 = Forms::NamedControl<QCheckBox>(QStringLiteral("Solo descrizione senza registrazione"),
                                            "Check3", this);

    List1 = Forms::Named(new QListWidget(this), "List1");
    command1 = Forms::NamedButton(QStringLiteral("&Inserisci"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Elimina"), "Command2", this);
    command3 = Forms::NamedButton(QStringLiteral("&Annulla"), "command3", this);
    Forms::SetClosingButton(command3);

    auto *options = new QHBoxLayout;
    options->addWidget(Forms::OptionGroup(QStringLiteral("Tipo"), {tipord, tiporb}, this), 0,
                       Qt::AlignTop);
    options->addWidget(
        Forms::OptionGroup(QStringLiteral("Rate"), {rate0, rate1, rate2, rate3, rate4}, this));
    options->addWidget(Forms::OptionGroup(QStringLiteral("Prima scadenza"),
                                          {salto30, salto60, salto90, salto120, salto150}, this));
    options->addWidget(Forms::OptionGroup(QStringLiteral("Giorno scadenza"),
                                          {giornodf, giorno10, giorno15, giorno20, giornofm},
                                          this));

    auto *checks = new QVBoxLayout;
    checks->addWidget(Check1);
    checks->addWidget(Check4);
    checks->addWidget(Check2);
    auto *descriptionOnly = new QHBoxLayout;
    descriptionOnly->addWidget(Check3);
    descriptionOnly->addWidget(new QLabel(QStringLiteral(" nello scadenzario"), this));
    descriptionOnly->addStretch();
    checks->addLayout(descriptionOnly);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(command1);
    buttons->addWidget(Command2);
    buttons->addWidget(command3);
    buttons->addStretch();

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 0, 0);
    layout->addWidget(Text1, 1, 0);
    layout->addLayout(options, 2, 0);
    layout->addLayout(checks, 3, 0);
    layout->addWidget(List1, 4, 0);
    // The button column spans rows 0 to 4, so it stands beside every other row.
    layout->addLayout(buttons, 0, 1, 5, 1);

    // Defaults for a fresh entry: "rd", one instalment, first due after 30 days, due on the
    // document date.
    tipord->setChecked(true);
    rate1->setChecked(true);
    salto30->setChecked(true);
    giornodf->setChecked(true);

    // As a list box's click: choosing with the keys shows the terms too.
    connect(List1, &QListWidget::currentRowChanged, this, &REGPAG::List1_Click);
    // A click on the row that is already current raises no currentRowChanged, so itemClicked
    // reloads it as well; a key change may run List1_Click twice.
    connect(List1, &QListWidget::itemClicked, this, &REGPAG::List1_Click);
    connect(Check3, &QCheckBox::clicked, this, &REGPAG::Check3_Click);
    // Only the instalment buttons are connected; rate_Click decides from rate0 alone.
    for (QRadioButton *option : instalmentOptions())
        connect(option, &QRadioButton::clicked, this, &REGPAG::rate_Click);
    connect(command1, &QPushButton::clicked, this, &REGPAG::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGPAG::Command2_Click);
    connect(command3, &QPushButton::clicked, this, &REGPAG::command3_Click);

    // Runs last, once every control it touches exists.
    Form_Load();
}

// The order is the meaning: index i is i instalments in showTerms and choice().
QList<QRadioButton *> REGPAG::instalmentOptions() const
{
    return {rate0, rate1, rate2, rate3, rate4};
}

// Index i stands for firstDueMonths i+1, so salto30 is 1 and salto150 is 5.
QList<QRadioButton *> REGPAG::firstDueOptions() const
{
    return {salto30, salto60, salto90, salto120, salto150};
}

// Same order as the days list {0, 10, 15, 20, 30} used by showTerms and choice().
QList<QRadioButton *> REGPAG::dueDayOptions() const
{
    return {giornodf, giorno10, giorno15, giorno20, giornofm};
}

// Swallows a key press on Text1 only when Text1_KeyPress refuses it; every other event goes on to
// the base filter.
bool REGPAG::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress
        && Text1_KeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Returns true to swallow the key. It checks the key's whole text, so any key that produces "&" is
// refused with a beep.
bool REGPAG::Text1_KeyPress(QKeyEvent *event)
{
    // "&" would turn into an access key wherever a description is shown.
    if (!event->text().contains(QLatin1Char('&')))
        return false;
    Ui::dialogs().beep();
    return true;
}

void REGPAG::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Forms::PlaceWindowOnShow(*this);
    fillList();
}

// Clears first, so calling it again after a delete does not duplicate entries.
void REGPAG::fillList()
{
    List1->clear();
    List1->addItems(ListPaymentTerms(m_session));
    Forms::KeepItemsWhole(List1);
}

// Text1 and Check3 are left out, so a description-only entry can still be typed and Check3
// unticked again.
void REGPAG::enableTermControls(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{tipord, tiporb, Check1, Check2, Check4})
        control->setEnabled(enabled);
    for (const auto &group : {instalmentOptions(), firstDueOptions(), dueDayOptions()}) {
        for (QRadioButton *option : group)
            option->setEnabled(enabled);
    }
}

// giornodf is never disabled here. Disabling also checks it, while the checked salto button stays
// as it was; PaymentTermsFromChoice stores no first due month for "a vista" anyway.
void REGPAG::enableDueOptions(bool enabled)
{
    for (QRadioButton *option : firstDueOptions())
        option->setEnabled(enabled);
    for (QRadioButton *option : {giorno10, giorno15, giorno20, giornofm})
        option->setEnabled(enabled);
    if (!enabled)
        giornodf->setChecked(true);
}

// Nothing happens without a current item, as after List1->clear(). When the record cannot be read,
// the controls keep what they showed.
void REGPAG::List1_Click()
{
    QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const std::optional<PaymentTermsRecord> terms =
        ReadPaymentTerms(m_session, item->text(), ShowTermsReadPosition);
    if (terms)
        showTerms(*terms);
}

void REGPAG::showTerms(const PaymentTermsRecord &terms)
{
    Text1->setText(terms.description);
    // An empty collection type marks a description-only record. The other controls are disabled,
    // but they are still set below.
    const bool descriptionOnly = terms.collectionType.isEmpty();
    Check3->setChecked(descriptionOnly);
    enableTermControls(!descriptionOnly);

    // Any other type leaves the previously checked type button as it is.
    if (terms.collectionType == QLatin1String("rd"))
        tipord->setChecked(true);
    else if (terms.collectionType == QLatin1String("rb"))
        tiporb->setChecked(true);
    // instalmentCount 0..4 maps straight onto rate0..rate4. A value outside that range keeps the
    // current button.
    if (terms.instalmentCount >= 0 && terms.instalmentCount <= 4)
        instalmentOptions().at(terms.instalmentCount)->setChecked(true);
    // firstDueMonths 1..5 maps to salto30..salto150; for example 3 checks salto90. The 0 stored
    // for "a vista" keeps the current button.
    if (terms.firstDueMonths >= 1 && terms.firstDueMonths <= 5)
        firstDueOptions().at(terms.firstDueMonths - 1)->setChecked(true);
    // The stored day picks its button by position: 20 is index 3, giorno20, and 30 is index 4,
    // giornofm.
    const QList<int> days{0, 10, 15, 20, 30};
    if (days.contains(terms.dueDayRule))
        dueDayOptions().at(days.indexOf(terms.dueDayRule))->setChecked(true);
    // augustRule 1 and 2 exclude each other, so at most one of Check1 and Check4 ends up checked.
    Check1->setChecked(terms.augustRule == 1);
    Check4->setChecked(terms.augustRule == 2);
    Check2->setChecked(terms.skipAugust == 1);

    // Runs last. For an "a vista" record it disables the due options and checks giornodf,
    // overriding the due day set above.
    enableDueOptions(!rate0->isChecked());
}

// Connected to clicked, so the setChecked calls in showTerms do not run it.
void REGPAG::Check3_Click()
{
    if (Check3->isChecked()) {
        enableTermControls(false);
        Text1->setFocus();
    } else {
        enableTermControls(true);
    }
}

// Any instalment click re-evaluates: rate0 disables the due options and forces giornodf, and any
// other count enables them.
void REGPAG::rate_Click()
{
    enableDueOptions(!rate0->isChecked());
}

PaymentTermsChoice REGPAG::choice() const
{
    PaymentTermsChoice choice;
    choice.description = Text1->text();
    // Anything but a checked tiporb gives "rd".
    choice.collectionType = tiporb->isChecked() ? QStringLiteral("rb") : QStringLiteral("rd");
    // Both five-button groups are walked in one loop: instalments is the index and firstDueMonths
    // the index plus 1. For example, rate2 and salto60 give 2 and 2. With no button checked, the
    // struct defaults of 1 and 1 stay.
    for (int i = 0; i < 5; ++i) {
        if (instalmentOptions().at(i)->isChecked())
            choice.instalments = i;
        if (firstDueOptions().at(i)->isChecked())
            choice.firstDueMonths = i + 1;
    }
    // The due day goes through the same table: giorno15, at index 2, gives 15.
    const QList<int> days{0, 10, 15, 20, 30};
    for (int i = 0; i < days.size(); ++i) {
        if (dueDayOptions().at(i)->isChecked())
            choice.dueDay = days.at(i);
    }
    // All three August boxes are passed as they stand; AddPaymentTerms refuses more than one.
    choice.augustToMonthEnd = Check1->isChecked();
    choice.augustDecemberTo15th = Check4->isChecked();
    choice.skipAugust = Check2->isChecked();
    // When set, PaymentTermsFromChoice keeps only the description.
    choice.descriptionOnly = Check3->isChecked();
    return choice;
}

void REGPAG::command1_Click()
{
    // Every outcome has its own case; nothing follows the switch.
    const AddTermsOutcome outcome = AddPaymentTerms(m_session, choice());
    switch (outcome.result) {
    case AddTermsResult::Added:
        // The description is appended at the end rather than in index order, until the next
        // fillList sorts it in.
        List1->addItem(Text1->text());
        Text1->clear();
        Text1->setFocus();
        return;
    case AddTermsResult::NoDescription:
    case AddTermsResult::DescriptionTaken:
        error(AddTermsMessage(outcome.result));
        Text1->setFocus();
        return;
    // Shown with an empty title, and the focus stays where it was.
    case AddTermsResult::SeveralAugustRules:
        error(AddTermsMessage(outcome.result), QString());
        return;
    case AddTermsResult::TableFull:
        error(AddTermsMessage(outcome.result));
        return;
    case AddTermsResult::NotWritten:
        // The failed insert was reported; the terms are not there, so the list
        // does not show them and the description stays for another try.
        return;
    }
}

void REGPAG::Command2_Click()
{
    QListWidgetItem *item = List1->currentItem();
    // A current row that is no longer selected is refused, just as an empty list is.
    if (!item || !item->isSelected()) {
        error(QStringLiteral("Non è stato selezionato nessun pagamento"));
        return;
    }
    // The list is rebuilt from the file afterwards, so it matches the file whether or not the
    // delete succeeded.
    DeletePaymentTerms(m_session, item->text());
    fillList();
    Text1->clear();
}

void REGPAG::command3_Click()
{
    close();
}

} // namespace Tables
