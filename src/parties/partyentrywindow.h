#pragma once

#include "parties/parties.h"
#include "parties/partykind.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class Session;

namespace Parties {

// The fields the registration and change windows of customers and suppliers
// share: the registry data, the payment terms, the opening balance, the notes
// with their editor and, for suppliers, the birth data.
class PartyEntryWindow : public QWidget {
    Q_OBJECT

public:
    PartyKind partyKind() const { return m_kind; }

    QTabWidget *TabPro1 = nullptr;
    QLineEdit *Text1 = nullptr;       // "Ragione sociale"
    QLineEdit *text2 = nullptr;       // its second line
    QLineEdit *text3 = nullptr;       // "Indirizzo"
    QLineEdit *text5 = nullptr;       // "Città"
    QLineEdit *text6 = nullptr;       // "Prov."
    QLineEdit *text4 = nullptr;       // "CAP"
    QLineEdit *TEXT7 = nullptr;       // "Partita iva"
    QLineEdit *text9 = nullptr;       // "Codice fiscale"
    QLineEdit *text13 = nullptr;      // "Tel."
    QLineEdit *text14 = nullptr;      // "Fax"
    QLineEdit *text20 = nullptr;      // "Cellulare"
    QLineEdit *text30 = nullptr;      // "e-mail"
    QListWidget *List1 = nullptr;     // "Condizioni di pagamento"
    QLineEdit *saldoiniz = nullptr;   // "Saldo iniziale"
    QFrame *Picture1 = nullptr;       // the notes editor's buttons
    QToolButton *XPButton203 = nullptr;  // "Font e colore"
    QToolButton *XPButton201 = nullptr;  // "Allinea a sinistra"
    QToolButton *XPButton202 = nullptr;  // "Centra"
    QToolButton *XPButton204 = nullptr;  // "Allinea a destra"
    QTextEdit *RichTextBox1 = nullptr;
    QLineEdit *text201 = nullptr;     // "Data di nascita" (suppliers)
    QLineEdit *text202 = nullptr;     // "Comune di nascita"
    QLineEdit *text203 = nullptr;     // "Prov." of birth
    QPushButton *command1 = nullptr;  // "&Registra"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    // What the fields hold, as a save takes it.
    PartyData fieldValues() const;

protected:
    PartyEntryWindow(Session &session, PartyKind kind, const QString &caption,
                     QWidget *parent);

    // `above`, when given, stands over the tab strip (the change window's party field).
    void layOut(QLayout *above);
    void showValues(const PartyData &data);
    // Every data field emptied; the payment terms' selection only when asked.
    void emptyFields(bool paymentTerms);
    void selectPaymentTerms(const QString &description);
    // Sends the focus to the field a refusal names.
    void showRefusal(const Refusal &refusal);
    virtual QWidget *partyNameField();
    // Gives `field` the focus once the event that left it is over.
    static void focusLater(QWidget *field);
    void closeEvent(QCloseEvent *event) override;

    Session &m_session;

private:
    void Form_Load();
    void fillPaymentTerms();
    void List1_DblClick();
    void TEXT7_LostFocus();
    void text201_LostFocus();
    void XPButton203_Click();
    void alignNotes(Qt::Alignment alignment);
    void Command2_Click();
    QWidget *anagraficaTab();
    QWidget *notesTab();
    QWidget *birthTab();

    PartyKind m_kind;
};

} // namespace Parties
