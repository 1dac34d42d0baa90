/*
 * Builds and runs the posting window of one year-end step. The step's traits give its object name,
 * caption, proposed transitory account and whether an untouched date means today. The focus guard
 * checks the date and transitory fields when they are left and puts the focus back on refusal,
 * while an event filter keeps non-digits out of the document number. OK checks the date again,
 * posts through PostYearEndEntries under a busy cursor, and turns each outcome into a message, a
 * refocus or the closing of the window.
 */
#include "yearend/yearendentrywindow.h"

#include "core/dates.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "forms/entryformguard.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"
#include "yearend/transitoryfield.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace YearEnd {
namespace {

constexpr int DocumentNumberLength = 6;

} // namespace

YearEndEntryWindow::YearEndEntryWindow(Session &session, YearEndStep step, QWidget *parent)
    : QDialog(parent), m_session(session), m_step(step)
{
    const YearEndStepTraits &traits = StepTraits(step);
    setObjectName(traits.windowName);
    setWindowTitle(traits.caption);

    Label1 = Forms::Named(new QLabel(QStringLiteral("Data registrazione:"), this), "Label1");
    Label2 = Forms::Named(new QLabel(QStringLiteral("Conto transitorio"), this), "Label2");
    Label3 = Forms::Named(new QLabel(QStringLiteral("N. doc.:"), this), "Label3");
    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    Forms::MakeDateField(Text1);
    text3 = Forms::Named(new QLineEdit(this), "text3");
    Forms::MakeDigitsField(text3, DocumentNumberLength);
    text2 = Forms::Named(new QLineEdit(this), "text2");
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(text3, 1, 1);
    fields->addWidget(Label2, 2, 0);
    fields->addWidget(text2, 2, 1);
    // The minimum width is half the width of TransitoryAccountLength (30) 'M' characters, so the
    // field shows about half the widest text it can hold.
    text2->setMinimumWidth(text2->fontMetrics().horizontalAdvance(QString(TransitoryAccountLength, u'M')) / 2);
    Forms::ContentAboveButtons(*this, fields, Forms::ButtonRow({command1, Command2}));
    setTabOrder(Text1, text3);
    setTabOrder(text3, text2);
    setTabOrder(text2, command1);
    setTabOrder(command1, Command2);

    InstallTransitoryAccountField(session, text2);
    m_guard.setRefocusReactivates(true);
    m_guard.onEnter(Text1, this, &YearEndEntryWindow::Text1_GotFocus);
    // Leaving for "&Annulla" checks nothing: the field rules know it as the closing button.
    m_guard.onLeave(Text1, [this] { Text1_LostFocus(); });
    m_guard.onLeave(text2, [this] { text2_LostFocus(); });
    // Key presses on the document number reach eventFilter, which hands them to text3_KeyPress.
    text3->installEventFilter(this);
    connect(command1, &QPushButton::clicked, this, &YearEndEntryWindow::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &YearEndEntryWindow::Command2_Click);
    // Called last, so the focus it gives Text1 finds the guard's enter handler already installed.
    Form_Load();
}

void YearEndEntryWindow::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    adjustSize();
    Forms::CentreWindow(*this);
    // The step's proposed transitory account is filled in before the date takes the focus, and it
    // is still checked when text2 is left.
    text2->setText(StepTraits(m_step).transitoryAccount);
    if (m_step == YearEndStep::PatrimonialClosing) {
        Ui::dialogs().message(PatrimonialClosingNotice(),
                              QStringLiteral("CHIUSURA CONTI PATRIMONIALI"),
                              Ui::Icon::Information);
    }
    Text1->setFocus(Qt::OtherFocusReason);
}

void YearEndEntryWindow::done(int result)
{
    // OK, Annulla and Escape all close through done, so the search hint is cleared whatever the
    // way out.
    Forms::ClearSearchHint();
    QDialog::done(result);
}

void YearEndEntryWindow::Text1_GotFocus()
{
    Forms::EnterDateField(Text1, m_session);
}

bool YearEndEntryWindow::Text1_LostFocus()
{
    // Only for steps whose traits say so, a date left as the session's blank template becomes
    // today's date before it is validated. Other steps validate the text as it stands.
    if (StepTraits(m_step).untouchedDateIsToday
        && Forms::DateFieldText(Text1) == m_session.dateFieldTemplate)
        Text1->setText(m_session.today);
    QString date = Forms::DateFieldText(Text1);
    // On refusal the guard puts the focus back on the date. The false result lets command1_Click
    // stop before posting.
    if (ValidateDateInWorkingYear(date, m_session))
        return true;
    m_guard.refocus(Text1);
    return false;
}

bool YearEndEntryWindow::text3_KeyPress(const QKeyEvent *event)
{
    // A true result consumes the key in eventFilter, so a refused key never reaches text3.
    return Forms::RefuseNonDigitKey(event);
}

bool YearEndEntryWindow::text2_LostFocus()
{
    // Empty text or a found sub-account is accepted and written back as returned. Anything else
    // beeps and keeps the focus in the field.
    const std::optional<QString> accepted = AcceptedTransitoryText(m_session, text2->text());
    if (accepted) {
        text2->setText(*accepted);
        return true;
    }
    Ui::dialogs().beep();
    m_guard.refocus(text2);
    return false;
}

bool YearEndEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == text3 && event->type() == QEvent::KeyPress)
        return text3_KeyPress(static_cast<const QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void YearEndEntryWindow::command1_Click()
{
    // The date is checked again here: "OK" may come straight from the date field.
    if (!Text1_LostFocus())
        return;
    // The document number and transitory text go as they stand. text2 is not checked again here,
    // and a refusal of it comes back from the posting as TransitoryRefused.
    YearEndEntry entry{Forms::DateFieldText(Text1), text3->text(), text2->text()};
    YearEndPosting posting;
    {
        // The busy cursor lives only for the posting call, so it is gone before any message box
        // below is shown.
        Ui::BusyCursor busy;
        posting = PostYearEndEntries(m_session, m_step, entry);
    }
    Ui::Dialogs &dialogs = Ui::dialogs();
    const Refusal &refusal = posting.saved.refusal;
    switch (posting.outcome) {
    case YearEndOutcome::AlreadyDone:
        // The step was already done: the refusal is shown and the window still closes as accepted.
        ShowRefusal(refusal);
        accept();
        return;
    case YearEndOutcome::AmountNotHeld:
        // The refusal is shown, and the window stays open with the focus where it was.
        ShowRefusal(refusal);
        return;
    case YearEndOutcome::TransitoryRefused:
    case YearEndOutcome::DateRefused:
    case YearEndOutcome::BookPrinted:
        // The refusal's focus names the field to return to: the transitory field if it names that
        // one, the date field for anything else.
        ShowRefusal(refusal);
        (refusal.focus == FieldRef(YearEndField::Transitory) ? text2 : Text1)
            ->setFocus(Qt::OtherFocusReason);
        return;
    case YearEndOutcome::Failed:
        // Failed reports that nothing was written, and the window stays open for another try.
        dialogs.message(QStringLiteral("Registrazione non effettuata: nessun movimento è stato "
                                       "scritto."),
                        QStringLiteral("Errore"), Ui::Icon::Exclamation);
        return;
    case YearEndOutcome::NothingToPost:
        // With nothing to post, the window closes as accepted without any message.
        accept();
        return;
    case YearEndOutcome::Posted:
        // Only the economic closing shows a follow-up notice after posting.
        if (m_step == YearEndStep::EconomicClosing)
            dialogs.message(EconomicClosingFollowUp(), QString(), Ui::Icon::Information);
        accept();
        return;
    }
}

void YearEndEntryWindow::Command2_Click()
{
    reject();
}

} // namespace YearEnd
