#pragma once

#include "sales/salesdocument.h"
#include "sales/salesfields.h"

#include "journal/revisiondialog.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class Session;

namespace Documents {
class DocumentForm;
class DocumentGrid;
} // namespace Documents

namespace Sales {

// The revision of a registered sales invoice or customer credit note, shown
// modally by the journal revision: while it opens, the document leaves the
// running totals, the journal, the sales VAT register and the due dates;
// "&Registra" posts it again under a new number and closes, "&Elimina" closes
// leaving it deleted. The close box asks first, since it too would leave the
// document deleted. Due dates of which one is already collected all stay as
// they are: the due-date box is then unticked and disabled, and the window
// says so when it opens.
class SalesRevisionWindow : public Journal::RevisionDialog {
    Q_OBJECT

public:
    SalesRevisionWindow(Session &session, SalesKind kind, const QString &registrationNumber,
                        QWidget *parent = nullptr);
    ~SalesRevisionWindow() override;

    // False when the registration could not be opened (the user was told and
    // nothing was deleted): the window is not shown.
    bool isLoaded() const { return m_loaded; }

    Documents::DocumentForm *form = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *registerField = nullptr;
    QLineEdit *text2 = nullptr;
    QLineEdit *text3 = nullptr;
    QLineEdit *text4 = nullptr;
    QLineEdit *text5 = nullptr;
    QLineEdit *text6 = nullptr;
    Documents::DocumentGrid *grid = nullptr;
    QCheckBox *Check1 = nullptr;      // "Registra anche nello scadenzario"
    QPushButton *command1 = nullptr;  // "&Registra"
    QPushButton *command4 = nullptr;  // "&Elimina"

protected:
    void showEvent(QShowEvent *event) override;
    void stopFieldHandlers() override;

private:
    void Form_Load(const QString &registrationNumber);
    void command1_Click();
    void command4_Click();

    Session &m_session;
    SalesKind m_kind;
    std::unique_ptr<SalesFields> m_fields;
    bool m_loaded = false;
    bool m_placed = false;
};

// "Revisione fattura vendita".
class mcfv2 : public SalesRevisionWindow {
    Q_OBJECT

public:
    mcfv2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);

    QLineEdit *TEXT7 = nullptr;  // the register
};

// "Revisione nota credito cliente".
class mccv2 : public SalesRevisionWindow {
    Q_OBJECT

public:
    mccv2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);

    QLineEdit *text9 = nullptr;  // the register
    QLineEdit *TEXT7 = nullptr;  // the credited invoice's number
    QLineEdit *Text8 = nullptr;  // the credited invoice's date
};

// Registers the revisions of kinds "fv" and "cv" in the journal's RevisionRegistry.
void RegisterSalesRevisions();

} // namespace Sales
