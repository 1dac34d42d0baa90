#pragma once

#include "parties/partykind.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextEdit;
class Session;

namespace Parties {

struct PartyCard;

// The card of a customer or supplier: registry data, running totals, notes
// and open due dates, for the party named in the name field. It only reads.
class PartyCardWindow : public QWidget {
    Q_OBJECT

public:
    PartyCardWindow(Session &session, PartyKind kind, QWidget *parent);

    QTabWidget *TabPro1 = nullptr;
    QLabel *Label3 = nullptr;        // "Cliente:" / "Fornitore:"
    QLineEdit *Text1 = nullptr;      // the party's name
    QLabel *Label1 = nullptr;        // "Ragione sociale"
    QLabel *Label2 = nullptr;        // its second line
    QLabel *Label5 = nullptr;        // "Indirizzo"
    QLabel *Label8 = nullptr;        // "Città"
    QLabel *Label9 = nullptr;        // "Prov."
    QLabel *Label7 = nullptr;        // "CAP"
    QLabel *Label13 = nullptr;       // "Partita iva "
    QLabel *Label17 = nullptr;       // "Codice fiscale"
    QLabel *Label29 = nullptr;       // "Condizioni di pagamento"
    QLabel *Label25 = nullptr;       // "Tel."
    QLabel *Label27 = nullptr;       // "Fax"
    QLabel *Label40 = nullptr;       // "Cellulare"
    QLabel *Label41 = nullptr;       // "e-mail"
    QLabel *Label54 = nullptr;       // "Saldo iniziale:"
    QLabel *Label55 = nullptr;       // "Prog. dare:"
    QLabel *Label56 = nullptr;       // "Prog. avere:"
    QLabel *Label57 = nullptr;       // "Saldo finale:"
    QListWidget *List2 = nullptr;    // "Rimesse dir." / the supplier's due dates
    QListWidget *List3 = nullptr;    // "Ric. bancarie" (customers)
    QLabel *Label83 = nullptr;       // List2's total
    QLabel *Label85 = nullptr;       // List3's total
    QTextEdit *RichTextBox1 = nullptr;
    QLabel *Label201 = nullptr;      // "Data di nascita" (suppliers)
    QLabel *Label202 = nullptr;      // "Comune di nascita"
    QLabel *Label203 = nullptr;      // "Prov." of birth

    // Looks the named party up and shows it.
    void Text1_LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void emptyDueDates();
    void showCard(const PartyCard &card);
    QWidget *anagraficaTab();
    QWidget *dueDatesTab();
    QWidget *notesTab();
    QWidget *birthTab();

    Session &m_session;
    PartyKind m_kind;
    QList<QListWidget *> m_dueLists;
    QList<QLabel *> m_dueTotals;
};

} // namespace Parties
