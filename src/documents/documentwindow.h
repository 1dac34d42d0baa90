#pragma once

#include "core/refusal.h"
#include "documents/documentform.h"
#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QPushButton>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QShowEvent;
class Session;

// The entry and revision windows of every VAT document kind (purchase
// invoices and supplier credit notes, sales invoices and customer credit
// notes, daily receipts) as one machinery: the document form, the buttons
// below it, the window's placement, and the frame of "&Registra" (leave the
// field the user was in, as a click on the button does, bring every row's VAT
// in line, gather the document, save it, show what the save filled in, give
// the refused field the focus or tell the save's notice, then clear for the
// next document or close), however it is set off. Each window keeps only
// its differences: its names and captions, its form options, its field
// handlers and its kind's save call (save()).
namespace Documents {

enum class WindowUse { Entry, Revision };

// What sets one window apart from the others.
struct WindowOptions {
    QString objectName;
    QString caption;
    FormOptions form;
    // Entry: the description a new document starts with.
    QString description;
    // Entry windows of a party's document: "Nuovo ..." (Command2, opening the
    // child window `newPartyWindow`) and "Nuovo &sottoc." (command3) beside
    // "&Registra" and "&Annulla"; `closeButtonFirst` puts "&Annulla" first in
    // tab order. Empty: the check box `checkCaption` left of the buttons.
    QString newPartyCaption;
    QString newPartyWindow;
    bool closeButtonFirst = false;
    // Receipts and revisions: the check box left of "&Registra", ticked.
    QString checkCaption;
    // The save may take the next free document number in place of the one
    // typed (receipts): the window shows it.
    bool numberMayChange = false;
    // Revision: what the close box asks (see Journal::RevisionDialog), and
    // whether the registration date's caret starts at its start when the
    // window shows (as in the entry windows).
    QString closeQuestion;
    bool caretAtStart = false;
};

// What the two frames below share; `window` is the frame itself.
class DocumentWindowCore {
public:
    virtual ~DocumentWindowCore();

    DocumentForm *form = nullptr;
    QLineEdit *Text1 = nullptr;  // "Data reg.:"
    QLineEdit *text2 = nullptr;  // "N. doc.:"
    QLineEdit *text3 = nullptr;  // "Data doc.:"
    QLineEdit *text4 = nullptr;  // "Descrizione:"
    QLineEdit *text5 = nullptr;  // the party (the sub-account for receipts)
    QLineEdit *text6 = nullptr;  // "Totale:" / "Importo: "
    DocumentGrid *grid = nullptr;
    QCheckBox *Check1 = nullptr;      // the check box, where there is one
    QPushButton *command1 = nullptr;  // "&Registra"
    QPushButton *Command2 = nullptr;  // "Nuovo ..." party (entry, parties only)
    QPushButton *command3 = nullptr;  // "Nuovo &sottoc." (entry, parties only)
    QPushButton *command4 = nullptr;  // "&Annulla" / "&Elimina"

protected:
    DocumentWindowCore(QWidget &window, Session &session, WindowUse use,
                       const WindowOptions &options);

    // The kind's save of the document as the window holds it; `doc` comes
    // back with what the save filled in (the document date, ...).
    virtual SaveOutcome save(VatDocument &doc) = 0;
    // Shows what the save filled in: the document date, the protocol (the next
    // free one may have been taken) and, where it may change, the number.
    void showSaved(const VatDocument &doc);
    // The save went through: entry windows clear, revisions close.
    virtual void documentSaved() = 0;
    // Entry: everything but the registration date, the register and the
    // description emptied, the registration date takes the focus.
    virtual void clearForNext();

    // "&Registra".
    void command1_Click();
    // Placed and the registration date focused, the first time only.
    void placeOnFirstShow();
    // Revision: shows the document loaded, its handlers stopped meanwhile;
    // due dates kept leave the due-date box unticked and disabled.
    void showLoaded(const VatDocument &doc, bool dueDatesKept = false,
                    DueParty party = DueParty::Supplier);

    Session &m_session;

private:
    QWidget &m_window;
    const WindowUse m_use;
    const bool m_caretAtStart;
    const bool m_numberMayChange;
    const bool m_protocolShown;
    bool m_placed = false;
};

// A document typed and posted, then the window cleared for the next one.
class DocumentEntryWindow : public QWidget, public DocumentWindowCore {
    Q_OBJECT

protected:
    DocumentEntryWindow(Session &session, const WindowOptions &options, QWidget *parent);

    void documentSaved() override { clearForNext(); }
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// A registered document revised, shown modally: `Dialog` is the revision
// dialog of the journal (Journal::RevisionDialog: the close box asks, Esc does
// nothing, leave() closes from the window's own buttons). "&Registra" posts
// the document again and closes, "&Elimina" closes leaving it deleted.
template <class Dialog>
class DocumentRevisionWindow : public Dialog, public DocumentWindowCore {
public:
    // False when the registration could not be opened (the user was told and
    // nothing was deleted): the window is not shown.
    bool isLoaded() const { return m_loaded; }

protected:
    DocumentRevisionWindow(Session &session, const WindowOptions &options, QWidget *parent)
        : Dialog(parent), DocumentWindowCore(*this, session, WindowUse::Revision, options)
    {
        this->setCloseQuestion(options.closeQuestion);
        QObject::connect(command4, &QPushButton::clicked, this,
                         [this] { this->leave(QDialog::Rejected); });
    }

    void documentSaved() override { this->leave(QDialog::Accepted); }
    void showEvent(QShowEvent *event) override
    {
        Dialog::showEvent(event);
        placeOnFirstShow();
    }
    void stopFieldHandlers() override { form->setHandlersEnabled(false); }

    void showLoaded(const VatDocument &doc, bool dueDatesKept = false,
                    DueParty party = DueParty::Supplier)
    {
        m_loaded = true;
        DocumentWindowCore::showLoaded(doc, dueDatesKept, party);
    }

private:
    bool m_loaded = false;
};

// What the journal revision runs for a registration of a revision window's
// kind: the window, shown modally once its document is loaded.
template <class Window>
void ShowRevision(Session &session, const QString &registrationNumber, QWidget *parent)
{
    Window window(session, registrationNumber, parent);
    if (window.isLoaded())
        Ui::dialogs().execModal(window);
}

} // namespace Documents
