/*
 * Sets up the entry windows of sales invoices and customer credit notes on the shared entry
 * window. It names the form's register field and gives the focus handlers to a SalesFields in
 * entry mode; save posts through SaveSalesDocument.
 */
#include "sales/salesentrywindow.h"

#include <QLineEdit>

namespace Sales {

using namespace Documents;

namespace {

WindowOptions entryWindow(SalesKind kind)
{
    const bool invoice = kind == SalesKind::Invoice;
    WindowOptions options;
    options.objectName = invoice ? QStringLiteral("mcfv") : QStringLiteral("mccv");
    options.caption = invoice ? QStringLiteral("Registrazione fattura vendita")
                           : QStringLiteral("Registrazione nota credito cliente");
    options.form = SalesFormOptions(kind);
    options.description =
        invoice ? QStringLiteral("Fattura vendita") : QStringLiteral("Nota credito");
    options.newPartyCaption = QStringLiteral("&Nuovo cliente");
    options.newPartyWindow = QStringLiteral("RCLIENTE");
    return options;
}

} // namespace

SalesEntryWindow::SalesEntryWindow(Session &session, SalesKind kind, QWidget *parent)
    : DocumentEntryWindow(session, entryWindow(kind), parent), m_kind(kind)
{
    // The form's Text8 is the register field; mcfv and mccv expose it under their own names.
    registerField = form->Text8;
    // SalesFields is built with revision false and lives as long as the window, because it holds
    // the handlers bound to the form.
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
