// A second workstation registering sales and purchase invoices of register 1:
//   vatregisterprints_child serve FOLDER COMPANY YEAR
//       reads commands from its input and answers as ServePostings says:
//       "sales DATE NUMBER"    invoice NUMBER to "Alfa Srl", 100 + 22% VAT on
//                              "Merci c/vendite", registered on DATE
//       "purchase DATE NUMBER" invoice of "Rossi forniture" under protocol
//                              NUMBER, 100 + 22% VAT on "Merci c/acquisti"
//   vatregisterprints_child revise FOLDER COMPANY YEAR NUMBER
//       holds the revision of invoice registration NUMBER open as
//       HoldRevisionOpen says
#include "core/session.h"
#include "purchases/MCFA2.h"
#include "purchases/purchaseinvoice.h"
#include "sales/salesdocument.h"
#include "sales/salesrevisionwindow.h"
#include "support/heldrevision.h"
#include "support/workstationchild.h"
#include "support/servedpostings.h"

#include <QApplication>

#include <cstdio>

namespace {

Documents::VatDocument invoice(const QStringList &command, const QString &party,
                               const QString &account)
{
    Documents::VatDocument doc;
    doc.header.registrationDate = command.value(1);
    doc.header.registerNumber = QStringLiteral("1");
    doc.header.documentNumber = command.value(2);
    doc.header.protocolNumber = command.value(2);
    doc.header.documentDate = command.value(1);
    doc.header.description = QStringLiteral("Altra postazione");
    doc.header.party = party;
    doc.header.total = 122;
    doc.rows[0] = {account, 100, QStringLiteral("22"), 22};
    return doc;
}

SaveOutcome post(Session &session, const QStringList &command)
{
    if (command.value(0) == QLatin1String("sales")) {
        Documents::VatDocument doc =
            invoice(command, QStringLiteral("Alfa Srl"), QStringLiteral("Merci c/vendite"));
        return Sales::SaveSalesDocument(session, Sales::SalesKind::Invoice, doc);
    }
    Documents::VatDocument doc =
        invoice(command, QStringLiteral("Rossi forniture"), QStringLiteral("Merci c/acquisti"));
    return Purchases::SavePurchaseInvoice(session, doc, false);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScopedDialogs dialogs;
    const QStringList arguments = app.arguments();
    const bool serve = arguments.size() == 5 && arguments.at(1) == QLatin1String("serve");
    const bool revise = arguments.size() == 6 && arguments.at(1) == QLatin1String("revise");
    if (!serve && !revise) {
        std::fprintf(stderr, "usage: vatregisterprints_child serve FOLDER COMPANY YEAR\n"
                             "       vatregisterprints_child revise FOLDER COMPANY YEAR NUMBER\n");
        return 64;
    }
    Session session;
    if (!OpenChildYear(session, arguments))
        return 3;
    if (revise) {
        Sales::RegisterSalesRevisions();
        Purchases::RegisterPurchaseInvoiceRevision();
        return HoldRevisionOpen(dialogs.get(), session, arguments.at(5));
    }
    return ServePostings(dialogs.get(),
                         [&](const QStringList &command) { return post(session, command); });
}
