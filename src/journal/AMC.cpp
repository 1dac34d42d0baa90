#include "journal/AMC.h"

#include "accounts/chartfields.h"
#include "core/dates.h"
#include "core/session.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "journal/journalscan.h"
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
#include <QTimer>

namespace Journal {
namespace {

struct KindOption {
    const char *name;
    const char *caption;
    const char *kind;
};

constexpr KindOption KindOptions[] = {
    {"Option1", "Tutti", "tt"},
    {"Option2", "Fattura vendita", "fv"},
    {"Option3", "Fattura acquisto", "fa"},
    {"Option4", "Nota credito forn.", "ca"},
    {"Option5", "Nota cred. cliente", "cv"},
    {"Option6", "Incasso fattura", "if"},
    {"Option7", "Pagamento fattura", "pf"},
    {"Option8", "Corrispettivo", "co"},
    {"Option9", "Mov. generico", "mg"},
};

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
    for (QLineEdit *date : {Text1, text2}) {
        MakeDateField(date);
        date->setFont(fixedFont());
        date->setFixedWidth(QFontMetrics(fixedFont()).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    }

    auto *options = new QGridLayout;
    m_kinds = new QButtonGroup(this);
    QRadioButton **members[] = {&Option1, &Option2, &Option3, &Option4, &Option5,
                                &Option6, &Option7, &Option8, &Option9};
    for (int i = 0; i < 9; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(KindOptions[i].caption), this);
        option->setObjectName(QString::fromLatin1(KindOptions[i].name));
        option->setProperty("entryKind", QString::fromLatin1(KindOptions[i].kind));
        m_kinds->addButton(option);
        options->addWidget(option, i / 5, i % 5);
        *members[i] = option;
    }
    Option1->setChecked(true);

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
    Shell::ApplyFormBackground(*this, m_session);
    // The from date has the focus first: it shows the template it gets on entry.
    Text1->setText(m_session.dateFieldTemplate);
    Text1->setCursorPosition(0);
}

void AMC::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        Shell::CentreWindow(*this);
    }
}

void AMC::Text1_GotFocus()
{
    Text1->setText(m_session.dateFieldTemplate);
    Text1->setCursorPosition(0);
}

void AMC::Text1_LostFocus()
{
    const QString text = FieldText(Text1);
    if (text == m_session.dateFieldTemplate || text == QLatin1String(EmptyDateMask)
        || text.isEmpty())
        Text1->setText(m_session.today);
}

void AMC::text2_GotFocus()
{
    List1->clear();
    text2->setText(m_session.dateFieldTemplate);
    text2->setCursorPosition(0);
}

void AMC::text2_LostFocus()
{
    const QString text = FieldText(text2);
    if (text == m_session.dateFieldTemplate || text == QLatin1String(EmptyDateMask))
        text2->setText(FieldText(Text1));
    FillRevisionList();
}

QString AMC::chosenKind() const
{
    const QAbstractButton *chosen = m_kinds->checkedButton();
    return chosen ? chosen->property("entryKind").toString() : QString(AllKinds);
}

void AMC::FillRevisionList()
{
    QString from = FieldText(Text1);
    if (from == m_session.dateFieldTemplate || from == QLatin1String(EmptyDateMask)
        || from.isEmpty()) {
        from = m_session.today;
        Text1->setText(from);
    }
    if (!ValidateDateInWorkingYear(from, m_session)) {
        QTimer::singleShot(0, Text1, [this] { Text1->setFocus(Qt::OtherFocusReason); });
        return;
    }
    const QString typedTo = FieldText(text2);
    if (typedTo == m_session.dateFieldTemplate || typedTo == QLatin1String(EmptyDateMask))
        text2->setText(from);
    if (DateTextToYmd(FieldText(text2)) < DateTextToYmd(from))
        text2->setText(from);
    QString to = FieldText(text2);
    if (!ValidateDate(to)) {
        QTimer::singleShot(0, text2, [this] { text2->setFocus(Qt::OtherFocusReason); });
        return;
    }

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    List1->setUpdatesEnabled(false);
    List1->clear();
    List1->addItems(RevisionListRows(m_session, DateTextToYmd(from), DateTextToYmd(to),
                                     chosenKind()));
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
