/*
 * Shows a generic entry as header fields over twenty visible rows that page through the hundred
 * used rows of m_grid, with Spin1 choosing one of five pages. Leave handlers check each cell and
 * copy it into the grid row it shows. While m_showingPage is set, they do nothing, so code can
 * rewrite cells or move the focus safely. Saving first commits the visible rows through those same
 * handlers, then hands entry() to the caller's save function. Entry mode adds the document date's
 * enter handler and description completion, while Revision starts rows with a blank text.
 */
#include "journal/genericentryform.h"

#include "accounts/chart.h"
#include "accounts/searchpopup.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "forms/entryformguard.h"
#include "forms/fieldrules.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Journal {
namespace {

constexpr int AccountTextLength = 30;
constexpr int DocumentNumberLength = 6;
constexpr int DateTextLength = 10;
// The main description is the registration's, as in every entry window; the
// row's own text follows it in the journal line.
constexpr int DescriptionLength = 25;
constexpr int ExtraDescriptionLength = 24;

QFont fieldFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(9);
    return font;
}

QLineEdit *newField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFont(fieldFont());
    return field;
}

QLabel *newLabel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// Builds object names such as "conto(3)" from a name and an index.
QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

// In Revision the rows start with " " as account text, which IsPresentRow still treats as no
// account.
GenericEntryForm::GenericEntryForm(Session &session, Mode mode, QWidget *parent)
    : QWidget(parent), m_session(session), m_mode(mode),
      m_grid(EmptyEntryGrid(mode == Mode::Revision ? QStringLiteral(" ") : QString()))
{
    setObjectName(QStringLiteral("GenericEntryForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildHeader();
    buildGrid();
    connectHandlers();
    showPage();
}

void GenericEntryForm::buildHeader()
{
    auto *header = new QGridLayout;
    Label1 = newLabel(QStringLiteral("Label1"), QStringLiteral("Data registrazione:"), this);
    Text1 = newField(QStringLiteral("Text1"), this);
    // Text1 is always a date field. Here text3 becomes one only in Revision; otherwise its leave
    // handler, showEntry or showDocumentDate make it one.
    Forms::MakeDateField(Text1);
    Label2 = newLabel(QStringLiteral("Label2"), QStringLiteral("N. doc.:"), this);
    text2 = newField(QStringLiteral("text2"), this);
    Forms::MakeDigitsField(text2, DocumentNumberLength);
    Label3 = newLabel(QStringLiteral("Label3"), QStringLiteral("Data doc.:"), this);
    text3 = newField(QStringLiteral("text3"), this);
    Forms::LimitText(text3, DateTextLength);
    if (m_mode == Mode::Revision)
        Forms::MakeDateField(text3);
    Label4 = newLabel(QStringLiteral("Label4"), QStringLiteral("Descrizione  movimento:"), this);
    text4 = newField(QStringLiteral("text4"), this);
    Forms::LimitText(text4, DescriptionLength);

    const int dateWidth = QFontMetrics(fieldFont()).horizontalAdvance(QStringLiteral("00/00/00000")) + 12;
    Text1->setFixedWidth(dateWidth);
    text3->setFixedWidth(dateWidth);
    text2->setFixedWidth(QFontMetrics(fieldFont()).horizontalAdvance(QStringLiteral("0000000")) + 12);

    header->addWidget(Label1, 0, 0);
    header->addWidget(Text1, 0, 1);
    header->addWidget(Label2, 0, 2, Qt::AlignRight);
    header->addWidget(text2, 0, 3);
    header->addWidget(Label3, 0, 4, Qt::AlignRight);
    header->addWidget(text3, 0, 5);
    header->setColumnStretch(6, 1);
    header->addWidget(Label4, 1, 0);
    header->addWidget(text4, 1, 1, 1, 6);
    static_cast<QVBoxLayout *>(layout())->addLayout(header);
}

void GenericEntryForm::buildGrid()
{
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(2);
    const QString accountCaption = m_mode == Mode::Entry ? QStringLiteral("Sottoconto")
                                                          : QStringLiteral("Conto");
    grid->addWidget(newLabel(QStringLiteral("Label5"), accountCaption, this), 0, 1);
    grid->addWidget(newLabel(QStringLiteral("Label6"), QStringLiteral("Descr.aggiunt."), this), 0, 2);
    grid->addWidget(newLabel(QStringLiteral("Label7"), QStringLiteral("Dare"), this), 0, 3);
    grid->addWidget(newLabel(QStringLiteral("Label8"), QStringLiteral("Avere"), this), 0, 4);

    const QFontMetrics metrics(fieldFont());
    for (int r = 0; r < EntryGridPageRows; ++r) {
        // The row number stays blank until showPage writes the row's number across all pages.
        auto *number = newLabel(indexed("LabelX", r + 1), QString(), this);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("0000")));
        LabelX.append(number);
        QLineEdit *account = newField(indexed("conto", r), this);
        Forms::LimitText(account, AccountTextLength);
        account->setMinimumWidth(metrics.horizontalAdvance(QString(AccountTextLength, u'M')) + 8);
        QLineEdit *extra = newField(indexed("agg", r), this);
        Forms::LimitText(extra, ExtraDescriptionLength);
        extra->setMinimumWidth(metrics.horizontalAdvance(QString(24, u'M')));
        QLineEdit *debit = newField(indexed("dare", r), this);
        QLineEdit *credit = newField(indexed("avere", r), this);
        for (QLineEdit *amount : {debit, credit}) {
            MakeAmountCell(amount);
            amount->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("0.000.000.000.000,00")) + 12);
        }
        conto.append(account);
        agg.append(extra);
        dare.append(debit);
        avere.append(credit);
        grid->addWidget(number, r + 1, 0);
        grid->addWidget(account, r + 1, 1);
        grid->addWidget(extra, r + 1, 2);
        grid->addWidget(debit, r + 1, 3);
        grid->addWidget(credit, r + 1, 4);
    }

    Spin1 = new QSpinBox(this);
    Spin1->setObjectName(QStringLiteral("Spin1"));
    // Pages 0 to 4, twenty rows each, cover grid rows 0 to 99, so element 100 is never shown.
    Spin1->setRange(0, EntryGridLastPage);
    Spin1->setToolTip(QStringLiteral("Pagina precedente/seguente"));
    grid->addWidget(Spin1, 1, 5, Qt::AlignTop);
    static_cast<QVBoxLayout *>(layout())->addLayout(grid);
}

void GenericEntryForm::connectHandlers()
{
    m_guard.onLeave(Text1, this, &GenericEntryForm::Text1_LostFocus);
    if (m_mode == Mode::Entry) {
        m_guard.onEnter(text3, this, &GenericEntryForm::text3_GotFocus);
        InstallDescriptionTypeAhead(m_session, text4);
    }
    m_guard.onLeave(text3, this, &GenericEntryForm::text3_LostFocus);
    text2->installEventFilter(this);

    for (int r = 0; r < EntryGridPageRows; ++r) {
        InstallAccountTypeAhead(m_session, conto[r]);
        InstallSearchField(m_session, conto[r], SearchPopupKind::PostableEntries);
        // Each handler captures the visible row index r, not a grid index, so it acts on whichever
        // page is shown when it runs.
        m_guard.onLeave(conto[r], [this, r] { conto_LostFocus(r); });
        m_guard.onLeave(agg[r], [this, r] { agg_LostFocus(r); });
        m_guard.onEnter(dare[r], [this, r] { dare_GotFocus(r); });
        m_guard.onLeave(dare[r], [this, r] { dare_LostFocus(r); });
        m_guard.onEnter(avere[r], [this, r] { avere_GotFocus(r); });
        m_guard.onLeave(avere[r], [this, r] { avere_LostFocus(r); });
        // Key presses of the amount cells and text2 reach eventFilter, which routes them to the F6
        // and digit handlers.
        dare[r]->installEventFilter(this);
        avere[r]->installEventFilter(this);
    }
    connect(Spin1, &QSpinBox::valueChanged, this, &GenericEntryForm::Spin1_Change);
}

QString GenericEntryForm::emptyDateText() const
{
    // This is what a date field holds when nothing was typed: the session's template in Entry mode
    // and the empty mask in Revision.
    return m_mode == Mode::Entry ? m_session.dateFieldTemplate : QString::fromLatin1(EmptyDateMask);
}

void GenericEntryForm::refocus(QWidget *field)
{
    // The focus is still moving: it is taken back once the move is over, and
    // only if the page is still the one the field was checked on.
    const int page = m_page;
    // Example: if Spin1 moves from page 1 to page 2 before the focus move ends, the check fails
    // and the focus is not pulled back to a cell that now shows another row.
    m_guard.refocus(field, [this, page] { return m_page == page; });
}

void GenericEntryForm::Text1_LostFocus()
{
    QString date = Forms::DateFieldText(Text1);
    if (date == emptyDateText()) {
        // A registration date left empty becomes today's date.
        date = m_session.today;
        Text1->setText(date);
    }
    QString checked = date;
    // ValidateDate takes the text by reference, so a copy is checked and the field keeps what was
    // typed.
    if (!ValidateDate(checked)) {
        refocus(Text1);
        return;
    }
    WarnIfJournalPrinted(m_session, date);
    // Only the last four characters are compared: "15/03/2023" in working year "2024" shows the
    // message, but the date is kept.
    if (date.right(4) != m_session.workingYear) {
        Ui::dialogs().message(QStringLiteral("L'anno inserito non corrisponde all'anno di lavoro"),
                              QString(), Ui::Icon::Information);
    }
}

void GenericEntryForm::text3_GotFocus()
{
    Forms::EnterDateField(text3, m_session);
}

void GenericEntryForm::text3_LostFocus()
{
    const QString date = Forms::DateFieldText(text3);
    // A document date left empty, or in either empty form, takes the registration date, so Text1
    // "15/03/2024" makes text3 "15/03/2024" before it is checked.
    if (date == emptyDateText() || date.isEmpty() || date == QLatin1String(EmptyDateMask)) {
        Forms::MakeDateField(text3);
        text3->setText(Forms::DateFieldText(Text1));
    }
    QString checked = Forms::DateFieldText(text3);
    if (!ValidateDate(checked))
        refocus(text3);
}

bool GenericEntryForm::text2_KeyPress(const QKeyEvent *event)
{
    // The result decides whether the key is stopped before text2 sees it.
    return Forms::RefuseNonDigitKey(event);
}

bool GenericEntryForm::conto_LostFocus(int r)
{
    Forms::ClearSearchHint();
    // While a page is being shown the cell holds text written by code, so nothing is stored or
    // checked.
    if (m_showingPage)
        return true;
    const QString text = conto[r]->text();
    // An empty or single-blank text is stored as it is and means this row has no account.
    if (text.isEmpty() || text == QLatin1String(" ")) {
        row(r).accountText = text;
        return true;
    }
    const std::optional<ChartEntry> entry = FindAccountByDescription(m_session, text);
    // The description must name an existing account of a postable kind. Otherwise the false result
    // stops commitShownRows and, with it, the save.
    if (!entry || !IsPostableKind(entry->record.kind)) {
        Ui::dialogs().beep();
        refocus(conto[r]);
        return false;
    }
    row(r).accountText = text;
    return true;
}

void GenericEntryForm::agg_LostFocus(int r)
{
    // The extra description is stored without any check.
    if (!m_showingPage)
        row(r).extraDescription = agg[r]->text();
}

void GenericEntryForm::dare_GotFocus(int r)
{
    Forms::ShowHint(QStringLiteral("F6 inserisce importo precedente 'avere'"));
}

void GenericEntryForm::avere_GotFocus(int r)
{
    Forms::ShowHint(QStringLiteral("F6 inserisce importo precedente 'dare'"));
}

bool GenericEntryForm::dare_LostFocus(int r)
{
    return commitAmount(r, true);
}

bool GenericEntryForm::avere_LostFocus(int r)
{
    return commitAmount(r, false);
}

bool GenericEntryForm::commitAmount(int r, bool debit)
{
    Forms::ShowHint(QString());
    if (m_showingPage)
        return true;
    QLineEdit *cell = debit ? dare[r] : avere[r];
    // An empty cell gives 0, and text that is no number gives nullopt.
    const std::optional<double> value = AmountCellValue(cell->text());
    if (!value) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("L'importo inserito non è valido"),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        refocus(cell);
        return false;
    }
    (debit ? row(r).debit : row(r).credit) = *value;
    // The cell is rewritten in its standard form, which is blank for 0.
    cell->setText(AmountCellText(*value));
    return true;
}

// F6 copies the row above's opposite amount, on the same page only.
bool GenericEntryForm::amount_KeyDown(int r, bool debit, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_F6)
        return false;
    // The first visible row has no row above it on the page, so F6 does nothing there. An empty or
    // invalid opposite amount counts as 0 and leaves the cell unchanged; for example, F6 in
    // dare[4] copies avere[3] only when it is not 0. F6 is always consumed.
    if (r > 0) {
        const QLineEdit *opposite = debit ? avere[r - 1] : dare[r - 1];
        const double value = AmountCellValue(opposite->text()).value_or(0);
        if (value != 0)
            (debit ? dare[r] : avere[r])->setText(AmountCellText(value));
    }
    return true;
}

bool GenericEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (watched == text2)
        return text2_KeyPress(key);
    for (int r = 0; r < EntryGridPageRows; ++r) {
        if (watched == dare[r])
            return amount_KeyDown(r, true, key);
        if (watched == avere[r])
            return amount_KeyDown(r, false, key);
    }
    return QWidget::eventFilter(watched, event);
}

void GenericEntryForm::Spin1_Change(int page)
{
    // What the rows show belongs to the page it was typed on.
    for (int r = 0; r < EntryGridPageRows; ++r) {
        // m_page still holds the old page here, so the visible values are stored into its rows.
        // The results are ignored, and any refocus they request is dropped once the page changes.
        conto_LostFocus(r);
        agg_LostFocus(r);
        dare_LostFocus(r);
        avere_LostFocus(r);
    }
    m_page = page;
    m_showingPage = true;
    // The focus moves with m_showingPage set, so a leave handler run by this move stores nothing.
    conto[0]->setFocus(Qt::OtherFocusReason);
    m_showingPage = false;
    showPage();
}

void GenericEntryForm::showPage()
{
    m_showingPage = true;
    for (int r = 0; r < EntryGridPageRows; ++r) {
        const EntryGridRow &shown = row(r);
        // Rows are numbered across pages, so row 0 of page 2 shows 41.
        LabelX[r]->setText(FormatNumber(m_page * EntryGridPageRows + r + 1, QStringLiteral("###")));
        conto[r]->setText(shown.accountText);
        agg[r]->setText(shown.extraDescription);
        dare[r]->setText(AmountCellText(shown.debit));
        avere[r]->setText(AmountCellText(shown.credit));
    }
    m_showingPage = false;
}

bool GenericEntryForm::commitShownRows()
{
    for (int r = 0; r < EntryGridPageRows; ++r) {
        // Stops at the first row whose account or amount is refused, leaving the rows after it
        // uncommitted.
        if (!conto_LostFocus(r))
            return false;
        agg_LostFocus(r);
        if (!dare_LostFocus(r) || !avere_LostFocus(r))
            return false;
    }
    return true;
}

GenericEntry GenericEntryForm::entry() const
{
    GenericEntry entry;
    entry.registrationDate = Forms::DateFieldText(Text1);
    entry.documentNumber = text2->text();
    entry.documentDate = Forms::DateFieldText(text3);
    entry.description = text4->text();
    // The rows come from m_grid, so the visible rows must be committed first, as saveShownEntry
    // does.
    entry.rows = m_grid;
    return entry;
}

void GenericEntryForm::showEntry(const GenericEntry &entry)
{
    Text1->setText(entry.registrationDate);
    text2->setText(entry.documentNumber);
    // An empty document date leaves text3 as it was, without making it a date field.
    if (!entry.documentDate.isEmpty())
        Forms::MakeDateField(text3);
    text3->setText(entry.documentDate);
    text4->setText(entry.description);
    m_grid = entry.rows;
    // The grid is brought to EntryGridSize rows whatever the stored entry held, so every page's
    // rows exist.
    m_grid.resize(EntryGridSize);
    m_page = 0;
    // Blocking Spin1's signal keeps Spin1_Change from committing the old cells into the newly
    // loaded grid.
    const QSignalBlocker blocker(Spin1);
    Spin1->setValue(0);
    showPage();
}

void GenericEntryForm::showDocumentDate(const QString &date)
{
    Forms::MakeDateField(text3);
    text3->setText(date);
}

SaveOutcome GenericEntryForm::saveShownEntry(SaveOutcome (*save)(Session &, GenericEntry &))
{
    if (!commitShownRows())
        return SaveOutcome::refusedWith(Refusal::alreadyTold());
    GenericEntry shown = entry();
    // save may change the entry it receives, and the document date it leaves is shown afterwards,
    // whether or not the save was refused.
    const SaveOutcome saved = save(m_session, shown);
    if (saved.refused())
        ShowRefusal(saved.refusal);
    showDocumentDate(shown.documentDate);
    return saved;
}

void GenericEntryForm::clearForNextEntry()
{
    // Text1 is not cleared, so the registration date carries over to the next entry; text3 loses
    // its mask until it is made a date field again.
    text2->clear();
    text3->setInputMask(QString());
    text3->clear();
    text4->clear();
    m_grid = EmptyEntryGrid();
    m_page = 0;
    {
        const QSignalBlocker blocker(Spin1);
        Spin1->setValue(0);
    }
    showPage();
    m_showingPage = true;
    // Text1 takes the focus with m_showingPage set, so the leave handler of the cell that had the
    // focus stores nothing into the blank grid.
    Text1->setFocus(Qt::OtherFocusReason);
    m_showingPage = false;
}

} // namespace Journal
