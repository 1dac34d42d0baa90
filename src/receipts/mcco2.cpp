#include "receipts/mcco2.h"

#include "core/records/journalrecords.h"
#include "journal/revisionregistry.h"
#include "receipts/dailyreceipts.h"

#include <QLineEdit>

namespace Receipts {

using namespace Documents;

namespace {

WindowSpec revisionWindow()
{
    WindowSpec spec;
    spec.objectName = QStringLiteral("mcco2");
    spec.caption = QStringLiteral("Revisione corrispettivo");
    spec.closeQuestion = QStringLiteral("Il corrispettivo è stato tolto dalla prima nota: "
                                        "chiudendo senza registrare resterà cancellato. "
                                        "Chiudere ugualmente?");
    spec.caretAtStart = true;
    spec.form = ReceiptsFormOptions();
    spec.checkCaption = QStringLiteral("Scorporo Iva ");
    spec.numberMayChange = true;
    return spec;
}

} // namespace

mcco2::mcco2(Session &session, const QString &registrationNumber, QWidget *parent)
    : DocumentRevisionWindow(session, revisionWindow(), parent), TEXT7(form->Text8)
{
    m_fields = std::make_unique<ReceiptsFields>(session, true, form, Check1);
    if (const std::optional<VatDocument> loaded =
            OpenDailyReceiptsRevision(m_session, registrationNumber))
        showLoaded(*loaded);
}

mcco2::~mcco2() = default;

SaveOutcome mcco2::save(VatDocument &doc)
{
    return SaveDailyReceipts(m_session, doc, SaveUse::Revision);
}

void RegisterDailyReceiptsRevision()
{
    RevisionRegistry::registerOpener(QString(EntryKind::DailyReceiptsEntry),
                                     &ShowRevision<mcco2>);
}

} // namespace Receipts
