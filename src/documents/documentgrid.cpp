/*
 * Builds and runs the nine-row VAT grid, each row holding account, taxable, VAT code and VAT
 * cells. Each row also keeps a RowVat state: where its VAT came from, the gross it was last split
 * from, the rate and code it was computed with, and what a revision loaded. The leave handlers,
 * gated by m_guard, check the account, compute the VAT through applyRate and emit totalChanged.
 * bringRowsInLine, run before a save, recomputes every row that has not stayed as loaded and
 * returns the rows whose shown rate differs from the table's. setRows and loadedRowVat work out
 * each loaded row's source from its amounts.
 */
#include "documents/documentgrid.h"

#include "accounts/chart.h"
#include "core/numbers.h"
#include "core/session.h"
#include "documents/documentposting.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/fieldwidth.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace Documents {
namespace {

// Background of read-only fields; unlocking restores the application palette's base colour, not
// the field's earlier one.
const QColor LockedGrey(224, 224, 224);

// The same fixed-pitch font sizes the cells and the width measurements in the constructor, so the
// fixed widths fit the text as drawn.
QFont cellFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(9);
    return font;
}

// The object name carries the row, e.g. "controp(3)" for row 3 of the account column.
QLineEdit *newCell(const char *name, int index, QWidget *parent)
{
    auto *cell = new QLineEdit(parent);
    cell->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
    cell->setFont(cellFont());
    return cell;
}

void makeAmountCell(QLineEdit *cell)
{
    Forms::MakeAmountField(cell, {});
}

// Text that AmountFieldAmount cannot read counts 0, so blank cells add nothing to rows() or the
// total.
double cellValue(const QLineEdit *cell)
{
    return Forms::AmountFieldAmount(cell).value_or(0);
}

} // namespace

// Read-only and grey always change together, so a grey VAT cell is exactly one that takes no
// typing.
void ShowLocked(QLineEdit *field, bool locked)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base,
                     locked ? LockedGrey : QApplication::palette().color(QPalette::Base));
    field->setPalette(palette);
    field->setReadOnly(locked);
}

// Captions fill layout row 0, so grid row i sits in layout row i + 1.
DocumentGrid::DocumentGrid(Session &session, const GridOptions &options, QWidget *parent)
    : QWidget(parent), m_session(session), m_options(options)
{
    setObjectName(QStringLiteral("DocumentGrid"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(1);
    layout->setHorizontalSpacing(6);
    const QStringList captions{QStringLiteral("Contropartita"), QStringLiteral("Imponibile"),
                               QStringLiteral("Codice iva"), QStringLiteral("Importo iva")};
    for (int c = 0; c < captions.size(); ++c)
        layout->addWidget(new QLabel(captions[c], this), 0, c);

    const QFontMetrics metrics(cellFont());
    // Wide enough for the largest amount sample plus a 12-pixel margin.
    const int amountWidth = metrics.horizontalAdvance(QStringLiteral("0.000.000.000.000,00")) + 12;
    for (int i = 0; i < GridRowCount; ++i) {
        QLineEdit *account = newCell("controp", i, this);
        Forms::LimitText(account, AccountLength);
        Forms::KeepLengthWhole(account);
        QLineEdit *taxable = newCell("imponibile", i, this);
        makeAmountCell(taxable);
        taxable->setFixedWidth(amountWidth);
        QLineEdit *code = newCell("codiva", i, this);
        Forms::LimitText(code, VatCodeLength);
        code->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("MMMMM")) + 12);
        QLineEdit *vat = newCell("importoiva", i, this);
        makeAmountCell(vat);
        vat->setFixedWidth(amountWidth);
        // Click focus only: together with the tab chain below, Tab never lands on a VAT cell.
        vat->setFocusPolicy(Qt::ClickFocus);

        controp.append(account);
        imponibile.append(taxable);
        codiva.append(code);
        importoiva.append(vat);
        layout->addWidget(account, i + 1, 0);
        layout->addWidget(taxable, i + 1, 1);
        layout->addWidget(code, i + 1, 2);
        layout->addWidget(vat, i + 1, 3);
        // Every VAT cell starts locked; only a double-click (importoiva_DblClick) unlocks it.
        lockVatCell(i);

        InstallSearchField(session, account, options.accountSearch);
        InstallAccountTypeAheadOfKind(session, account, options.typeAheadKind);
        Forms::OnLeave(account, [this, i] { controp_LostFocus(i); });
        Forms::OnLeave(taxable, [this, i] { imponibile_LostFocus(i); });
        // A typed taxable is computed afresh, by the extraction in force; a
        // VAT typed by hand still stands.
        connect(taxable, &QLineEdit::textEdited, this, [this, i] {
            // textEdited fires only on the user's typing, not on setText, so filling rows by code
            // leaves this state alone.
            RowVat &state = m_rowVat[i];
            // A hand-typed VAT survives a new taxable; any other source becomes Undecided, and the
            // gross is dropped so the next split starts from the newly typed amount.
            if (state.source != VatSource::Typed)
                state.source = VatSource::Undecided;
            state.gross.reset();
            state.registered.reset();
        });
        // Dropping the registered state makes the row follow the rate in force even if the same
        // code is typed back.
        connect(code, &QLineEdit::textEdited, this, [this, i] { m_rowVat[i].registered.reset(); });
        connect(vat, &QLineEdit::textEdited, this,
                [this, i] { m_rowVat[i].source = VatSource::Typed; });
        Forms::OnEnter(code, [code] { code->selectAll(); });
        Forms::OnLeave(code, [this, i] { codiva_LostFocus(i); });
        Forms::OnLeave(vat, [this, i] { importoiva_LostFocus(i); });
        // The grid's eventFilter catches double-clicks on this cell.
        vat->installEventFilter(this);
    }
    // Chain per row: account, taxable, code, then the next row's account; the last code is
    // lastTabStop().
    for (int i = 0; i < GridRowCount; ++i) {
        QWidget::setTabOrder(controp[i], imponibile[i]);
        QWidget::setTabOrder(imponibile[i], codiva[i]);
        if (i + 1 < GridRowCount)
            QWidget::setTabOrder(codiva[i], controp[i + 1]);
    }
}

// Rewrites the cell in its canonical amount format; unreadable text becomes the text for 0.
void DocumentGrid::commitAmount(QLineEdit *cell)
{
    cell->setText(AmountCellText(cellValue(cell)));
}

void DocumentGrid::lockVatCell(int i)
{
    ShowLocked(importoiva[i], true);
}

void DocumentGrid::recomputeTotal()
{
    emit totalChanged(total());
}

// The search hint is cleared before the guard check, so it goes even while handlers are off. Empty
// text is accepted; otherwise the text must name a chart entry whose kind is in accountKinds, so
// an empty kinds list refuses every non-empty text.
void DocumentGrid::controp_LostFocus(int i)
{
    Forms::ClearSearchHint();
    if (!handling())
        return;
    const QString text = controp[i]->text();
    if (text.isEmpty())
        return;
    const std::optional<ChartEntry> entry = FindAccountByDescription(m_session, text);
    const bool accepted = entry
        && std::any_of(m_options.accountKinds.begin(), m_options.accountKinds.end(),
                       [&](QLatin1StringView kind) { return entry->record.kind == kind; });
    if (!accepted) {
        Ui::dialogs().beep();
        m_guard.refocus(controp[i]);
    }
}

// Order matters: the committed value is what bringRowInLine reads, and the total follows the
// recomputed VAT.
void DocumentGrid::imponibile_LostFocus(int i)
{
    if (!handling())
        return;
    commitAmount(imponibile[i]);
    bringRowInLine(i);
    recomputeTotal();
    // A button being pressed keeps the focus: taken from it before the
    // release, it would lose the click.
    if (!qobject_cast<QAbstractButton *>(QApplication::focusWidget()))
        m_guard.refocus(codiva[i]);
}

// The record is looked up only for Computed, the one outcome that needs takesCode and the rate. An
// unknown or refused code returns before the total is recomputed.
void DocumentGrid::codiva_LostFocus(int i)
{
    if (!handling())
        return;
    const QString code = codiva[i]->text();
    const RowVatResult result = ComputeRowVat(m_session, code, cellValue(imponibile[i]));
    std::optional<VatCodeRecord> record;
    if (result.outcome == RowVatResult::Outcome::Computed)
        record = FindVatCode(m_session, code);
    switch (result.outcome) {
    case RowVatResult::Outcome::EmptyCode:
        applyRate(i, 0, sourceInForce());
        break;
    case RowVatResult::Outcome::UnknownCode:
        Ui::dialogs().beep();
        m_guard.refocus(codiva[i]);
        return;
    case RowVatResult::Outcome::ZeroRate:
        // A row still showing VAT at an older rate of the same, unchanged code is left as it is;
        // the save recomputes it and reports it.
        if (shownAtAnotherRate(i, 0))
            break;
        Ui::dialogs().message(result.description, QStringLiteral("CODICE IVA"),
                              Ui::Icon::Information);
        applyRate(i, 0, sourceInForce());
        break;
    case RowVatResult::Outcome::Computed:
        if (!takesCode(record)) {
            Ui::dialogs().beep();
            m_guard.refocus(codiva[i]);
            return;
        }
        if (shownAtAnotherRate(i, record->rate))
            break;
        applyRate(i, record->rate, sourceInForce());
        break;
    }
    recomputeTotal();
}

DocumentGrid::VatSource DocumentGrid::sourceInForce() const
{
    return m_vatExtraction ? VatSource::SplitFromGross : VatSource::FromTaxable;
}

// Rate and code are recorded even for a zero rate, and the registered state always goes, so the
// row no longer counts as loaded.
void DocumentGrid::applyRate(int i, double rate, VatSource source)
{
    RowVat &state = m_rowVat[i];
    state.rate = rate;
    state.code = codiva[i]->text();
    state.registered.reset();
    if (rate == 0) {
        // Nothing to compute: a VAT typed by hand goes, how the row was last
        // computed stays.
        if (state.source == VatSource::Typed)
            state.source = VatSource::Undecided;
        importoiva[i]->clear();
        return;
    }
    state.source = source;
    if (source == VatSource::FromTaxable) {
        importoiva[i]->setText(AmountCellText(RowVatAmount(cellValue(imponibile[i]), rate)));
        return;
    }
    // The remembered gross wins over the cell: after typing 122 and a split, the cell shows only
    // the net part, yet leaving the code again splits 122.
    const double gross = state.gross.value_or(cellValue(imponibile[i]));
    const VatSplit parts = ExtractVat(gross, rate);
    imponibile[i]->setText(AmountCellText(parts.taxable));
    importoiva[i]->setText(AmountCellText(parts.vat));
    state.gross = gross;
}

// Empty code gives 0, no VAT; an unknown code, or one takesCode refuses, gives none.
std::optional<double> DocumentGrid::codeRate(int i) const
{
    const QString code = codiva[i]->text();
    if (code.isEmpty())
        return 0.0;
    const std::optional<VatCodeRecord> record = FindVatCode(m_session, code);
    if (!takesCode(record))
        return std::nullopt;
    return record->rate;
}

// Refused only when the option is set and nonDeductiblePercent is at least 1; any code the table
// holds passes otherwise.
bool DocumentGrid::takesCode(const std::optional<VatCodeRecord> &record) const
{
    return record && !(m_options.refuseNonDeductibleCodes && record->nonDeductiblePercent >= 1);
}

// A refused code becomes rate 0, which clears the VAT without a beep, unlike leaving the code
// cell.
void DocumentGrid::recomputeRowVat(int i)
{
    // A code the row cannot take leaves it no VAT, as a zero rate does.
    applyRate(i, codeRate(i).value_or(0), sourceInForce());
    recomputeTotal();
}

// Early returns keep a row still as loaded and a hand-typed VAT; a refused code, or one shown at
// another rate, is left for the save. An Undecided row takes the extraction in force.
void DocumentGrid::bringRowInLine(int i)
{
    if (asRegistered(i))
        return;
    m_rowVat[i].registered.reset();
    const VatSource source = m_rowVat[i].source;
    if (source == VatSource::Typed)
        return;
    const std::optional<double> rate = codeRate(i);
    if (rate && !shownAtAnotherRate(i, *rate))
        applyRate(i, *rate, source == VatSource::Undecided ? sourceInForce() : source);
}

namespace {

// Codes match case-insensitively here; asRegistered compares them exactly.
bool sameCode(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// True only for a computed VAT, with a remembered rate different from rateInForce and the code
// text still matching the one it was computed with; a changed code means a fresh computation, not
// news.
bool DocumentGrid::shownAtAnotherRate(int i, double rateInForce) const
{
    const RowVat &state = m_rowVat[i];
    return state.computed() && state.rate && *state.rate != rateInForce
        && sameCode(state.code, codiva[i]->text());
}

namespace {

// Changes group by code, shown rate and rate in force; rows noted 4 then 1 under one group end up
// as {1, 4}.
void noteChange(QList<RateChange> &changes, const QString &code, double shownRate,
                double rateInForce, int row)
{
    for (RateChange &change : changes) {
        if (sameCode(change.code, code) && change.shownRate == shownRate
            && change.rateInForce == rateInForce) {
            change.rows.append(row);
            std::sort(change.rows.begin(), change.rows.end());
            return;
        }
    }
    changes.append({code, shownRate, rateInForce, {row}});
}

} // namespace

// Taxable is compared at currency precision, so tiny floating differences still count as
// unchanged.
bool DocumentGrid::asRegistered(int i) const
{
    const std::optional<Registered> &registered = m_rowVat[i].registered;
    return registered
        && Currency::fromDouble(cellValue(imponibile[i])) == Currency::fromDouble(registered->taxable)
        && codiva[i]->text() == registered->code;
}

// Scans every row, so one changed row of a code is enough to make it true.
bool DocumentGrid::codeChanged(const QString &code) const
{
    for (int j = 0; j < GridRowCount; ++j) {
        if (sameCode(codiva[j]->text(), code) && !asRegistered(j))
            return true;
    }
    return false;
}

// A refused code is left untouched. The change is noted before applyRate because state is a
// reference and applyRate overwrites state.rate.
void DocumentGrid::recomputeAtRateInForce(int i, QList<RateChange> &changes)
{
    const RowVat &state = m_rowVat[i];
    const std::optional<double> rate = codeRate(i);
    if (!rate)
        return;
    // A VAT the screen showed at another rate of the same code is news to the
    // user; one never computed since its taxable or code was typed is not.
    if (shownAtAnotherRate(i, *rate))
        noteChange(changes, codiva[i]->text(), *state.rate, *rate, i);
    applyRate(i, *rate, state.source == VatSource::Undecided ? sourceInForce() : state.source);
}

// Example: rows 0 and 2 load code X at registered rate r0 and the user edits row 0's taxable. The
// first pass recomputes row 0 at the table rate r1; the second finds row 2 still as loaded,
// codeChanged(X) true and r0 different from r1, so it recomputes row 2 too and notes it.
QList<RateChange> DocumentGrid::bringRowsInLine()
{
    QList<RateChange> changes;
    for (int i = 0; i < GridRowCount; ++i) {
        if (asRegistered(i))
            continue;
        m_rowVat[i].registered.reset();
        if (m_rowVat[i].source != VatSource::Typed)
            recomputeAtRateInForce(i, changes);
    }
    // A code's VAT is registered at one rate: rows left as registered follow
    // the rows of their code computed afresh.
    for (int i = 0; i < GridRowCount; ++i) {
        const RowVat &state = m_rowVat[i];
        if (!state.computed() || !asRegistered(i) || codiva[i]->text().isEmpty()
            || !codeChanged(codiva[i]->text()))
            continue;
        const std::optional<double> rate = codeRate(i);
        if (rate && state.rate != rate)
            recomputeAtRateInForce(i, changes);
    }
    recomputeTotal();
    return changes;
}

// Rows without a code or a remembered rate are skipped. A code counts while all its rows are as
// loaded, or through its computed rows; a later row's insert replaces an earlier one's.
QHash<QString, double> DocumentGrid::rates() const
{
    QHash<QString, double> rates;
    for (int i = 0; i < GridRowCount; ++i) {
        const QString code = codiva[i]->text();
        const RowVat &state = m_rowVat[i];
        if (code.isEmpty() || !state.rate)
            continue;
        if (!codeChanged(code) || state.computed())
            rates.insert(code, *state.rate);
    }
    return rates;
}

// Only unlocks; the state changes once the user types (textEdited) in the cell.
void DocumentGrid::importoiva_DblClick(int i)
{
    ShowLocked(importoiva[i], false);
}

// A locked cell runs nothing on leaving, so its shown VAT is never rewritten here.
void DocumentGrid::importoiva_LostFocus(int i)
{
    if (!handling() || importoiva[i]->isReadOnly())
        return;
    commitAmount(importoiva[i]);
    recomputeTotal();
}

// indexOf is -1 for any other watched object; the event is passed on, so the line edit still
// handles the double-click itself.
bool DocumentGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const int i = importoiva.indexOf(static_cast<QLineEdit *>(watched));
        if (i >= 0)
            importoiva_DblClick(i);
    }
    return QWidget::eventFilter(watched, event);
}

DocumentRows DocumentGrid::rows() const
{
    DocumentRows rows;
    for (int i = 0; i < GridRowCount; ++i)
        rows[i] = {controp[i]->text(), cellValue(imponibile[i]), codiva[i]->text(),
                   cellValue(importoiva[i])};
    return rows;
}

// setText fires no textEdited, so each row's state is set here directly; rates are looked up by
// the exact code text.
void DocumentGrid::setRows(const DocumentRows &rows, const QHash<QString, double> &rates)
{
    for (int i = 0; i < GridRowCount; ++i) {
        controp[i]->setText(rows[i].account);
        imponibile[i]->setText(AmountCellText(rows[i].taxable));
        codiva[i]->setText(rows[i].vatCode);
        importoiva[i]->setText(AmountCellText(rows[i].vat));
        const auto registered = rates.constFind(rows[i].vatCode);
        m_rowVat[i] = loadedRowVat(rows[i], registered == rates.cend()
                                                ? std::nullopt
                                                : std::optional<double>(*registered));
        // A VAT that stands as registered shows so, as one typed does.
        ShowLocked(importoiva[i], m_rowVat[i].source != VatSource::Typed);
    }
}

// Infers a loaded row's source from its amounts, trying the split first (only with extraction on),
// then the computation from the taxable, else Typed.
DocumentGrid::RowVat DocumentGrid::loadedRowVat(const DocumentRow &row,
                                                std::optional<double> registeredRate) const
{
    const auto same = [](double a, double b) {
        return Currency::fromDouble(a) == Currency::fromDouble(b);
    };
    RowVat state;
    state.registered = Registered{row.taxable, row.vatCode};
    state.code = row.vatCode;
    // A row shown as registered is split already: its gross is the sum.
    if (!row.vatCode.isEmpty())
        state.gross =
            (Currency::fromDouble(row.taxable) + Currency::fromDouble(row.vat)).toDouble();
    const std::optional<VatCodeRecord> code = FindVatCode(m_session, row.vatCode);
    // Whether the VAT was computed is judged by the rate it was registered
    // with: the table's may have changed since.
    const double rate = registeredRate.value_or(code ? code->rate : 0);
    state.rate = rate;
    // No code, or a known code at rate 0: a non-zero VAT stands as typed, while a zero one stays
    // Undecided.
    if (row.vatCode.isEmpty() || (code && rate == 0)) {
        if (!same(row.vat, 0))
            state.source = VatSource::Typed;
        return state;
    }
    if (!takesCode(code)) {
        state.source = VatSource::Typed;
        return state;
    }
    // The gross is set here, since this branch runs only for a non-empty code.
    const VatSplit split = ExtractVat(*state.gross, rate);
    if (m_vatExtraction && same(split.taxable, row.taxable) && same(split.vat, row.vat))
        state.source = VatSource::SplitFromGross;
    else if (same(RowVatAmount(row.taxable, rate), row.vat))
        state.source = VatSource::FromTaxable;
    else
        state.source = VatSource::Typed;
    return state;
}

// Only the texts change; nothing is computed and no total is emitted.
void DocumentGrid::setAccountAndVatCode(int row, const QString &account, const QString &vatCode)
{
    controp[row]->setText(account);
    codiva[row]->setText(vatCode);
}

// Resets each row's state and relocks its VAT cell; no totalChanged is emitted.
void DocumentGrid::clear()
{
    for (int i = 0; i < GridRowCount; ++i) {
        controp[i]->clear();
        imponibile[i]->clear();
        codiva[i]->clear();
        importoiva[i]->clear();
        m_rowVat[i] = {};
        lockVatCell(i);
    }
}

// An out-of-range row or an unhandled field gives nullptr.
QLineEdit *DocumentGrid::cell(DocumentField field, int row) const
{
    if (row < 0 || row >= GridRowCount)
        return nullptr;
    switch (field) {
    case DocumentField::Account: return controp[row];
    case DocumentField::Taxable: return imponibile[row];
    case DocumentField::VatCode: return codiva[row];
    case DocumentField::Vat: return importoiva[row];
    default: return nullptr;
    }
}

} // namespace Documents
