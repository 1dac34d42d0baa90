#pragma once

#include "purchases/purchaseinvoice.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class Session;

namespace Documents {
class DocumentForm;
class DocumentGrid;
} // namespace Documents

namespace Purchases {

// "Registrazione fattura acquisto": a supplier's purchase invoice typed and
// posted, then the window is cleared for the next one. The register is always
// "1" (its field is hidden), so the protocol counter is "prot1". While it is
// open the supplier credit note commands are disabled (the shell sees to it).
class MCFA : public QWidget {
    Q_OBJECT

public:
    MCFA(Session &session, QWidget *parent = nullptr);

    // The purchase documents typed in this window's way.
    enum class Document { Invoice, CreditNote };

    Documents::DocumentForm *form = nullptr;
    QLineEdit *Text1 = nullptr;  // registration date
    QLineEdit *Text8 = nullptr;  // register, hidden: "1"
    QLineEdit *text2 = nullptr;  // document number
    QLineEdit *text3 = nullptr;  // document date
    QLineEdit *text4 = nullptr;  // description
    QLineEdit *TEXT7 = nullptr;  // protocol
    QLineEdit *text5 = nullptr;  // supplier
    QLineEdit *text6 = nullptr;  // total
    Documents::DocumentGrid *grid = nullptr;
    QComboBox *Combo1 = nullptr;  // payment terms, hidden; none for credit notes
    QPushButton *command1 = nullptr;  // "&Registra"
    QPushButton *Command2 = nullptr;  // "Nuovo &fornitore"
    QPushButton *command3 = nullptr;  // "Nuovo &sottoc."
    QPushButton *command4 = nullptr;  // "&Annulla"

    // What the last protocol proposal read.
    const ProtocolProposal &protocolProposal() const { return m_proposal; }

protected:
    MCFA(Session &session, Document document, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Text1_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void TEXT7_GotFocus();
    void TEXT7_LostFocus();
    void text5_LostFocus();
    void text9_GotFocus();
    void text9_LostFocus();
    void command1_Click();
    void Command2_Click();
    void command3_Click();
    void command4_Click();

    void clearForNextInvoice();

    Session &m_session;
    const Document m_document;
    ProtocolProposal m_proposal;
    bool m_placed = false;
};

// "Registrazione nota credito fornitore": the purchase invoice window for a
// supplier's credit note, with the number and date of the invoice credited
// and no payment terms. While it is open the purchase invoice commands are
// disabled. Its register field is Text10; Text8 is the reference number.
class mcca : public MCFA {
    Q_OBJECT

public:
    mcca(Session &session, QWidget *parent = nullptr);

    QLineEdit *Text8 = nullptr;   // "N." of "Riferimento partita:"
    QLineEdit *text9 = nullptr;   // "Data" of the invoice credited
    QLineEdit *Text10 = nullptr;  // register, hidden: "1"
};

} // namespace Purchases
