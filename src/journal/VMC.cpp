#include "journal/VMC.h"

#include "accounts/chartfields.h"
#include "core/dates.h"
#include "core/session.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "journal/journalscan.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>

namespace Journal {
namespace {

struct KindOption {
    const char *name;
    const char *caption;
    const char *kind;
};

// In the order they stand in the window.
constexpr KindOption KindOptions[] = {
    {"Option1", "Tutti", "tt"},
    {"Option9", "Mov. generico", "mg"},
    {"Option2", "Fattura vendita", "fv"},
    {"Option3", "Fattura acquisto", "fa"},
    {"Option4", "Nota credito forn.", "ca"},
    {"Option5", "Nota cred. cliente", "cv"},
    {"Option6", "Incasso fattura", "if"},
    {"Option7", "Pagamento fattura", "pf"},
    {"Option8", "Corrispettivo", "co"},
};

struct Column {
    const char *title;
    bool number;
    int characters;  // the width, in characters of the list's font
};

constexpr Column Columns[] = {
    {"Data", false, 11},        {"N. ", true, 7},           {"Data doc.", false, 11},
    {"Prot.", true, 6},         {"Descrizione", false, 26}, {"Sottoconto", false, 26},
    {"Dare", true, 14},         {"Avere", true, 14},
};

QFont listFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(9);
    return font;
}

} // namespace

VMC::VMC(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("VMC"));
    setWindowTitle(QStringLiteral("Prima Nota"));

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
        date->setFont(listFont());
        date->setFixedWidth(QFontMetrics(listFont()).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    }

    auto *options = new QGridLayout;
    m_kinds = new QButtonGroup(this);
    QRadioButton **members[] = {&Option1, &Option9, &Option2, &Option3, &Option4,
                                &Option5, &Option6, &Option7, &Option8};
    for (int i = 0; i < 9; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(KindOptions[i].caption), this);
        option->setObjectName(QString::fromLatin1(KindOptions[i].name));
        option->setProperty("entryKind", QString::fromLatin1(KindOptions[i].kind));
        m_kinds->addButton(option);
        options->addWidget(option, i / 5, i % 5);
        *members[i] = option;
    }
    Option1->setChecked(true);

    XPLV1 = new QTreeWidget(this);
    XPLV1->setObjectName(QStringLiteral("XPLV1"));
    XPLV1->setFont(listFont());
    XPLV1->setRootIsDecorated(false);
    XPLV1->setUniformRowHeights(true);
    XPLV1->setSortingEnabled(false);
    XPLV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    XPLV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Text1, 0, 1);
    layout->addWidget(Label2, 0, 2);
    layout->addWidget(text2, 0, 3);
    layout->addWidget(Image1, 0, 5);
    layout->setColumnStretch(4, 1);
    layout->addLayout(options, 1, 0, 1, 6);
    layout->addWidget(XPLV1, 2, 0, 1, 6);

    ChartFields::OnEnter(Text1, [this] { Text1_GotFocus(); });
    ChartFields::OnLeave(Text1, [this] { Text1_LostFocus(); });
    ChartFields::OnEnter(text2, [this] { text2_GotFocus(); });
    ChartFields::OnLeave(text2, [this] { text2_LostFocus(); });
    connect(m_kinds, &QButtonGroup::buttonClicked, this, [this] { FillJournalList(); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    Form_Load();
}

void VMC::Form_Load()
{
    Shell::ApplyFormBackground(*this, m_session);
    // The from date has the focus first: it shows the template it gets on entry.
    Text1->setText(m_session.dateFieldTemplate);
    Text1->setCursorPosition(0);
    SetUpJournalColumns();
}

void VMC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        Shell::PlaceWindow(*this);
    }
}

void VMC::SetUpJournalColumns()
{
    XPLV1->setUpdatesEnabled(false);
    XPLV1->clear();
    QStringList titles;
    for (const Column &column : Columns)
        titles.append(QString::fromLatin1(column.title));
    XPLV1->setColumnCount(int(titles.size()));
    XPLV1->setHeaderLabels(titles);
    const int character = QFontMetrics(listFont()).horizontalAdvance(QLatin1Char('0'));
    int total = 0;
    for (int c = 0; c < int(std::size(Columns)); ++c) {
        const int width = Columns[c].characters * character + 8;
        total += width;
        XPLV1->setColumnWidth(c, width);
        XPLV1->headerItem()->setTextAlignment(
            c, Columns[c].number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    XPLV1->setMinimumSize(total + 24, 320);
    XPLV1->setUpdatesEnabled(true);
}

bool VMC::isUntouched(const QLineEdit *field) const
{
    const QString text = FieldText(field);
    return text == m_session.dateFieldTemplate || text == QLatin1String(EmptyDateMask);
}

void VMC::Text1_GotFocus()
{
    Text1->setText(m_session.dateFieldTemplate);
    Text1->setCursorPosition(0);
}

void VMC::Text1_LostFocus()
{
    if (isUntouched(Text1))
        Text1->setText(m_session.today);
}

void VMC::text2_GotFocus()
{
    XPLV1->clear();
    text2->setText(m_session.dateFieldTemplate);
    text2->setCursorPosition(0);
}

void VMC::text2_LostFocus()
{
    if (isUntouched(text2))
        text2->setText(m_session.today);
    FillJournalList();
}

QString VMC::chosenKind() const
{
    const QAbstractButton *chosen = m_kinds->checkedButton();
    return chosen ? chosen->property("entryKind").toString() : QString(AllKinds);
}

void VMC::FillJournalList()
{
    if (isUntouched(Text1))
        Text1->setText(m_session.today);
    if (isUntouched(text2))
        text2->setText(m_session.today);
    QString from = FieldText(Text1);
    if (!ValidateDateInWorkingYear(from, m_session)) {
        QTimer::singleShot(0, Text1, [this] { Text1->setFocus(Qt::OtherFocusReason); });
        return;
    }
    if (DateTextToYmd(FieldText(text2)) < DateTextToYmd(from))
        text2->setText(from);
    QString to = FieldText(text2);
    if (!ValidateDate(to)) {
        QTimer::singleShot(0, text2, [this] { text2->setFocus(Qt::OtherFocusReason); });
        return;
    }

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    XPLV1->setUpdatesEnabled(false);
    XPLV1->clear();
    const QList<QStringList> rows =
        JournalBrowserRows(m_session, DateTextToYmd(from), DateTextToYmd(to), chosenKind());
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QStringList &row : rows) {
        auto *item = new QTreeWidgetItem(row);
        for (int c = 0; c < int(std::size(Columns)); ++c) {
            if (Columns[c].number)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        items.append(item);
    }
    XPLV1->addTopLevelItems(items);
    XPLV1->setUpdatesEnabled(true);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace Journal
