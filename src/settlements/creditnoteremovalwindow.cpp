/*
 * Builds the credit-note removal dialog: a wrapped explanation, a fixed-pitch heading and a
 * multi-selection list of the party's open credit-note lines, with OK and Annulla below. The lines
 * come from CreditNoteLines when the dialog is built. Event filters on the list and its viewport
 * record whether the user has touched the list. OK turns each selected line back into its record
 * key and passes the keys to RemoveCreditNotes. ShowCreditNoteRemoval picks the subclass by kind
 * and runs it modally.
 */
#include "settlements/creditnoteremovalwindow.h"

#include "forms/fieldrules.h"
#include "forms/fieldwidth.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <memory>

namespace Settlements {
namespace {

// Heading and list share this fixed-pitch font, so the heading's columns line up with the padded
// columns of the lines.
QFont listFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(9.75);
    return font;
}

} // namespace

CreditNoteRemovalWindow::CreditNoteRemovalWindow(Session &session, SettlementKind kind,
                                                 const QString &partyCode, QWidget *parent)
    : QDialog(parent), m_session(session), m_kind(kind), m_partyCode(partyCode)
{
    // Any kind other than Collection gets the supplier window's name.
    setObjectName(kind == SettlementKind::Collection ? QStringLiteral("SCADNC2")
                                                     : QStringLiteral("SCADNC1"));
    setWindowTitle(QString());
    Label1 = Forms::Named(new QLabel(CreditNoteExplanation(kind), this), "Label1");
    Label1->setWordWrap(true);
    Label2 = Forms::Named(new QLabel(CreditNoteHeading(), this), "Label2");
    Label2->setFont(listFont());
    List1 = Forms::Named(new QListWidget(this), "List1");
    List1->setFont(listFont());
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    // Wide enough for 44 zero digits, which in this fixed-pitch font is the width of 44 line
    // characters.
    List1->setMinimumWidth(QFontMetrics(listFont()).horizontalAdvance(QString(44, u'0')));
    // The heading stands over the columns: it starts where the lines' text does.
    Label2->setIndent(List1->frameWidth() + List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin)
                      + 1);
    command1 = Forms::EntryButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::EntryButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *content = new QVBoxLayout;
    content->addWidget(Label1);
    content->addWidget(Label2);
    content->addWidget(List1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    Forms::ContentAboveButtons(*this, content, buttons);
    // The focus goes from the list to OK and then to Annulla.
    setTabOrder(List1, command1);
    setTabOrder(command1, Command2);

    List1->installEventFilter(this);
    // Mouse presses on a list arrive at its viewport, not at the list itself, so both objects need
    // the filter.
    List1->viewport()->installEventFilter(this);
    connect(command1, &QPushButton::clicked, this, &CreditNoteRemovalWindow::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &CreditNoteRemovalWindow::Command2_Click);
    // The list is filled once, while the dialog is built; it is never read again while the dialog
    // is open.
    Form_Load();
}

void CreditNoteRemovalWindow::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    List1->addItems(CreditNoteLines(m_session, m_kind, m_partyCode));
    Forms::KeepItemsWhole(List1);
}

void CreditNoteRemovalWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; centring and the initial focus happen only the first time.
    if (m_placed)
        return;
    m_placed = true;
    Forms::CentreWindow(*this);
    List1->setFocus(Qt::OtherFocusReason);
}

bool CreditNoteRemovalWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a key press on the list or a mouse press in its viewport counts as a choice. Focus
    // changes do not, and the event is always passed on.
    if ((watched == List1 && event->type() == QEvent::KeyPress)
        || (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress))
        m_lineChosen = true;
    return QDialog::eventFilter(watched, event);
}

void CreditNoteRemovalWindow::command1_Click()
{
    // No line chosen yet: the window waits.
    if (!m_lineChosen || List1->currentRow() < 0)
        return;
    QStringList keys;
    const int count = List1->count();
    // Walks every row rather than the current one, so all selected lines are removed together.
    for (int row = 0; row < count; ++row) {
        if (List1->item(row)->isSelected())
            keys.append(KeyOfLine(List1->item(row)->text()));
    }
    if (!RemoveCreditNotes(m_session, m_kind, m_partyCode, keys)) {
        // The file error has been shown; the choice stays for another try.
        Ui::dialogs().message(QStringLiteral("Le note di credito selezionate non sono state "
                                             "eliminate."),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        return;
    }
    // Closes only after RemoveCreditNotes reports success.
    accept();
}

void CreditNoteRemovalWindow::Command2_Click()
{
    reject();
}

SCADNC1::SCADNC1(Session &session, const QString &partyCode, QWidget *parent)
    : CreditNoteRemovalWindow(session, SettlementKind::Payment, partyCode, parent)
{
}

SCADNC2::SCADNC2(Session &session, const QString &partyCode, QWidget *parent)
    : CreditNoteRemovalWindow(session, SettlementKind::Collection, partyCode, parent)
{
}

void ShowCreditNoteRemoval(Session &session, SettlementKind kind, const QString &partyCode,
                           QWidget *parent)
{
    std::unique_ptr<CreditNoteRemovalWindow> window;
    // Any kind other than Collection opens the supplier window SCADNC1.
    if (kind == SettlementKind::Collection)
        window = std::make_unique<SCADNC2>(session, partyCode, parent);
    else
        window = std::make_unique<SCADNC1>(session, partyCode, parent);
    // The window is owned by the unique_ptr and is destroyed when this function returns, after the
    // modal run.
    Ui::dialogs().execModal(*window);
}

} // namespace Settlements
