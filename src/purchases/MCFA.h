#pragma once

#include "documents/documentwindow.h"
#include "purchases/purchasefields.h"

#include <memory>

class QComboBox;
class QLineEdit;
class Session;

namespace Purchases {

// "Registrazione fattura acquisto": a supplier's purchase invoice typed and
// posted, then the window is cleared for the next one. The register is always
// "1" (its field is hidden), so the protocol counter is "prot1". While it is
// open the supplier credit note commands are disabled (the shell sees to it).
class MCFA : public Documents::DocumentEntryWindow {
    Q_OBJECT

public:
    MCFA(Session &session, QWidget *parent = nullptr);
    ~MCFA() override;

    // The purchase documents typed in this window's way.
    enum class Document { Invoice, CreditNote };

    QLineEdit *Text8 = nullptr;  // register, hidden: "1"
    QLineEdit *TEXT7 = nullptr;  // protocol
    QComboBox *Combo1 = nullptr;  // payment terms, hidden; none for credit notes

    // What the last protocol proposal read.
    const ProtocolProposal &protocolProposal() const { return m_fields->protocolProposal(); }

protected:
    MCFA(Session &session, Document document, QWidget *parent);

    SaveOutcome save(Documents::VatDocument &doc) override;
    void clearForNext() override;

private:
    void Form_Load();

    const Document m_document;
    std::unique_ptr<PurchaseFields> m_fields;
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
