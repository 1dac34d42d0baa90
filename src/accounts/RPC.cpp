/*
 * A form that registers one new entry at the level picked by three radio buttons and keeps its
 * lists of parents up to date. Each level click shows the nature choice only for the group level,
 * shows at most one of the two parent lists, and clears the typed fields. Command1_Click builds a
 * NewChartEntry and hands it to RegisterChartEntry. On success it adds the new description to the
 * list that offers it as a parent, so it can be chosen at once without reloading.
 */
#include "accounts/RPC.h"

#include "accounts/chart.h"
#include "accounts/chartfields.h"
#include "core/records/accountrecord.h"
#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {


// Returns the first selected row's text, or an empty string when nothing is selected; that empty
// parent is passed on as it is.
QString chosenDescription(const QListWidget *list)
{
    const QList<QListWidgetItem *> chosen = list->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

// A new description joins the list in the order the chart keeps.
void insertInOrder(QListWidget *list, const QString &description)
{
    // A linear scan for the first row not less than the new text, using QString's case-sensitive
    // comparison. The list stays ordered only if it was already ordered that way; "Cassa" among
    // "Banca" and "Debiti" lands at row 1.
    int row = 0;
    while (row < list->count() && list->item(row)->text() < description)
        ++row;
    list->insertItem(row, description);
}

} // namespace

RPC::RPC(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("RPC"));
    setWindowTitle(QStringLiteral("Registrazione Piano dei Conti"));

    Option1 = Forms::Named(new QRadioButton(QStringLiteral("Mastro"), this), "Option1");
    Option2 = Forms::Named(new QRadioButton(QStringLiteral("Conto"), this), "Option2");
    Option3 = Forms::Named(new QRadioButton(QStringLiteral("Sottoconto"), this), "Option3");
    auto *levels = new QButtonGroup(this);
    for (QRadioButton *option : {Option1, Option2, Option3})
        levels->addButton(option);
    Option4 = Forms::Named(new QRadioButton(QStringLiteral("Patrimoniale"), this), "Option4");
    Option5 = Forms::Named(new QRadioButton(QStringLiteral("Economico"), this), "Option5");
    // Kept as a member because showNatureOptions turns its exclusivity off to clear both buttons.
    m_natureGroup = new QButtonGroup(this);
    m_natureGroup->addButton(Option4);
    m_natureGroup->addButton(Option5);

    Label1 = Forms::Named(new QLabel(QStringLiteral("Descrizione:"), this), "Label1");
    Label2 = Forms::Named(new QLabel(QStringLiteral("Saldo iniziale:"), this), "Label2");
    Label3 = Forms::Named(new QLabel(QStringLiteral("Conto associato"), this), "Label3");
    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    Forms::LimitText(Text1, ChartDescriptionLength);
    Text2 = Forms::Named(new QLineEdit(this), "Text2");
    List1 = Forms::Named(new QListWidget(this), "List1");
    List2 = Forms::Named(new QListWidget(this), "List2");
    const QPixmap picture(QStringLiteral(":/ledrano/icons/chart.png"));
    Image1 = Forms::Named(new QLabel(this), "Image1");
    Image2 = Forms::Named(new QLabel(this), "Image2");
    Image1->setPixmap(picture);
    Image2->setPixmap(picture);
    Command1 = Forms::NamedButton(QStringLiteral("&Registra"), "Command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *levelRow = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(Image1), static_cast<QWidget *>(Option1),
                       static_cast<QWidget *>(Option2), static_cast<QWidget *>(Option3)})
        levelRow->addWidget(w);
    levelRow->addStretch();
    auto *natureRow = new QHBoxLayout;
    natureRow->addWidget(Option4);
    natureRow->addWidget(Option5);
    natureRow->addStretch();
    natureRow->addWidget(Image2);
    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Text1, 1, 0);
    fields->addWidget(Label2, 0, 1);
    fields->addWidget(Text2, 1, 1);
    fields->setColumnStretch(0, 3);
    fields->setColumnStretch(1, 2);
    QHBoxLayout *buttons = Forms::ButtonRow({Command1, Command2});
    // The two lists share one place; hidden, they keep it, so the fields
    // stay where they are whatever the level.
    auto *lists = new QGridLayout;
    lists->addWidget(Label3, 0, 0);
    lists->addWidget(List1, 1, 0);
    // Both lists sit in the same cell; the level clicks show at most one of them at a time.
    lists->addWidget(List2, 1, 0);
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(List1),
                       static_cast<QWidget *>(List2), static_cast<QWidget *>(Option4),
                       static_cast<QWidget *>(Option5), static_cast<QWidget *>(Image2)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(levelRow);
    layout->addLayout(natureRow);
    layout->addLayout(lists, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(520, 440);

    connect(Option1, &QRadioButton::clicked, this, &RPC::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &RPC::Option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &RPC::Option3_Click);
    connect(Command1, &QPushButton::clicked, this, &RPC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RPC::Command2_Click);
    ChartFields::InstallAmountField(Text2);
    Forms::MapNumpadDecimalToComma(*this);

    Forms::PlaceWindowOnShow(*this);
    Form_Load();
}

void RPC::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    // List1 offers group descriptions as parents for a new account; List2 offers account
    // descriptions as parents for a new subaccount.
    List1->addItems(DescriptionsOfKind(m_session, AccountKind::Group));
    List2->addItems(DescriptionsOfKind(m_session, AccountKind::Account));
    // setChecked emits no clicked signal, so the handler is called here to set visibility and
    // clear the fields for the starting level.
    Option3->setChecked(true);
    Option3_Click();
}

void RPC::showNatureOptions(bool shown)
{
    Option4->setVisible(shown);
    Option5->setVisible(shown);
    Image2->setVisible(shown);
    if (shown) {
        // Showing the choice checks Option4 by default, so entry.economic stays false unless
        // Option5 is chosen.
        Option4->setChecked(true);
    } else {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // dropped while both are cleared and then restored; with the options hidden, economic is
        // false.
        m_natureGroup->setExclusive(false);
        Option4->setChecked(false);
        Option5->setChecked(false);
        m_natureGroup->setExclusive(true);
    }
}

void RPC::emptyFields()
{
    Text1->clear();
    Text2->clear();
}

void RPC::Option1_Click()
{
    showNatureOptions(true);
    Label3->hide();
    List1->hide();
    List2->hide();
    // Switching level discards what was typed.
    emptyFields();
}

void RPC::Option2_Click()
{
    showNatureOptions(false);
    Label3->setText(QStringLiteral("Mastro associato"));
    Label3->show();
    List1->show();
    List2->hide();
    emptyFields();
}

void RPC::Option3_Click()
{
    showNatureOptions(false);
    Label3->setText(QStringLiteral("Conto associato"));
    Label3->show();
    List1->hide();
    List2->show();
    emptyFields();
}

void RPC::Command1_Click()
{
    // When CommitAmountFields reports false, nothing is registered and the form is left as it is.
    if (!Forms::CommitAmountFields(*this))
        return;
    NewChartEntry entry;
    // Neither of the first two options checked means the subaccount level.
    entry.level = Option1->isChecked()   ? ChartLevel::Group
                  : Option2->isChecked() ? ChartLevel::Account
                                         : ChartLevel::Subaccount;
    entry.description = Text1->text();
    entry.openingBalance = Text2->text();
    entry.economic = Option5->isChecked();
    if (entry.level == ChartLevel::Account)
        entry.parentDescription = chosenDescription(List1);
    else if (entry.level == ChartLevel::Subaccount)
        entry.parentDescription = chosenDescription(List2);

    const ChartRegistration outcome = RegisterChartEntry(m_session, entry);
    // What was typed stays for another try.
    if (!outcome.registered) {
        ShowRefusal(outcome.refusal);
        return;
    }
    // The trimmed text is what goes in the list. A new group joins List1 and a new account joins
    // List2, while a subaccount parents nothing here and joins no list.
    const QString description = entry.description.trimmed();
    if (entry.level == ChartLevel::Group)
        insertInOrder(List1, description);
    else if (entry.level == ChartLevel::Account)
        insertInOrder(List2, description);
    // After success the fields are cleared and focus returns to the description for the next
    // entry.
    emptyFields();
    Text1->setFocus();
}

void RPC::Command2_Click()
{
    close();
}
