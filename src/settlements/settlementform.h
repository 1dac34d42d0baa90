#pragma once

#include "forms/entryformguard.h"
#include "settlements/settlement.h"

#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Session;

namespace Settlements {

// The fields, buttons and field handlers that the collection and payment
// windows and their revision twins share; the mode sets them apart:
//  - Entry ("MCIF" / "MCPF"): the due-date column, the party's open due dates
//    in List1 ("&Scadenzario" shows and hides it; a double-click copies one
//    into the first free row), the buttons for a new party or sub-account,
//    the description completing from the memory, the party recalling its
//    remembered counter-account, F6 adding up the rows;
//  - Revision ("MCIF2" / "MCPF2"): no due dates, no list, "&Elimina" in
//    place of "&Annulla".
// The form gathers what is typed and shows what it is given; the windows
// around it post it and say what comes next.
class SettlementForm : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Entry, Revision };

    SettlementForm(Session &session, SettlementKind kind, Mode mode, QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr;  // "Data reg.:"
    QLineEdit *text2 = nullptr;  // "N. doc.:"
    QLineEdit *text3 = nullptr;  // "Data doc.:"
    QLineEdit *text4 = nullptr;  // "Descrizione:"
    QLineEdit *text5 = nullptr;  // "Cliente:" / "Fornitore:"
    QLineEdit *text6 = nullptr;  // "Importo:"
    QLineEdit *TEXT7 = nullptr;  // "Contropartita:"
    std::array<QLineEdit *, InvoiceRowCount> nfatt{};    // "N. fattura"
    std::array<QLineEdit *, InvoiceRowCount> dfatt{};    // "Data fattura"
    std::array<QLineEdit *, InvoiceRowCount> impfatt{};  // "Importo"
    std::array<QLineEdit *, InvoiceRowCount> dscad{};    // "Scadenza" (entry only)
    std::array<QLineEdit *, InvoiceRowCount> abbuono{};  // "Abbuono"
    QListWidget *List1 = nullptr;       // the party's open due dates (entry only)
    QPushButton *Command5 = nullptr;    // "&Scadenzario" (entry only)
    QPushButton *command1 = nullptr;    // "&Registra"
    QPushButton *command2 = nullptr;    // "&Nuovo cliente" / "Nuovo &fornitore" (entry only)
    QPushButton *command3 = nullptr;    // "Nuovo &sottoc." (entry only)
    QPushButton *command4 = nullptr;    // "&Annulla" / "&Elimina"

    SettlementKind kind() const { return m_kind; }
    Mode mode() const { return m_mode; }

    // The code of the party last accepted in the party field; empty until one is.
    const QString &chosenPartyCode() const { return m_chosenPartyCode; }

    // The settlement as the fields hold it; an untouched date (empty, the
    // template, the bare mask) is given as empty.
    Settlement settlement() const;
    // Shows a settlement; "Importo:" is shown as given, not recomputed.
    void showSettlement(const Settlement &settlement);
    // The field a refusal names, nullptr for none.
    QLineEdit *field(const FieldRef &ref) const;
    // "&Registra" of both windows: saves what the fields hold, shows the
    // document date the save took from the registration date and, when the
    // save is refused, shows why and puts the focus on the field it names.
    SaveOutcome save(SaveUse use);

    // "Importo:" := the sum of the ten row amounts (discounts are not added).
    void RecomputeTotalAmount();
    // The amount settlement() takes from now on, shown in "Importo:".
    void showAmount(double amount);
    // Fills the first free row (amount 0) from the open due date of List1's
    // current line; nothing when no row is free or the due date fills none.
    void FillRowFromOpenItem();
    // Empties every field but the registration date and the description, hides
    // the list and puts the focus on the registration date.
    void clearForNextRegistration();

    // Stops every handler (the window is closing, or the program fills fields).
    void setHandlersEnabled(bool enabled) { m_guard.setEnabled(enabled); }
    bool handlersEnabled() const { return m_guard.enabled(); }
    // Gives the registration date the focus.
    void focusFirstField();
    // Gives `field` the focus once the focus move in progress is over.
    void refocus(QWidget *field) { m_guard.refocus(field); }

signals:
    // "&Registra" and "&Annulla" / "&Elimina".
    void registerRequested();
    void closeRequested();

protected:
    // F6 anywhere in the entry window adds up the rows.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildHeader();
    void buildRows();
    void connectHandlers();

    void Text1_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void text5_GotFocus();
    void text5_LostFocus();
    void TEXT7_LostFocus();
    void rowDate_GotFocus(QLineEdit *field);
    void rowDate_LostFocus(QLineEdit *field);
    void impfatt_LostFocus(int i);
    void abbuono_LostFocus(int i);
    void List1_DblClick();
    void Command5_Click();
    void command2_Click();
    void command3_Click();

    // Keeps the party's code, lists its open due dates and recalls the
    // counter-account remembered for it.
    void AcceptParty(const NamedAccount &party);
    void LoadOpenItems();
    InvoiceRows rows() const;
    // A row date with its mask; an empty date leaves the field empty, unmasked.
    void showRowDate(QLineEdit *field, const QString &date);
    // CommitNumberText: the amount as the field shows it becomes its value.
    static void commitNumberText(QLineEdit *field);

    Session &m_session;
    const SettlementKind m_kind;
    const Mode m_mode;
    QString m_chosenPartyCode;
    // What "Importo:" shows: the rows' sum, or a reloaded registration's total.
    double m_amount = 0;
    // Every handler of the form runs through it.
    Forms::EntryFormGuard m_guard{this};
};

} // namespace Settlements
