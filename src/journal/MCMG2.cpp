#include "journal/MCMG2.h"

#include "core/session.h"
#include "forms/windowroutines.h"
#include "journal/genericentryform.h"
#include "journal/genericrevision.h"
#include "journal/posting.h"
#include "platform/ui/dialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Journal {

MCMG2::MCMG2(Session &session, const QString &registrationNumber, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("MCMG2"));
    setWindowTitle(QStringLiteral("Revisione movimento generico"));

    form = new GenericEntryForm(session, GenericEntryForm::Mode::Revision, this);
    Text1 = form->Text1;
    text2 = form->text2;
    text3 = form->text3;
    text4 = form->text4;
    Spin1 = form->Spin1;
    command1 = new QPushButton(QStringLiteral("&Registra"), this);
    command1->setObjectName(QStringLiteral("command1"));
    command1->setAutoDefault(false);
    Command2 = new QPushButton(QStringLiteral("&Elimina"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(form);
    layout->addLayout(buttons);

    connect(command1, &QPushButton::clicked, this, &MCMG2::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MCMG2::Command2_Click);
    Forms::MapNumpadDecimalToComma(*this);

    Form_Load(registrationNumber);
}

void MCMG2::Form_Load(const QString &registrationNumber)
{
    Forms::ApplyFormBackground(*this, m_session);
    form->showEntry(OpenGenericEntryRevision(m_session, registrationNumber));
}

void MCMG2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        Forms::CentreWindow(*this);
    }
}

void MCMG2::closeEvent(QCloseEvent *event)
{
    // The registration has already left the journal: closing by the close box
    // would lose it without a word, so the user confirms it.
    if (!m_leaving
        && Ui::dialogs().ask(QStringLiteral("La registrazione è stata tolta dalla prima nota: "
                                            "chiudendo senza registrare resterà cancellata. "
                                            "Chiudere ugualmente?"),
                             QStringLiteral("ATTENZIONE"), Ui::Buttons::YesNo, Ui::Answer::No,
                             Ui::Icon::Question)
            != Ui::Answer::Yes) {
        event->ignore();
        return;
    }
    Forms::ClearSearchHint();
    QDialog::closeEvent(event);
}

// Esc does not close the window: the revised registration would be lost.
void MCMG2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MCMG2::command1_Click()
{
    if (!form->commitShownRows())
        return;
    GenericEntry entry = form->entry();
    const std::optional<qint32> saved = SaveRevisedGenericEntry(m_session, entry);
    form->showDocumentDate(entry.documentDate);
    if (!saved)
        return;
    m_leaving = true;
    Forms::ClearSearchHint();
    accept();
}

void MCMG2::Command2_Click()
{
    m_leaving = true;
    Forms::ClearSearchHint();
    reject();
}

void ShowGenericEntryRevision(Session &session, const QString &registrationNumber,
                              QWidget *parent)
{
    MCMG2 window(session, registrationNumber, parent);
    Ui::dialogs().execModal(window);
}

} // namespace Journal
