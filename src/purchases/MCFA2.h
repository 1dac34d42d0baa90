#pragma once

#include "purchases/purchaseinvoice.h"

#include "journal/revisiondialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class Session;

namespace Documents {
class DocumentForm;
class DocumentGrid;
} // namespace Documents

namespace Purchases {

// "Revisione fattura acquisto", shown modally by the journal revision: while
// it opens, the registered invoice leaves the running totals, the journal, the
// purchase VAT register and the due dates; "&Registra" posts it again under a
// new number and closes, "&Elimina" closes leaving it deleted. The close box
// asks first, since it too would leave the invoice deleted. Due dates of
// which one is already paid all stay as they are: the due-date box is then
// unticked and disabled, and the window says so when it opens.
class MCFA2 : public Journal::RevisionDialog {
    Q_OBJECT

public:
    MCFA2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);

    // The purchase documents revised in this window's way.
    enum class Document { Invoice, CreditNote };

    // False when the registration could not be opened (the user was told and
    // nothing was deleted): the window is not shown.
    bool isLoaded() const { return m_loaded; }

    Documents::DocumentForm *form = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text8 = nullptr;
    QLineEdit *text2 = nullptr;
    QLineEdit *text3 = nullptr;
    QLineEdit *text4 = nullptr;
    QLineEdit *TEXT7 = nullptr;
    QLineEdit *text5 = nullptr;
    QLineEdit *text6 = nullptr;
    Documents::DocumentGrid *grid = nullptr;
    QCheckBox *Check1 = nullptr;      // "Registra anche nello scadenzario"
    QPushButton *command1 = nullptr;  // "&Registra"
    QPushButton *command4 = nullptr;  // "&Elimina"

protected:
    MCFA2(Session &session, Document document, const QString &registrationNumber,
          QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void stopFieldHandlers() override;

private:
    void Form_Load(const QString &registrationNumber);
    void Text1_LostFocus();
    void Text8_LostFocus();
    void text3_LostFocus();
    void TEXT7_LostFocus();
    void text5_LostFocus();
    void text9_LostFocus();
    void command1_Click();
    void command4_Click();

    Session &m_session;
    const Document m_document;
    bool m_loaded = false;
    bool m_placed = false;
};

// What the journal revision runs for a registration of kind "fa".
void ShowPurchaseInvoiceRevision(Session &session, const QString &registrationNumber,
                                 QWidget *parent);

// Registers it in the journal's RevisionRegistry.
void RegisterPurchaseInvoiceRevision();

// "Revisione nota credito fornitore": the revision window of a supplier credit
// note, shown modally by the journal revision, with the reference of the
// invoice credited. Its register field is Text10 (hidden); Text8 is the
// reference number.
class mcca2 : public MCFA2 {
    Q_OBJECT

public:
    mcca2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);

    QLineEdit *Text8 = nullptr;   // "N." of "Riferimento partita:"
    QLineEdit *text9 = nullptr;   // "Data:"
    QLineEdit *Text10 = nullptr;  // register, hidden
};

// What the journal revision runs for a registration of kind "ca".
void ShowSupplierCreditNoteRevision(Session &session, const QString &registrationNumber,
                                    QWidget *parent);

// Registers it in the journal's RevisionRegistry.
void RegisterSupplierCreditNoteRevision();

} // namespace Purchases
