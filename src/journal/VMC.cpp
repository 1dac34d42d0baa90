#include "journal/VMC.h"

#include "accounts/chartfields.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "journal/journalscan.h"
#include "journal/listdates.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTreeWidget>

namespace Journal {
namespace {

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
    MakeListDateField(Text1, listFont());
    MakeListDateField(text2, listFont());

    auto *options = new QGridLayout;
    m_kinds = AddKindOptions(this, options, {1, 9, 2, 3, 4, 5, 6, 7, 8},
                             {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6,
                              &Option7, &Option8, &Option9},
                             KindOptionsFlow::FiveToARow);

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
    Forms::ApplyFormBackground(*this, m_session);
    // The from date has the focus first: it shows the template it gets on entry.
    Forms::ShowDateTemplate(Text1, m_session);
    SetUpJournalColumns();
}

void VMC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        Forms::PlaceWindow(*this);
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

void VMC::Text1_GotFocus()
{
    Forms::ShowDateTemplate(Text1, m_session);
}

void VMC::Text1_LostFocus()
{
    LeaveListStartDate(Text1, m_session);
}

void VMC::text2_GotFocus()
{
    XPLV1->clear();
    Forms::ShowDateTemplate(text2, m_session);
}

void VMC::text2_LostFocus()
{
    LeaveListEndDate(text2, Text1, m_session, EndDateDefault::Today);
    FillJournalList();
}

void VMC::FillJournalList()
{
    const std::optional<ListDates> dates =
        CheckedListDates(Text1, text2, m_session, EndDateDefault::Today);
    if (!dates)
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    XPLV1->setUpdatesEnabled(false);
    XPLV1->clear();
    const QList<QStringList> rows =
        JournalBrowserRows(m_session, dates->startYmd, dates->endYmd, ChosenKind(m_kinds));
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
