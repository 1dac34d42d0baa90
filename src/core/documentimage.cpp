/*
 * Decides from the session's document-image mode whether to register a just-saved document's
 * image, asking the user first for modes 11 to 13.
 */
#include "core/documentimage.h"

#include "core/session.h"
#include "platform/ui/messages.h"

namespace {

constexpr int AskFirst = 10;   // modes 11 to 13 ask before registering
constexpr int BothSides = 3;

bool modeCovers(int mode, DocumentImageKind kind)
{
    return mode == int(kind) || mode == BothSides;
}

} // namespace

bool OfferDocumentImage(const Session &session, DocumentImageKind kind)
{
    const int mode = session.parameters.documentImageMode;
    if (modeCovers(mode, kind))
        return true;
    // Mode 12 with Sales: 12 - 10 = 2 matches, so the user is asked.
    if (!modeCovers(mode - AskFirst, kind))
        return false;
    return Ui::messages().ask(QStringLiteral("Registrare l'immagine del documento?"), QString(),
                              Ui::Buttons::YesNo, Ui::Answer::Yes, Ui::Icon::Question)
        == Ui::Answer::Yes;
}
