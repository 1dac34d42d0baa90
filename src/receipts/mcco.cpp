#include "receipts/mcco.h"

#include "forms/windowroutines.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace Receipts {

mcco::mcco(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("mcco"));
    setWindowTitle(QStringLiteral("Registrazione corrispettivo"));
    panel = new ReceiptsPanel(session, ReceiptsPanel::Mode::Entry, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    Forms::MapNumpadDecimalToComma(*this);
    connect(panel, &ReceiptsPanel::closeRequested, this, &QWidget::close);
    Forms::ApplyFormBackground(*this, m_session);
}

void mcco::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    Forms::PlaceWindow(*this);
    panel->focusFirstField();
}

void mcco::closeEvent(QCloseEvent *event)
{
    panel->setHandlersEnabled(false);
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

} // namespace Receipts
