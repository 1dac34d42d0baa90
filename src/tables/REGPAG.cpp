#include "tables/REGPAG.h"

#include "core/session.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"
#include "tables/paymentterms.h"
#include "tables/tablewidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Tables {

namespace {

constexpr qint16 ShowTermsReadPosition = 1149;

template <class W>
W *named(QWidget *parent, const char *name, const QString &caption)
{
    auto *control = new W(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QGroupBox *optionGroup(QWidget *parent, const QString &title, const QList<QRadioButton *> &options)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (QRadioButton *option : options) {
        option->setParent(box);
        layout->addWidget(option);
        group->addButton(option);
    }
    return box;
}

void error(const QString &text, const QString &title = QStringLiteral("Errore"))
{
    Ui::dialogs().beep();
    Ui::dialogs().message(text, title, Ui::Icon::Exclamation);
}

} // namespace

REGPAG::REGPAG(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("REGPAG"));
    setWindowTitle(QStringLiteral("Registrazione condizioni pagamento"));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(50);
    Text1->installEventFilter(this);

    tipord = named<QRadioButton>(this, "tipord", QStringLiteral("Rimessa diretta"));
    tiporb = named<QRadioButton>(this, "tiporb", QStringLiteral("Ricevuta bancaria"));
    rate0 = named<QRadioButton>(this, "rate0", QStringLiteral("a vista"));
    rate1 = named<QRadioButton>(this, "rate1", QStringLiteral("1"));
    rate2 = named<QRadioButton>(this, "rate2", QStringLiteral("2"));
    rate3 = named<QRadioButton>(this, "rate3", QStringLiteral("3"));
    rate4 = named<QRadioButton>(this, "rate4", QStringLiteral("4"));
    salto30 = named<QRadioButton>(this, "salto30", QStringLiteral("30 gg."));
    salto60 = named<QRadioButton>(this, "salto60", QStringLiteral("60 gg."));
    salto90 = named<QRadioButton>(this, "salto90", QStringLiteral("90 gg."));
    salto120 = named<QRadioButton>(this, "salto120", QStringLiteral("120 gg."));
    salto150 = named<QRadioButton>(this, "salto150", QStringLiteral("150 gg."));
    giornodf = named<QRadioButton>(this, "giornodf", QStringLiteral("data fattura"));
    giorno10 = named<QRadioButton>(this, "giorno10", QStringLiteral("al 10"));
    giorno15 = named<QRadioButton>(this, "giorno15", QStringLiteral("al 15"));
    giorno20 = named<QRadioButton>(this, "giorno20", QStringLiteral("al 20"));
    giornofm = named<QRadioButton>(this, "giornofm", QStringLiteral("fine mese"));
    Check1 = named<QCheckBox>(this, "Check1", QStringLiteral("Agosto a fine mese"));
    Check4 = named<QCheckBox>(this, "Check4", QStringLiteral("Agosto e Dicembre al 15 successivo"));
    Check2 = named<QCheckBox>(this, "Check2", QStringLiteral("Salta mese Agosto"));
    Check3 = named<QCheckBox>(this, "Check3", QStringLiteral("Solo descrizione senza registrazione"));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    command1 = named<QPushButton>(this, "command1", QStringLiteral("&Inserisci"));
    Command2 = named<QPushButton>(this, "Command2", QStringLiteral("&Elimina"));
    command3 = named<QPushButton>(this, "command3", QStringLiteral("&Annulla"));

    auto *options = new QHBoxLayout;
    options->addWidget(optionGroup(this, QStringLiteral("Tipo"), {tipord, tiporb}), 0, Qt::AlignTop);
    options->addWidget(optionGroup(this, QStringLiteral("Rate"),
                                   {rate0, rate1, rate2, rate3, rate4}));
    options->addWidget(optionGroup(this, QStringLiteral("Prima scadenza"),
                                   {salto30, salto60, salto90, salto120, salto150}));
    options->addWidget(optionGroup(this, QStringLiteral("Giorno scadenza"),
                                   {giornodf, giorno10, giorno15, giorno20, giornofm}));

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
    layout->addLayout(buttons, 0, 1, 5, 1);

    tipord->setChecked(true);
    rate1->setChecked(true);
    salto30->setChecked(true);
    giornodf->setChecked(true);

    // As a list box's click: choosing with the keys shows the terms too.
    connect(List1, &QListWidget::currentRowChanged, this, &REGPAG::List1_Click);
    connect(List1, &QListWidget::itemClicked, this, &REGPAG::List1_Click);
    connect(Check3, &QCheckBox::clicked, this, &REGPAG::Check3_Click);
    for (QRadioButton *option : instalmentOptions())
        connect(option, &QRadioButton::clicked, this, &REGPAG::rate_Click);
    connect(command1, &QPushButton::clicked, this, &REGPAG::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGPAG::Command2_Click);
    connect(command3, &QPushButton::clicked, this, &REGPAG::command3_Click);

    Form_Load();
}

QList<QRadioButton *> REGPAG::instalmentOptions() const
{
    return {rate0, rate1, rate2, rate3, rate4};
}

QList<QRadioButton *> REGPAG::firstDueOptions() const
{
    return {salto30, salto60, salto90, salto120, salto150};
}

QList<QRadioButton *> REGPAG::dueDayOptions() const
{
    return {giornodf, giorno10, giorno15, giorno20, giornofm};
}

bool REGPAG::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress
        && Text1_KeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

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
    PlaceChildWindowOnShow(*this);
    fillList();
}

void REGPAG::fillList()
{
    List1->clear();
    List1->addItems(ListPaymentTerms(m_session));
}

void REGPAG::enableTermControls(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{tipord, tiporb, Check1, Check2, Check4})
        control->setEnabled(enabled);
    for (const auto &group : {instalmentOptions(), firstDueOptions(), dueDayOptions()}) {
        for (QRadioButton *option : group)
            option->setEnabled(enabled);
    }
}

void REGPAG::enableDueOptions(bool enabled)
{
    for (QRadioButton *option : firstDueOptions())
        option->setEnabled(enabled);
    for (QRadioButton *option : {giorno10, giorno15, giorno20, giornofm})
        option->setEnabled(enabled);
    if (!enabled)
        giornodf->setChecked(true);
}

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
    const bool descriptionOnly = terms.collectionType.isEmpty();
    Check3->setChecked(descriptionOnly);
    enableTermControls(!descriptionOnly);

    if (terms.collectionType == QLatin1String("rd"))
        tipord->setChecked(true);
    else if (terms.collectionType == QLatin1String("rb"))
        tiporb->setChecked(true);
    if (terms.instalmentCount >= 0 && terms.instalmentCount <= 4)
        instalmentOptions().at(terms.instalmentCount)->setChecked(true);
    if (terms.firstDueMonths >= 1 && terms.firstDueMonths <= 5)
        firstDueOptions().at(terms.firstDueMonths - 1)->setChecked(true);
    const QList<int> days{0, 10, 15, 20, 30};
    if (days.contains(terms.dueDayRule))
        dueDayOptions().at(days.indexOf(terms.dueDayRule))->setChecked(true);
    Check1->setChecked(terms.augustRule == 1);
    Check4->setChecked(terms.augustRule == 2);
    Check2->setChecked(terms.skipAugust == 1);

    enableDueOptions(!rate0->isChecked());
}

void REGPAG::Check3_Click()
{
    if (Check3->isChecked()) {
        enableTermControls(false);
        Text1->setFocus();
    } else {
        enableTermControls(true);
    }
}

void REGPAG::rate_Click()
{
    enableDueOptions(!rate0->isChecked());
}

PaymentTermsChoice REGPAG::choice() const
{
    PaymentTermsChoice choice;
    choice.description = Text1->text();
    choice.collectionType = tiporb->isChecked() ? QStringLiteral("rb") : QStringLiteral("rd");
    for (int i = 0; i < 5; ++i) {
        if (instalmentOptions().at(i)->isChecked())
            choice.instalments = i;
        if (firstDueOptions().at(i)->isChecked())
            choice.firstDueMonths = i + 1;
    }
    const QList<int> days{0, 10, 15, 20, 30};
    for (int i = 0; i < days.size(); ++i) {
        if (dueDayOptions().at(i)->isChecked())
            choice.dueDay = days.at(i);
    }
    choice.augustToMonthEnd = Check1->isChecked();
    choice.augustDecemberTo15th = Check4->isChecked();
    choice.skipAugust = Check2->isChecked();
    choice.descriptionOnly = Check3->isChecked();
    return choice;
}

void REGPAG::command1_Click()
{
    const AddTermsOutcome outcome = AddPaymentTerms(m_session, choice());
    switch (outcome.result) {
    case AddTermsResult::Added:
        List1->addItem(Text1->text());
        Text1->clear();
        Text1->setFocus();
        return;
    case AddTermsResult::NoDescription:
    case AddTermsResult::DescriptionTaken:
        error(AddTermsMessage(outcome.result));
        Text1->setFocus();
        return;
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
    if (!item || !item->isSelected()) {
        error(QStringLiteral("Non è stato selezionato nessun pagamento"));
        return;
    }
    DeletePaymentTerms(m_session, item->text());
    fillList();
    Text1->clear();
}

void REGPAG::command3_Click()
{
    close();
}

} // namespace Tables
