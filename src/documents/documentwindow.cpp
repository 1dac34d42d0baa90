/*
 * Builds the shared body of every VAT document window, used either for new entries or for
 * revisions: the DocumentForm plus a row of bottom buttons. A save always goes through
 * command1_Click. It commits the typed amounts, brings the rows in line, calls save, shows back
 * what the save changed in the document, then reports the refusal or notice or calls
 * documentSaved. Field handlers are switched off around every change made by code.
 * DocumentEntryWindow is the QWidget that hosts the entry use.
 */
#include "documents/documentwindow.h"

#include "core/session.h"
#include "documents/windowopener.h"
#include "accounts/accountentryopener.h"
#include "forms/amountfield.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Documents {

DocumentWindowCore::DocumentWindowCore(QWidget &window, Session &session, WindowUse use,
                                       const WindowOptions &options)
    : m_session(session), m_window(window), m_use(use),
      m_caretAtStart(use == WindowUse::Entry || options.caretAtStart),
      m_numberMayChange(options.numberMayChange),
      m_protocolShown(options.form.protocolShown)
{
    const bool entry = use == WindowUse::Entry;
    window.setObjectName(options.objectName);
    window.setWindowTitle(options.caption);

    form = new DocumentForm(session, options.form, &window);
    Text1 = form->Text1;
    text2 = form->text2;
    text3 = form->text3;
    text4 = form->text4;
    text5 = form->text5;
    text6 = form->text6;
    grid = form->grid;

    command1 = Forms::EntryButton(QStringLiteral("&Registra"), "command1", &window);
    // In entry windows this closing button reads Annulla, otherwise Elimina.
    command4 = Forms::EntryButton(entry ? QStringLiteral("&Annulla") : QStringLiteral("&Elimina"),
                                  "command4", &window);
    Forms::SetClosingButton(command4);
    auto *bottom = new QHBoxLayout;
    QList<QWidget *> tabOrder;
    // A caption for a new party gives four buttons: register, new party, new sub-account, close.
    // Without one, the row gets a Check1 box, checked at start, beside register and close.
    if (!options.newPartyCaption.isEmpty()) {
        Command2 = Forms::EntryButton(options.newPartyCaption, "Command2", &window);
        command3 = Forms::EntryButton(QStringLiteral("Nuovo &sottoc."), "command3", &window);
        bottom->addStretch();
        for (QPushButton *button : {command1, Command2, command3, command4})
            bottom->addWidget(button);
        tabOrder = options.closeButtonFirst
                       ? QList<QWidget *>{command4, command1, Command2, command3}
                       : QList<QWidget *>{command1, Command2, command3, command4};
        // The lambda gets its own copy of the window name, so it does not depend on options after
        // the constructor returns.
        const QString newParty = options.newPartyWindow;
        QObject::connect(Command2, &QPushButton::clicked, &window,
                         [newParty] { DocumentWindows::open(newParty); });
        QObject::connect(command3, &QPushButton::clicked, &window, [] { AccountEntryOpener::open(); });
    } else {
        Check1 = Forms::NamedControl<QCheckBox>(options.checkCaption, "Check1", &window);
        Check1->setChecked(true);
        bottom->addWidget(Check1);
        bottom->addStretch();
        bottom->addWidget(command1);
        bottom->addWidget(command4);
        tabOrder = {command1, command4, Check1};
    }
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(form);
    layout->addLayout(bottom);
    // Tabbing continues from the grid's last stop into the buttons, in tabOrder's order.
    QWidget::setTabOrder(grid->lastTabStop(), tabOrder.first());
    for (qsizetype k = 1; k < tabOrder.size(); ++k)
        QWidget::setTabOrder(tabOrder[k - 1], tabOrder[k]);
    Forms::MapNumpadDecimalToComma(window);
    QObject::connect(command1, &QPushButton::clicked, &window, [this] { command1_Click(); });

    Forms::ApplyFormBackground(window, session);
    // Entry starts from the session's date template and a preset description. Revision windows
    // make text3 a date field at once, so loaded dates keep their mask.
    if (entry) {
        Text1->setText(session.dateFieldTemplate);
        text4->setText(options.description);
    } else {
        // The loaded dates keep their masks from the start.
        Forms::MakeDateField(text3);
    }
}

// The window's own handlers go before its fields do: none may run meanwhile.
DocumentWindowCore::~DocumentWindowCore()
{
    form->setHandlersEnabled(false);
}

// However the save starts (a click, Alt+R, Enter on the button), it runs as a
// click does: the field the user was in is left for the button first, and
// every row is brought in line with its taxable and code before anything is
// read, so the document saved is the one the screen shows. Rows the screen
// showed at a rate their code no longer has are shown recomputed and the
// user told, and nothing is stored: the next save stores what is shown.
void DocumentWindowCore::command1_Click()
{
    if (!Forms::CommitAmountFields(*form) || !form->leaveFieldFor(command1))
        return;
    if (const CheckResult changed = CheckRatesUnchanged(grid->bringRowsInLine())) {
        form->refuse(*changed);
        return;
    }
    VatDocument doc = form->document();
    const SaveOutcome outcome = save(doc);
    // Runs even on refusal, because the save may already have filled doc's document date or
    // number.
    showSaved(doc);
    if (outcome.refused()) {
        form->refuse(outcome.refusal);
        return;
    }
    if (!outcome.notice.isEmpty())
        Ui::dialogs().message(outcome.notice, QStringLiteral("Attenzione"), Ui::Icon::Information);
    documentSaved();
}

void DocumentWindowCore::showSaved(const VatDocument &doc)
{
    // The date mask goes back before the text, since clearForNext takes it off.
    Forms::MakeDateField(text3);
    text3->setText(doc.header.documentDate);
    if (m_protocolShown)
        form->TEXT7->setText(doc.header.protocolNumber);
    // The document number is shown again only when the save may change it.
    if (m_numberMayChange)
        text2->setText(doc.header.documentNumber);
}

void DocumentWindowCore::clearForNext()
{
    // Handlers are off so clearing raises no field reactions. Text1, text4 and text6 are not
    // cleared and carry over to the next document.
    form->setHandlersEnabled(false);
    text2->clear();
    // The mask comes off before clearing so the field ends up truly empty.
    text3->setInputMask(QString());
    text3->clear();
    text5->clear();
    form->showTotal(0);
    form->TEXT7->clear();
    form->referenceNumber->clear();
    form->referenceDate->setInputMask(QString());
    form->referenceDate->clear();
    grid->clear();
    Text1->setFocus(Qt::OtherFocusReason);
    form->setHandlersEnabled(true);
}

void DocumentWindowCore::placeOnFirstShow()
{
    // m_placed makes the placing happen only on the first show.
    if (m_placed)
        return;
    m_placed = true;
    if (m_use == WindowUse::Entry)
        Forms::PlaceWindow(m_window);
    else
        Forms::CentreWindow(m_window);
    Text1->setFocus(Qt::OtherFocusReason);
    if (m_caretAtStart)
        Text1->setCursorPosition(0);
}

void DocumentWindowCore::showLoaded(const VatDocument &doc, bool dueDatesKept, DueParty party)
{
    form->setHandlersEnabled(false);
    form->showDocument(doc);
    form->setHandlersEnabled(true);
    // Kept due dates are handed to KeepDueDates together with Check1 and the party.
    if (dueDatesKept)
        KeepDueDates(m_window, Check1, party);
}

DocumentEntryWindow::DocumentEntryWindow(Session &session, const WindowOptions &options,
                                         QWidget *parent)
    : QWidget(parent), DocumentWindowCore(*this, session, WindowUse::Entry, options)
{
    connect(command4, &QPushButton::clicked, this, &QWidget::close);
}

void DocumentEntryWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeOnFirstShow();
}

void DocumentEntryWindow::closeEvent(QCloseEvent *event)
{
    // Handlers go off first, so nothing reacts to the fields as the window closes.
    form->setHandlersEnabled(false);
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

} // namespace Documents
