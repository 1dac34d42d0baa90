#pragma once

#include "core/session.h"
#include "receipts/dailyreceipts.h"

// The day's takings a workstation program registers, as its window fills them:
// 122,00 on "Cassa" against "Vendite negozio" at 22%, in register 1 under the
// number the field proposes.
inline Documents::VatDocument ShopReceipts(Session &session)
{
    Documents::VatDocument doc;
    doc.header.registrationDate = QStringLiteral("15/03/") + session.workingYear;
    doc.header.registerNumber = QStringLiteral("1");
    doc.header.documentNumber =
        QString::number(Receipts::ProposeReceiptsNumber(session, QStringLiteral("1")).inUse);
    doc.header.description = QStringLiteral("Corrispettivo");
    doc.header.party = QStringLiteral("Cassa");
    doc.header.total = 122;
    doc.rows[0] = {QStringLiteral("Vendite negozio"), 100, QStringLiteral("22"), 22};
    return doc;
}
