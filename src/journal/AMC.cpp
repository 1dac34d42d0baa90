#include "journal/AMC.h"

#include "accounts/chartfields.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "journal/journalscan.h"
#include "journal/listdates.h"
#include "journal/revisiondispatch.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace Journal {
namespace {

QFont fixedFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(9);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace

AMC::AMC(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("AMC"));
    setWindowTitle(QStringLiteral("Revisione prima nota"));

    Label1 = new QLabel(QStringLiteral("Dalla data:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label2 = new QLabel(QStringLiteral("Alla data:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    text2 = new QLineEdit(this);
    text2->setObjectName(QStringLiteral("text2"));
    MakeListDateField(Text1, fixedFont());
    MakeListDateField(text2, fixedFont());

    auto *options = new QGridLayout;
    m_kinds = AddKindOptions(this, options, {1, 2, 3, 4, 5, 6, 7, 8, 9},
                             {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6,
                              &Option7, &Option8, &Option9},
                             KindOptionsFlow::FiveToARow);

    Label3 = new QLabel(QStringLiteral(" Data  N. e Data doc.  Descrizione mov.             "
                                       "Sottoconto                           Dare       Avere"),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(fixedFont());
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fixedFont());
    List1->setMinimumWidth(QFontMetrics(fixedFont()).horizontalAdvance(QString(126, u'0')));
    List1->setMinimumHeight(360);
    Command2 = new QPushButton(QStringLiteral("&Varia"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    command1 = new QPushButton(QStringLiteral("&Annulla"), this);
    command1->setObjectName(QStringLiteral("command1"));
    command1->setAutoDefault(false);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(command1);
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Text1, 0, 1);
    layout->addWidget(Label2, 0, 2);
    layout->addWidget(text2, 0, 3);
    layout->addWidget(Image1, 0, 5);
    layout->setColumnStretch(4, 1);
    layout->addLayout(options, 1, 0, 1, 6);
    layout->addWidget(Label3, 2, 0, 1, 6);
    layout->addWidget(List1, 3, 0, 1, 6);
    layout->addLayout(buttons, 4, 0, 1, 6);

    ChartFields::OnEnter(Text1, [this] { Text1_GotFocus(); });
    ChartFields::OnLeave(Text1, [this] { Text1_LostFocus(); });
    ChartFields::OnEnter(text2, [this] { text2_GotFocus(); });
    ChartFields::OnLeave(text2, [this] { text2_LostFocus(); });
    connect(m_kinds, &QButtonGroup::buttonClicked, this, [this] { FillRevisionList(); });
    connect(Command2, &QPushButton::clicked, this, &AMC::Command2_Click);
    connect(command1, &QPushButton::clicked, this, &AMC::command1_Click);

    Form_Load();
}

void AMC::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    // The from date has the focus first: it shows the template it gets on entry.
    Forms::ShowDateTemplate(Text1, m_session);
}

void AMC::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        Forms::CentreWindow(*this);
    }
}

void AMC::Text1_GotFocus()
{
    Forms::ShowDateTemplate(Text1, m_session);
}

void AMC::Text1_LostFocus()
{
    LeaveListStartDate(Text1, m_session);
}

void AMC::text2_GotFocus()
{
    List1->clear();
    Forms::ShowDateTemplate(text2, m_session);
}

void AMC::text2_LostFocus()
{
    LeaveListEndDate(text2, Text1, m_session, EndDateDefault::StartDate);
    FillRevisionList();
}

void AMC::FillRevisionList()
{
    const std::optional<ListDates> dates =
        CheckedListDates(Text1, text2, m_session, EndDateDefault::StartDate);
    if (!dates)
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    List1->setUpdatesEnabled(false);
    List1->clear();
    List1->addItems(RevisionListRows(m_session, dates->startYmd, dates->endYmd,
                                     ChosenKind(m_kinds)));
    List1->setUpdatesEnabled(true);
    QGuiApplication::restoreOverrideCursor();
}

void AMC::Command2_Click()
{
    const QList<QListWidgetItem *> chosen = List1->selectedItems();
    const QString row = chosen.isEmpty() ? QString() : chosen.first()->text();
    switch (OpenRevisionForm(m_session, row, this)) {
    case RevisionOutcome::RevisionShown:
    case RevisionOutcome::NotAvailable:
        FillRevisionList();
        break;
    case RevisionOutcome::Cancellation:
        accept();
        break;
    case RevisionOutcome::NothingChosen:
    case RevisionOutcome::NotFound:
    case RevisionOutcome::DocumentIssue:
    case RevisionOutcome::OtherKind:
        break;
    }
}

void AMC::command1_Click()
{
    reject();
}

} // namespace Journal
