/*
 * Builds the "Scheda Contabile" window and runs it from focus events. Leaving the account field
 * looks the account up and shows its four totals. Leaving the date field lists the account's
 * journal rows from that date, and selecting a row fills the lower list with that row's
 * registration lines. Double-clicking a registration line opens or reloads the second card on that
 * line's account. Both cards use one class, and the role decides whether there is an account field
 * or a description label. The code looked up is kept in m_cardAccountCode, which the date listing
 * reads, so the account has to be found before the date field is left.
 */
#include "ledger/visched.h"

#include "accounts/chart.h"
#include "accounts/searchpopup.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "ledger/ledgercard.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

namespace Ledger {
namespace {

// Passed to ReadAccount as its position when the second card reads the account handed over in the
// session.
constexpr qint16 HandedOverAccountReadPosition = 1096;
// Each tree row keeps its journal line key in column 0 under this role, and XPLV1_ItemSelected
// reads it back to list that row's registration.
constexpr int LineKeyRole = Qt::UserRole;

// A column as wide as the widest amount a journal line holds, sign and
// thousands points included, so that no amount shows cut.
constexpr int AmountColumn = 0;

// One listing column: its header title, its width in characters (or the AmountColumn marker for
// the amount width) and whether its cells are right-aligned.
struct Column {
    const char *title;
    int characters;  // the width, in characters of the list's fixed font
    bool number;
};

// The tree's columns in display order. The two amount columns carry the marker width 0, so
// SetUpLedgerColumns measures them from WidestTotalText instead of counting characters.
constexpr Column Columns[] = {
    {"Data", 11, false},        {"N. ", 7, true},   {"Data doc.", 11, false},
    {"Prot.", 6, true},         {"Descrizione", 37, false},
    {"Dare", AmountColumn, true}, {"Avere", AmountColumn, true},
};

// A function-local static, so there is one opener slot shared by every first card. It stays empty
// until SecondCardOpener::setOpener fills it.
std::function<QWidget *()> &secondCardOpener()
{
    static std::function<QWidget *()> opener;
    return opener;
}

// Courier New with a typewriter style hint, so font matching still picks a fixed-pitch face when
// that family is missing. Widths counted in characters rely on a fixed pitch.
QFont fixedFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// A right-aligned totals label at least 16 digit widths wide, so the totals keep their column
// while their texts change.
QLabel *fixedLabel(QAnyStringView name, QWidget *parent)
{
    auto *label = Forms::Named(new QLabel(parent), name);
    label->setFont(fixedFont());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(QFontMetrics(fixedFont()).horizontalAdvance(QLatin1Char('0')) * 16);
    return label;
}

// The focus is still moving: it is taken back once the move is over.
void refocus(QWidget *field)
{
    // A zero-delay single shot runs after the pending focus change has finished. With field as the
    // context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

} // namespace

namespace SecondCardOpener {
// Replaces any opener installed before. An empty function brings back the default, in which
// List1_DblClick makes a free-standing visched1.
void setOpener(std::function<QWidget *()> opener)
{
    secondCardOpener() = std::move(opener);
}
} // namespace SecondCardOpener

// The public constructor always builds the first role; visched1 reaches the protected constructor
// with Role::Second.
visched::visched(Session &session, QWidget *parent) : visched(session, Role::First, parent)
{
}

visched::visched(Session &session, Role role, QWidget *parent)
    : QWidget(parent), m_session(session), m_role(role)
{
    setObjectName(role == Role::First ? QStringLiteral("visched") : QStringLiteral("visched1"));
    setWindowTitle(QStringLiteral("Scheda Contabile"));
    // build must come before Form_Load: Form_Load sets up XPLV1's columns and, in the second role,
    // writes Label2 and the total labels, all of which build creates.
    build();
    Form_Load();
}

void visched::build()
{
    auto *top = new QGridLayout;
    // Only the first role gets the account field, and in the second role text2 stays null. The
    // second role instead shows the account's description in Label2, spanning both columns.
    if (m_role == Role::First) {
        Label1 = Forms::NamedControl<QLabel>(QStringLiteral("Sottoconto:"), "Label1", this);
        text2 = Forms::Named(new QLineEdit(this), "text2");
        text2->setFont(fixedFont());
        Forms::LimitText(text2, ChartDescriptionLength);
        // Two characters wider than the longest description, so a full description shows uncut.
        text2->setMinimumWidth(QFontMetrics(fixedFont()).horizontalAdvance(QLatin1Char('0'))
                               * (ChartDescriptionLength + 2));
        top->addWidget(Label1, 0, 0);
        top->addWidget(text2, 0, 1);
    } else {
        Label2 = Forms::Named(new QLabel(this), "Label2");
        Label2->setFont(fixedFont());
        top->addWidget(Label2, 0, 0, 1, 2);
    }
    Label3 = Forms::NamedControl<QLabel>(QStringLiteral("Dalla data:"), "Label3", this);
    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    Forms::MakeDateField(Text1);
    Text1->setFont(fixedFont());
    Text1->setFixedWidth(QFontMetrics(fixedFont()).horizontalAdvance(QStringLiteral("00/00/00000"))
                         + 12);
    top->addWidget(Label3, 1, 0);
    top->addWidget(Text1, 1, 1, Qt::AlignLeft);

    Label8 = fixedLabel("Label8", this);
    Label9 = fixedLabel("Label9", this);
    Label10 = fixedLabel("Label10", this);
    Label11 = fixedLabel("Label11", this);
    const QList<QPair<QString, QLabel *>> totals = {{QStringLiteral("Saldo iniz.:"), Label8},
                                                    {QStringLiteral("Prog. dare:"), Label9},
                                                    {QStringLiteral("Prog. avere:"), Label10},
                                                    {QStringLiteral("Saldo finale:"), Label11}};
    // Lays the totals out two per row. For i = 0..3 the rows are 0,0,1,1 and the caption columns
    // 3,5,3,5, with each value in the column after its caption. The stretch on column 2 pushes
    // them to the right.
    for (int i = 0; i < totals.size(); ++i) {
        top->addWidget(new QLabel(totals.at(i).first, this), i / 2, 3 + (i % 2) * 2);
        top->addWidget(totals.at(i).second, i / 2, 4 + (i % 2) * 2);
    }
    top->setColumnStretch(2, 1);

    XPLV1 = Forms::Named(new QTreeWidget(this), "XPLV1");
    XPLV1->setFont(fixedFont());
    XPLV1->setRootIsDecorated(false);
    XPLV1->setUniformRowHeights(true);
    XPLV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    XPLV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    XPLV1->header()->setStretchLastSection(false);
    List1 = Forms::Named(new QListWidget(this), "List1");
    List1->setFont(fixedFont());
    List1->setMaximumHeight(130);
    Label12 = Forms::Named(new QLabel(this), "Label12");
    // Stays hidden until a listing comes back cut short (see Text1_LostFocus).
    Label12->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(XPLV1, 1);
    layout->addWidget(Label12);
    layout->addWidget(List1);

    // With this context, Escape closes the card while the focus is on any of its child widgets,
    // not only on the window itself.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // text2 exists only in the first role, so the look-up aids and the leave handler are installed
    // only there.
    if (text2) {
        InstallAccountTypeAhead(m_session, text2);
        InstallSearchField(m_session, text2, SearchPopupKind::PostableEntries);
        Forms::OnLeave(text2, [this] { text2_LostFocus(); });
    }
    Forms::OnEnter(Text1, [this] { Text1_GotFocus(); });
    Forms::OnLeave(Text1, [this] { Text1_LostFocus(); });
    connect(XPLV1, &QTreeWidget::currentItemChanged, this, &visched::XPLV1_ItemSelected);
    // Only the first card opens a second one; double-clicks in the second card's registration list
    // do nothing.
    if (m_role == Role::First)
        connect(List1, &QListWidget::itemDoubleClicked, this, &visched::List1_DblClick);
}

void visched::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    SetUpLedgerColumns();
    Forms::MapNumpadDecimalToComma(*this);
    // The second card has no account field to leave, so it shows its account at once.
    if (m_role == Role::Second)
        loadHandedOverAccount();
}

// Each width is characters × the advance of '0' in the tree's font, plus 12 pixels. For example,
// the description column is 37 digit widths + 12, and the amount columns use the advance of
// WidestTotalText + 12. The tree's minimum width is the sum of the columns plus 24, so it is never
// narrower than all of its columns. Header alignment follows the number flag.
void visched::SetUpLedgerColumns()
{
    QStringList titles;
    for (const Column &column : Columns)
        titles.append(QString::fromLatin1(column.title));
    XPLV1->setColumnCount(int(titles.size()));
    XPLV1->setHeaderLabels(titles);
    const QFontMetrics metrics(XPLV1->font());
    int total = 0;
    for (int c = 0; c < int(std::size(Columns)); ++c) {
        const int characters = Columns[c].characters;
        const int width = (characters == AmountColumn
                               ? metrics.horizontalAdvance(WidestTotalText())
                               : characters * metrics.horizontalAdvance(QLatin1Char('0')))
            + 12;
        XPLV1->setColumnWidth(c, width);
        total += width;
        XPLV1->headerItem()->setTextAlignment(
            c, (Columns[c].number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    XPLV1->setMinimumSize(total + 24, 260);
}

// Everything is cleared before the read. When the code in the session no longer reads, the code,
// the description and the totals all end up empty, so a later date listing shows nothing. The date
// template is shown in either case.
void visched::loadHandedOverAccount()
{
    clearLists();
    const std::optional<ChartEntry> entry =
        ReadAccount(m_session, m_session.ledgerCardAccountCode, HandedOverAccountReadPosition);
    m_cardAccountCode = entry ? entry->code : QString();
    Label2->setText(entry ? entry->record.description : QString());
    if (entry) {
        showTotals(CardTotalsTexts(entry->record));
        TellCardTotalsOverflow(entry->record);
    } else {
        clearTotals();
    }
    Forms::ShowDateTemplate(Text1, m_session);
}

// PlaceWindow runs only on the first show; later shows leave the window's position alone.
void visched::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        Forms::PlaceWindow(*this);
    }
}

void visched::closeEvent(QCloseEvent *event)
{
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

// The texts come in the order opening balance, debit, credit, balance. QStringList::value returns
// an empty string past the end, so an empty list blanks all four labels, and clearTotals relies on
// that.
void visched::showTotals(const QStringList &texts)
{
    Label8->setText(texts.value(0));
    Label9->setText(texts.value(1));
    Label10->setText(texts.value(2));
    Label11->setText(texts.value(3));
}

void visched::clearTotals()
{
    showTotals({});
}

void visched::clearLists()
{
    XPLV1->clear();
    List1->clear();
    Label12->hide();
}

// Everything shown for the previous account is cleared before the look-up, so an empty or failed
// look-up never leaves another account's totals or rows on screen. An empty field stops there with
// no account. An unknown account beeps and takes the focus back to the field.
void visched::text2_LostFocus()
{
    Forms::ClearSearchHint();
    clearTotals();
    clearLists();
    m_cardAccountCode.clear();
    if (text2->text().isEmpty())
        return;
    const std::optional<ChartEntry> entry = FindCardAccount(m_session, text2->text());
    if (!entry) {
        Ui::dialogs().beep();
        refocus(text2);
        return;
    }
    m_cardAccountCode = entry->code;
    showTotals(CardTotalsTexts(entry->record));
    TellCardTotalsOverflow(entry->record);
}

// Entering the date clears the rows, so no listing stands beside a date being edited. The second
// card does not re-show the template here, because loadHandedOverAccount shows it at load.
void visched::Text1_GotFocus()
{
    if (m_role == Role::First)
        Forms::ShowDateTemplate(Text1, m_session);
    XPLV1->clear();
    Label12->hide();
}

void visched::Text1_LostFocus()
{
    QString date = Forms::DateFieldText(Text1);
    // A template left untouched means the first day of the working year, so leaving the field
    // without typing lists the whole year.
    if (Forms::IsUntouchedDate(date, m_session))
        date = m_session.yearFirstDay;
    // A date outside the working year empties the field and takes the focus back, and nothing is
    // listed.
    if (!ValidateDateInWorkingYear(date, m_session)) {
        Text1->clear();
        refocus(Text1);
        return;
    }
    Text1->setText(date);
    List1->clear();

    // Repaints are held off while all rows are added in one batch. They are turned back on at the
    // end whether or not an account was set.
    Ui::BusyCursor busy;
    XPLV1->setUpdatesEnabled(false);
    XPLV1->clear();
    Label12->hide();
    // With no account looked up, the tree stays empty.
    if (!m_cardAccountCode.isEmpty()) {
        const LedgerListing listing =
            ListLedgerRows(m_session, m_cardAccountCode, DateTextToYmd(date));
        QList<QTreeWidgetItem *> items;
        items.reserve(listing.rows.size());
        // Alignment is set per item, so every cell of a number column is right-aligned like its
        // header.
        for (const LedgerRow &row : listing.rows) {
            auto *item = new QTreeWidgetItem(row.cells);
            item->setData(0, LineKeyRole, row.lineKey);
            for (int c = 0; c < int(std::size(Columns)); ++c) {
                if (Columns[c].number)
                    item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            }
            items.append(item);
        }
        XPLV1->addTopLevelItems(items);
        // ListLedgerRows can cut the listing short. The note gives the number of rows shown (500
        // rows returned reads "i primi 500") and asks for a later start date to see the rest.
        if (listing.truncated) {
            Label12->setText(
                QStringLiteral("Sono elencati solo i primi %1 movimenti: per vedere i successivi "
                               "indicare una data iniziale più avanti.")
                    .arg(listing.rows.size()));
            Label12->show();
        }
    }
    XPLV1->setUpdatesEnabled(true);
}

// Runs on every change of the current item, including the one caused by clearing the tree; with no
// current item the list just stays empty. It is skipped while the window is closing.
void visched::XPLV1_ItemSelected()
{
    if (Forms::IsWindowClosing(this))
        return;
    List1->clear();
    const QTreeWidgetItem *item = XPLV1->currentItem();
    if (!item)
        return;
    // The key stored under LineKeyRole selects the registration whose lines are listed.
    List1->addItems(RegistrationLines(m_session, item->data(0, LineKeyRole).toString()));
}

// A line that yields no account code is ignored. A code that no longer reads beeps and closes any
// second card already open, so that card does not go on showing an older account.
void visched::List1_DblClick()
{
    if (Forms::IsWindowClosing(this))
        return;
    const QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const QString code = AccountCodeOfRegistrationLine(item->text());
    if (code.isEmpty())
        return;
    if (!ReadAccount(m_session, code)) {
        if (m_second)
            m_second->close();
        Ui::dialogs().beep();
        return;
    }
    // The code is handed over through the session before the second card is opened or reloaded,
    // because loadHandedOverAccount reads it from there.
    m_session.ledgerCardAccountCode = code;
    QWidget *second = m_second;
    // An installed opener is called on every double-click, and its widget replaces whatever
    // m_second held. Without an opener, one visched1 is made, deleted on close and reused while it
    // lives. m_second is a QPointer, so after that window is deleted it reads null and a new one
    // is made.
    if (const std::function<QWidget *()> &opener = secondCardOpener()) {
        second = opener();
    } else if (!second) {
        second = new visched1(m_session);
        second->setAttribute(Qt::WA_DeleteOnClose);
        second->show();
    }
    // A second window already shown loads the new account as a fresh one does.
    if (auto *card = qobject_cast<visched1 *>(second))
        card->reload();
    m_second = second;
}

visched1::visched1(Session &session, QWidget *parent) : visched(session, Role::Second, parent)
{
}

// A public entry to the protected load, so that List1_DblClick can refresh a second card it did
// not just create.
void visched1::reload()
{
    loadHandedOverAccount();
}

} // namespace Ledger
