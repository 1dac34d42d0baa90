#pragma once

#include "accounts/searchpopup.h"
#include "documents/documentchecks.h"
#include "documents/documentgrid.h"
#include "documents/documentposting.h"
#include "documents/vatdocument.h"
#include "forms/entryformguard.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QLineEdit;
class Session;

// The fields of a VAT document window: the header (dates, register, number,
// description, protocol, party, total) above the nine-row grid. The entry and
// revision windows of every VAT document kind show one, with their own
// buttons, and connect their own leave handlers to its fields.
//
// What the form does itself, the same in every window: the field limits and
// masks, digits-only keys, the F5 search and the type-ahead on the party, the
// locked grey total that follows the grid, and reading or showing the whole
// document (document(), showDocument()).
//
// A window built on it (see documents/documentwindow.h):
//  - creates the form with its FormOptions and its own buttons below it;
//  - connects its field handlers through form->guard() (a click into another
//    window, a box, or a window that is closing runs nothing), and gives a
//    refused field the focus back with form->refocus(field);
//  - on "&Registra" leaves the field the user was in (leaveFieldFor), brings
//    the rows in line (grid->bringRowsInLine(), stopping with what
//    CheckRatesUnchanged says when rows came back recomputed at another
//    rate), takes form->document(),
//    calls its kind's save and puts the focus on the field the refusal names
//    when the save was refused;
//  - calls form->setHandlersEnabled(false) first thing in its closeEvent and
//    while it fills or clears the fields by code.
namespace Documents {

struct FormOptions {
    bool registerShown = false;    // "Registro:" Text8 (hidden: always "1")
    QString registerName = QStringLiteral("Text8");  // the register field's name
    bool protocolShown = true;     // "Protocollo:" TEXT7 (purchases)
    int documentNumberLength = DocumentNumberLength;
    // Credit notes: "Riferimento partita", the credited invoice's "N." TEXT7
    // and "Data" Text8 (the names are free: such a form has no protocol and
    // names its register otherwise).
    bool referenceShown = false;
    // Where the form also has a protocol (supplier credit notes) the
    // reference fields take these names and stand right of the protocol.
    QString referenceNumberName = QStringLiteral("TEXT7");
    QString referenceDateName = QStringLiteral("Text8");
    int referenceNumberLength = SalesDocumentNumberLength;
    QString referenceDateCaption = QStringLiteral("Data");
    int descriptionLength = DescriptionLength;
    QString partyCaption = QStringLiteral("Fornitore:");
    SearchPopupKind partySearch = SearchPopupKind::Suppliers;
    QString partyTypeAhead = QStringLiteral("f");
    QString totalCaption = QStringLiteral("Totale:");
    GridOptions grid;
};

class DocumentForm : public QWidget {
    Q_OBJECT

public:
    DocumentForm(Session &session, const FormOptions &options, QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr;  // "Data reg.:"
    QLineEdit *Text8 = nullptr;  // "Registro:"
    QLineEdit *text2 = nullptr;  // "N. doc.:"
    QLineEdit *text3 = nullptr;  // "Data doc.:"
    QLineEdit *text4 = nullptr;  // "Descrizione:"
    QLineEdit *TEXT7 = nullptr;  // "Protocollo:"
    QLineEdit *text5 = nullptr;  // party
    QLineEdit *text6 = nullptr;  // "Totale:"
    QLineEdit *referenceNumber = nullptr;  // credit notes: "N." of the credited invoice
    QLineEdit *referenceDate = nullptr;    // and its "Data"
    DocumentGrid *grid = nullptr;

    // The document as the fields hold it.
    VatDocument document() const;
    // Shows a document; the total is shown as given, not recomputed.
    void showDocument(const VatDocument &doc);
    // The document's total from now on, and shown whole; document() takes
    // this value, never the field's text.
    void showTotal(double total);
    // The field a refusal names, nullptr for none.
    QLineEdit *field(const FieldRef &ref) const;
    // Beeps, shows the refusal's box and gives its field the focus.
    void refuse(const Refusal &refusal);
    // Gives `field` the focus once the focus move in progress is over.
    void refocus(QWidget *field) { m_guard.refocus(field); }
    // Stops every handler of the form and its grid (the window is closing).
    void setHandlersEnabled(bool enabled);
    // Gives `button` the focus, as a click on it does, so that the field the
    // user was in runs its leave handler; false when that field refused what
    // it holds (it takes the focus back).
    bool leaveFieldFor(QWidget *button);
    // What the window's own field handlers are wired and gated through.
    const Forms::EntryFormGuard &guard() const { return m_guard; }

private:
    Session &m_session;
    Forms::EntryFormGuard m_guard{this};
    double m_total = 0;
};

// A revision that leaves its document's due dates as they are (one of them
// was already collected or paid, see DueDatesKeptMessage): the due-date box
// is unticked and disabled, and the user is told once the window shows.
void KeepDueDates(QWidget &window, QCheckBox *Check1, DueParty party);

} // namespace Documents
