/*
 * Revision window for daily receipts: the constructor reopens the registration, which already
 * removes it from the books, and fills the form only when that succeeded. Save posts the edited
 * document back as a revision, and RegisterDailyReceiptsRevision ties this window to the journal
 * browser.
 */
#include "receipts/mcco2.h"

#include "core/records/journalrecords.h"
#include "journal/revisionregistry.h"
#include "receipts/dailyreceipts.h"

#include <QLineEdit>

namespace Receipts {

using namespace Documents;

namespace {

WindowOptions revisionWindow()
{
    WindowOptions options;
    options.objectName = QStringLiteral("mcco2");
    options.caption = QStringLiteral("Revisione corrispettivo");
    options.closeQuestion = QStringLiteral("Il corrispettivo è stato tolto dalla prima nota: "
                                        "chiudendo senza registrare resterà cancellato. "
                                        "Chiudere ugualmente?");
    options.caretAtStart = true;
    options.form = ReceiptsFormOptions();
    options.checkCaption = QStringLiteral("Scorporo Iva ");
    options.numberMayChange = true;
    return options;
}

} // namespace

mcco2::mcco2(Session &session, const QString &registrationNumber, QWidget *parent)
    : DocumentRevisionWindow(session, revisionWindow(), parent), TEXT7(form->Text8)
{
    m_fields = std::make_unique<ReceiptsFields>(session, true, form, Check1);
    // On nullopt the user has already been told and nothing was deleted, so the form stays empty.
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
    // Keyed by the daily receipts entry kind, so registrations of that kind open through
    // ShowRevision<mcco2>.
    RevisionRegistry::registerOpener(QString(EntryKind::DailyReceiptsEntry),
                                     &ShowRevision<mcco2>);
}

} // namespace Receipts
