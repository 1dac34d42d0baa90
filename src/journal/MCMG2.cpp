/*
 * Modal revision window for an existing generic registration. The constructor builds the entry
 * form in revision mode with "&Registra" and "&Elimina". Form_Load then opens the registration,
 * which yields either a refusal or the entry. A refusal is shown to the user and leaves m_loaded
 * false. ShowGenericEntryRevision builds the window on the stack and runs it only when it loaded.
 * "&Registra" leaves with Accepted only after the revised entry is saved without refusal.
 * "&Elimina" leaves with Rejected and saves nothing.
 */
#include "journal/MCMG2.h"

#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/windowroutines.h"
#include "journal/genericentryform.h"
#include "journal/genericrevision.h"
#include "journal/posting.h"
#include "platform/ui/dialogs.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace Journal {

MCMG2::MCMG2(Session &session, const QString &registrationNumber, QWidget *parent)
    : RevisionDialog(parent), GenericEntryWindow(session)
{
    setObjectName(QStringLiteral("MCMG2"));
    setWindowTitle(QStringLiteral("Revisione movimento generico"));
    setCloseQuestion(QStringLiteral("La registrazione è stata tolta dalla prima nota: "
                                    "chiudendo senza registrare resterà cancellata. "
                                    "Chiudere ugualmente?"));

    auto *entryForm = new GenericEntryForm(session, GenericEntryForm::Mode::Revision, this);
    const QList<QPushButton *> buttons =
        buildEntryWindow(this, entryForm,
                         {{QStringLiteral("command1"), QStringLiteral("&Registra")},
                          {QStringLiteral("Command2"), QStringLiteral("&Elimina")}});
    command1 = buttons[0];
    Command2 = buttons[1];
    Forms::SetClosingButton(Command2);

    connect(command1, &QPushButton::clicked, this, &MCMG2::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MCMG2::Command2_Click);

    Form_Load(registrationNumber);
}

void MCMG2::Form_Load(const QString &registrationNumber)
{
    Forms::ApplyFormBackground(*this, m_session);
    const std::variant<GenericEntry, Refusal> opened =
        OpenGenericEntryRevision(m_session, registrationNumber);
    // Returning before m_loaded is set keeps isLoaded() false, so ShowGenericEntryRevision never
    // runs this window modally.
    if (const Refusal *refusal = std::get_if<Refusal>(&opened)) {
        ShowRefusal(*refusal);
        return;
    }
    m_loaded = true;
    form->showEntry(std::get<GenericEntry>(opened));
}

void MCMG2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        Forms::CentreWindow(*this);
    }
}

void MCMG2::command1_Click()
{
    // On a refused save the dialog stays open with the entry as typed.
    if (form->saveShownEntry(SaveRevisedGenericEntry).refused())
        return;
    leave(QDialog::Accepted);
}

void MCMG2::Command2_Click()
{
    // Leaves without saving the shown entry.
    leave(QDialog::Rejected);
}

void ShowGenericEntryRevision(Session &session, const QString &registrationNumber,
                              QWidget *parent)
{
    // The window lives on the stack: execModal blocks until it is left, and it is destroyed when
    // this function returns.
    MCMG2 window(session, registrationNumber, parent);
    // A registration that could not be loaded whole was left as it was, and
    // the user told why: there is nothing to revise.
    if (window.isLoaded())
        Ui::dialogs().execModal(window);
}

} // namespace Journal
