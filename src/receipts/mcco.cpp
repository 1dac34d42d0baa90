#include "receipts/mcco.h"

#include "receipts/dailyreceipts.h"

#include <QLineEdit>

namespace Receipts {

using namespace Documents;

namespace {

WindowSpec entryWindow()
{
    WindowSpec spec;
    spec.objectName = QStringLiteral("mcco");
    spec.caption = QStringLiteral("Registrazione corrispettivo");
    spec.form = ReceiptsFormOptions();
    spec.description = QStringLiteral("Corrispettivo");
    spec.checkCaption = QStringLiteral("Scorporo Iva ");
    spec.numberMayChange = true;
    return spec;
}

} // namespace

mcco::mcco(Session &session, QWidget *parent)
    : DocumentEntryWindow(session, entryWindow(), parent), TEXT7(form->Text8)
{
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
