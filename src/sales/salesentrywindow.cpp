#include "sales/salesentrywindow.h"

#include <QLineEdit>

namespace Sales {

using namespace Documents;

namespace {

WindowSpec entryWindow(SalesKind kind)
{
    const bool invoice = kind == SalesKind::Invoice;
    WindowSpec spec;
    spec.objectName = invoice ? QStringLiteral("mcfv") : QStringLiteral("mccv");
    spec.caption = invoice ? QStringLiteral("Registrazione fattura vendita")
                           : QStringLiteral("Registrazione nota credito cliente");
    spec.form = SalesFormOptions(kind);
    spec.description = invoice ? QStringLiteral("Fattura vendita") : QStringLiteral("Nota credito");
    spec.newPartyCaption = QStringLiteral("&Nuovo cliente");
    spec.newPartyWindow = QStringLiteral("RCLIENTE");
    return spec;
}

} // namespace

SalesEntryWindow::SalesEntryWindow(Session &session, SalesKind kind, QWidget *parent)
    : DocumentEntryWindow(session, entryWindow(kind), parent), m_kind(kind)
{
    registerField = form->Text8;
    m_fields = std::make_unique<SalesFields>(session, kind, false, form);
}

SalesEntryWindow::~SalesEntryWindow() = default;

SaveOutcome SalesEntryWindow::save(VatDocument &doc)
{
    return SaveSalesDocument(m_session, m_kind, doc);
}

mcfv::mcfv(Session &session, QWidget *parent)
    : SalesEntryWindow(session, SalesKind::Invoice, parent), TEXT7(registerField)
{
}

mccv::mccv(Session &session, QWidget *parent)
    : SalesEntryWindow(session, SalesKind::CreditNote, parent),
      text9(registerField),
      TEXT7(form->referenceNumber),
      Text8(form->referenceDate)
{
}

} // namespace Sales
