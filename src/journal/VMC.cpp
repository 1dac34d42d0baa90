/*
 * Journal browser window: date-range and kind controls from JournalRangeList, with the end date
 * defaulting to today, above an eight-column list. The Columns table fixes each column's title,
 * alignment and width. SetUpJournalColumns turns it into headers and sizes, and showLines fills
 * the rows. listWidget, clearList and showLines are the hooks the range list uses when it refills.
 * Escape anywhere in the window closes it.
 */
#include "journal/VMC.h"

#include "forms/windowroutines.h"
#include "journal/journalscan.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QTreeWidget>

namespace Journal {
namespace {

struct Column {
    const char *title;
    // True for numeric columns, which are right-aligned in both header and rows.
    bool number;
    int characters;  // the width, in characters of the list's font
};

constexpr Column Columns[] = {
    {"Data", false, 11},        {"N. ", true, 7},           {"Data doc.", false, 11},
    {"Prot.", true, 6},         {"Descrizione", false, 26}, {"Sottoconto", false, 26},
    {"Dare", true, 14},         {"Avere", true, 14},
};

} // namespace

VMC::VMC(Session &session, QWidget *parent)
    : QWidget(parent), JournalRangeList(session, EndDateDefault::Today)
{
    setObjectName(QStringLiteral("VMC"));
    setWindowTitle(QStringLiteral("Prima Nota"));

    auto *layout = new QGridLayout(this);
    buildRangeControls(this, layout, {1, 9, 2, 3, 4, 5, 6, 7, 8});

    XPLV1 = new QTreeWidget(this);
    XPLV1->setObjectName(QStringLiteral("XPLV1"));
    XPLV1->setFont(listFont());
    XPLV1->setRootIsDecorated(false);
    XPLV1->setUniformRowHeights(true);
    XPLV1->setSortingEnabled(false);
    XPLV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    XPLV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(XPLV1, 2, 0, 1, 6);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The Escape shortcut fires while focus is anywhere inside this window, not only on the window
    // itself.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    Form_Load();
}

void VMC::Form_Load()
{
    loadRangeControls(*this);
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
    // Updates are suspended while the list is cleared and rebuilt, then turned back on at the end.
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
        // Eight pixels of padding per column; with a '0' 7 pixels wide, "Dare" is 14*7+8 = 106.
        const int width = Columns[c].characters * character + 8;
        total += width;
        XPLV1->setColumnWidth(c, width);
        XPLV1->headerItem()->setTextAlignment(
            c, Columns[c].number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The columns total 115 characters; at 7 pixels that is 805 + 64 padding = 869, so the minimum
    // width is 893.
    XPLV1->setMinimumSize(total + 24, 320);
    XPLV1->setUpdatesEnabled(true);
}

void VMC::FillJournalList()
{
    refillList();
}

QWidget *VMC::listWidget() const
{
    return XPLV1;
}

void VMC::clearList()
{
    XPLV1->clear();
}

void VMC::showLines(const ListDates &dates, const QString &kind)
{
    const QList<QStringList> rows =
        JournalBrowserRows(m_session, dates.startYmd, dates.endYmd, kind);
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QStringList &row : rows) {
        // Row strings fill the columns by position; a row shorter than eight leaves the last
        // columns blank.
        auto *item = new QTreeWidgetItem(row);
        for (int c = 0; c < int(std::size(Columns)); ++c) {
            // Item alignment is set per cell; the header's alignment does not carry over to the
            // rows.
            if (Columns[c].number)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        items.append(item);
    }
    // Items are appended after any already present; emptying the list is done by clearList.
    XPLV1->addTopLevelItems(items);
}

} // namespace Journal
