#pragma once

#include "accounts/searchpopup.h"
#include "documents/documentchecks.h"
#include "forms/entryformguard.h"

#include <QLatin1StringView>
#include <QHash>
#include <QList>
#include <QLineEdit>
#include <QWidget>

#include <array>
#include <optional>

class QGridLayout;
class QLineEdit;
class Session;

// The nine-row grid of every VAT entry and revision window: counter-account,
// taxable amount, VAT code and VAT per row, under the captions "Contropartita",
// "Imponibile", "Codice iva" and "Importo iva".
//
// Behaviour of the cells:
//  - counter-account `controp(i)`: F5 opens the options' search pop-up, the
//    kind-and-name type-ahead completes while typing (when the settings ask
//    for it); leaving it checks that the text names a chart entry of one of
//    the accepted kinds (a beep and the focus back otherwise);
//  - taxable `imponibile(i)`: leaving it commits its value, brings the row's
//    VAT in line with it (bringRowsInLine), recomputes the total and sends
//    the focus to the row's VAT code, wherever it was going, unless a button
//    was pressed: that button keeps the focus, so its click goes through;
//  - VAT code `codiva(i)`: leaving it computes the row's VAT (ComputeRowVat),
//    but for a VAT shown at a rate the code, left as it was, no longer has
//    (see bringRowsInLine):
//    an unknown code beeps and keeps the focus, a zero rate shows the code's
//    description in a box titled "CODICE IVA" and empties the VAT;
//    with VAT extraction on (setVatExtraction) a code with a rate splits the
//    row's gross amount into taxable and VAT (ExtractVat); the gross is the
//    amount last typed in the taxable cell, so leaving the code again splits
//    the same gross, never the net amount the cell shows after a split;
//  - VAT `importoiva(i)`: locked on a grey background and skipped by Tab until
//    double-clicked; then a VAT typed there stands until the row's code is
//    left again.
// A row's VAT thus always follows its taxable and code, but for a VAT typed
// by hand (or registered so: a revision shows a row whose VAT is not what its
// taxable at the rate registered with it gives as typed, its cell unlocked).
// Each row remembers the rate its VAT was computed with. A row a revision
// shows as registered keeps its VAT and that rate until its taxable or code
// is changed (or its code left, which computes it afresh); then it follows
// the rate in force. The total is
// recomputed (DocumentTotal) whenever a cell changes an amount and announced
// through totalChanged; the grid never shows it itself.
namespace Documents {

struct GridOptions {
    SearchPopupKind accountSearch = SearchPopupKind::Subaccounts;  // F5 on controp
    QString typeAheadKind = QStringLiteral("s");                   // kind letter of the type-ahead
    QList<QLatin1StringView> accountKinds;                          // kinds accepted on leaving
    bool refuseNonDeductibleCodes = false;                          // the sales windows refuse them
};

class DocumentGrid : public QWidget {
    Q_OBJECT

public:
    DocumentGrid(Session &session, const GridOptions &options, QWidget *parent = nullptr);

    QList<QLineEdit *> controp;     // controp(0..8)
    QList<QLineEdit *> imponibile;  // imponibile(0..8)
    QList<QLineEdit *> codiva;      // codiva(0..8)
    QList<QLineEdit *> importoiva;  // importoiva(0..8)

    // The rows as the cells hold them (a cell that is no number counts 0).
    DocumentRows rows() const;
    // The rate each code's VAT stands on, by the code as the rows hold it
    // (see VatDocument::rates): the rate registered with a code whose rows a
    // revision left all as they were, else the rate its computed rows were
    // shown with; none for a code whose VAT was only typed.
    QHash<QString, double> rates() const;
    // Shows registered rows; `rates` are the rates registered with their
    // codes (a code not there is judged by the table's rate now).
    void setRows(const DocumentRows &rows, const QHash<QString, double> &rates = {});
    // Fills one row's account and VAT code (the remembered defaults).
    void setAccountAndVatCode(int row, const QString &account, const QString &vatCode);
    // Every cell emptied and every VAT cell locked again.
    void clear();
    // "Scorporo Iva": the taxable cells take gross amounts, split when the
    // row's VAT code is left.
    void setVatExtraction(bool on) { m_vatExtraction = on; }
    bool vatExtraction() const { return m_vatExtraction; }
    // The row's VAT from its code again, as leaving the code does, but without
    // a beep or a box: a code that gives no VAT leaves the VAT at 0.
    void recomputeRowVat(int row);
    // Every row's VAT as its taxable and code give it, computed as it last was
    // (from the taxable, or split from the gross), and the total: what every
    // save does first, however it starts. A VAT typed by hand stands, and so
    // does the VAT of a code the row cannot take (its cell and the save refuse
    // it), and a row a revision left as registered. Rows shown with a rate
    // the table no longer gives their code are recomputed at the rate in
    // force and come back, for the save to stop and say so; so are rows left
    // as registered at another rate beside rows of their code computed
    // afresh, since a code's VAT is registered at one rate.
    QList<RateChange> bringRowsInLine();
    double total() const { return DocumentTotal(rows()); }
    // The cell a refusal names.
    QLineEdit *cell(DocumentField field, int row) const;
    // Last widget of the grid in tab order, for the window's own chain.
    QWidget *lastTabStop() const { return codiva.last(); }
    // Stops the handlers: the window is closing or being filled by code.
    void setHandlersEnabled(bool enabled) { m_guard.setEnabled(enabled); }
    // How many times a cell asked for the focus back (see EntryFormGuard).
    int refocusRequests() const { return m_guard.refocusRequests(); }

signals:
    void totalChanged(double total);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void controp_LostFocus(int i);
    void imponibile_LostFocus(int i);
    void codiva_LostFocus(int i);
    void importoiva_DblClick(int i);
    void importoiva_LostFocus(int i);

    // Where a row's VAT comes from.
    enum class VatSource {
        // Not decided since the taxable was typed: the extraction in force
        // decides when the VAT is next brought in line.
        Undecided,
        // Computed from the taxable at the code's rate.
        FromTaxable,
        // Split from the gross (the extraction).
        SplitFromGross,
        // Typed by hand into the unlocked cell, or registered so: it stands
        // until the row's code is left again.
        Typed,
    };
    // A row as a revision loaded it.
    struct Registered {
        double taxable = 0;
        QString code;
    };
    struct RowVat {
        VatSource source = VatSource::Undecided;
        // The gross the row was last split from; none while the taxable cell
        // holds an amount typed since.
        std::optional<double> gross;
        // The rate the row's VAT was computed (or registered) with, and the
        // code as the row held it then; none before it was.
        std::optional<double> rate;
        QString code;
        // Loaded by a revision and neither typed over nor computed since.
        std::optional<Registered> registered;

        // Whether the VAT shown was computed from the row (not typed).
        bool computed() const
        {
            return source == VatSource::FromTaxable || source == VatSource::SplitFromGross;
        }
    };

    void commitAmount(QLineEdit *cell);
    // The rate the row's code gives it (0 for none: no code, or a zero
    // rate); none when the row cannot take the code.
    std::optional<double> codeRate(int i) const;
    // Whether a row takes `record`'s code: one the table holds, and not a
    // wholly non-deductible one where the window refuses those.
    bool takesCode(const std::optional<VatCodeRecord> &record) const;
    // How a row's VAT is computed afresh: by the extraction in force.
    VatSource sourceInForce() const;
    // The row's VAT at `rate`, computed as `source` says (FromTaxable or
    // SplitFromGross); a zero rate empties it.
    void applyRate(int i, double rate, VatSource source);
    void bringRowInLine(int i);
    // Whether row i shows a VAT computed at a rate its code, unchanged, no
    // longer has. Leaving its cells then changes nothing: a row registered
    // so stays as registered, any other is recomputed at the save, which
    // says so.
    bool shownAtAnotherRate(int i, double rateInForce) const;
    // Whether row i still holds the taxable and code a revision loaded.
    bool asRegistered(int i) const;
    // Whether a row of code `code` is no longer as registered.
    bool codeChanged(const QString &code) const;
    // Row i's VAT computed afresh at the rate in force; a rate other than the
    // one it was shown with goes into `changes`.
    void recomputeAtRateInForce(int i, QList<RateChange> &changes);
    // A loaded row's VAT that is not what its taxable gives at the rate
    // registered with it (the table's now when none was) stands as
    // registered.
    RowVat loadedRowVat(const DocumentRow &row, std::optional<double> registeredRate) const;
    void lockVatCell(int i);
    void recomputeTotal();
    bool handling() const { return m_guard.focusStaysInWindow(); }

    Session &m_session;
    GridOptions m_options;
    Forms::EntryFormGuard m_guard{this};
    bool m_vatExtraction = false;
    std::array<RowVat, GridRowCount> m_rowVat;
};

// The grey of the locked fields (the total, a locked VAT cell).
void ShowLocked(QLineEdit *field, bool locked);

} // namespace Documents
