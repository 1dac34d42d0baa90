#include "journal/MCMG.h"

#include "accounts/accountentryopener.h"
#include "core/session.h"
#include "forms/windowroutines.h"
#include "journal/genericentryform.h"
#include "journal/posting.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Journal {
namespace {

QPushButton *newButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

MCMG::MCMG(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("MCMG"));
    setWindowTitle(QStringLiteral("Registrazione movimento generico"));

    form = new GenericEntryForm(session, GenericEntryForm::Mode::Entry, this);
    Text1 = form->Text1;
    text2 = form->text2;
    text3 = form->text3;
    text4 = form->text4;
    Spin1 = form->Spin1;
    command1 = newButton(QStringLiteral("command1"), QStringLiteral("&Registra"), this);
    command3 = newButton(QStringLiteral("command3"), QStringLiteral("Nuovo &sottoc."), this);
    command4 = newButton(QStringLiteral("command4"), QStringLiteral("&Annulla"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1);
    buttons->addWidget(command3);
    buttons->addWidget(command4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(form);
    layout->addLayout(buttons);

    connect(command1, &QPushButton::clicked, this, &MCMG::command1_Click);
    connect(command3, &QPushButton::clicked, this, &MCMG::command3_Click);
    connect(command4, &QPushButton::clicked, this, &MCMG::command4_Click);
    Forms::MapNumpadDecimalToComma(*this);

    Form_Load();
}

void MCMG::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    GenericEntry blank;
    blank.registrationDate = m_session.dateFieldTemplate;
    form->showEntry(blank);
    Text1->setCursorPosition(0);
}

void MCMG::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Centred across, at the top of the child-window area.
    QWidget *moved = this;
    QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea()) {
        moved = sub;
        area = QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
    }
    moved->move(area.left() + qMax(0, (area.width() - moved->frameGeometry().width()) / 2),
                area.top() + 1);
    Text1->setFocus(Qt::OtherFocusReason);
}

void MCMG::closeEvent(QCloseEvent *event)
{
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

void MCMG::command1_Click()
{
    if (!form->commitShownRows())
        return;
    GenericEntry entry = form->entry();
    const std::optional<qint32> saved = SaveGenericEntry(m_session, entry);
    form->showDocumentDate(entry.documentDate);
    if (saved)
        form->clearForNextEntry();
}

// The chart entry window opens beside the entry, which stays as typed.
void MCMG::command3_Click()
{
    AccountEntryOpener::open();
}

void MCMG::command4_Click()
{
    close();
}

} // namespace Journal
