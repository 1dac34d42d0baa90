/*
 * Entry window for daily receipts: the base window runs the form built from these options,
 * ReceiptsFields adds the receipts handlers, and save posts each document as new receipts before
 * the window clears for the next.
 */
#include "receipts/mcco.h"

#include "receipts/dailyreceipts.h"

#include <QLineEdit>

namespace Receipts {

using namespace Documents;

namespace {

WindowOptions entryWindow()
{
    WindowOptions options;
    options.objectName = QStringLiteral("mcco");
    options.caption = QStringLiteral("Registrazione corrispettivo");
    options.form = ReceiptsFormOptions();
    options.description = QStringLiteral("Corrispettivo");
    options.checkCaption = QStringLiteral("Scorporo Iva ");
    options.numberMayChange = true;
    return options;
}

} // namespace

mcco::mcco(Session &session, QWidget *parent)
    : DocumentEntryWindow(session, entryWindow(), parent), TEXT7(form->Text8)
{
    // Made in the body, after the base has built the form whose fields the handlers connect to.
    m_fields = std::make_unique<ReceiptsFields>(session, false, form, Check1);
}

mcco::~mcco() = default;

SaveOutcome mcco::save(VatDocument &doc)
{
    return SaveDailyReceipts(m_session, doc, SaveUse::NewReceipts);
}

void mcco::clearForNext()
{
    DocumentEntryWindow::clearForNext();
    Text1->setCursorPosition(0);
}

} // namespace Receipts
