#pragma once

#include "forms/entryformguard.h"
#include "journal/posting.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QSpinBox;
class Session;

namespace Journal {

// The fields of a generic entry: the header, the grid of twenty visible rows
// over the hundred rows of the entry, and its page spinner. The entry window
// and the revision window each show one, with their own buttons.
class GenericEntryForm : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Entry, Revision };

    GenericEntryForm(Session &session, Mode mode, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;       // "Data registrazione:"
    QLabel *Label2 = nullptr;       // "N. doc.:"
    QLabel *Label3 = nullptr;       // "Data doc.:"
    QLabel *Label4 = nullptr;       // "Descrizione  movimento:"
    QLineEdit *Text1 = nullptr;     // registration date
    QLineEdit *text2 = nullptr;     // document number
    QLineEdit *text3 = nullptr;     // document date
    QLineEdit *text4 = nullptr;     // movement description
    QList<QLineEdit *> conto;       // conto(0..19): account descriptions
    QList<QLineEdit *> agg;         // agg(0..19): extra descriptions
    QList<QLineEdit *> dare;        // dare(0..19): debits
    QList<QLineEdit *> avere;       // avere(0..19): credits
    QList<QLabel *> LabelX;         // LabelX(1..20) at 0..19: row numbers
    QSpinBox *Spin1 = nullptr;      // the page shown, 0 to 4

    // Stores the twenty rows shown, each cell as when it is left, so that what
    // is saved is what the window shows. False when a cell refused its text
    // (it said so and takes the focus).
    bool commitShownRows();
    // Header and rows as the window holds them.
    GenericEntry entry() const;
    // Shows an entry from its first page.
    void showEntry(const GenericEntry &entry);
    // The document date a save has filled in.
    void showDocumentDate(const QString &date);
    // "&Registra": stores the rows shown, saves the entry with `save`, shows
    // why when refused and the document date the save filled in. The save's
    // outcome; refused (already told) when a cell refused its text.
    SaveOutcome saveShownEntry(SaveOutcome (*save)(Session &, GenericEntry &));
    // After a save: everything but the registration date is emptied, page 0
    // is shown and the registration date takes the focus.
    void clearForNextEntry();

    int gridPage() const { return m_page; }
    const EntryGrid &grid() const { return m_grid; }

private:
    void buildHeader();
    void buildGrid();
    void connectHandlers();

    void Text1_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    bool conto_LostFocus(int r);
    void agg_LostFocus(int r);
    void dare_GotFocus(int r);
    bool dare_LostFocus(int r);
    void avere_GotFocus(int r);
    bool avere_LostFocus(int r);
    void Spin1_Change(int page);

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool text2_KeyPress(const QKeyEvent *event);
    bool amount_KeyDown(int r, bool debit, const QKeyEvent *event);
    bool commitAmount(int r, bool debit);
    void refocus(QWidget *field);
    void showPage();
    QString emptyDateText() const;
    EntryGridRow &row(int r) { return m_grid[m_page * EntryGridPageRows + r]; }

    Session &m_session;
    Mode m_mode;
    EntryGrid m_grid;
    int m_page = 0;
    bool m_showingPage = false;
    Forms::EntryFormGuard m_guard{this};
};

} // namespace Journal
