#include "vatregisters/salesrefusalfixture.h"

#include "platform/print/printengine.h"
#include "vatregisters/registerprint.h"

#include <QDialog>

using namespace Documents;
using namespace Sales;

namespace {

// Posted through the sales windows' own saves, an invoice with a 22% and an
// exempt row and a credit note: the register's totals per code are their sums.
TEST_F(SalesRegisterRefusalTest, RegisterTotalsAreTheSumsOfThePostedDocuments)
{
    VatDocument invoice = document({{"Merci c/vendite", 100, "22", 22}, {"Prestazioni", 50, "ES", 0}},
                                   172, "Alfa Srl", "5");
    invoice.header.registrationDate = QStringLiteral("05/03/2024");
    invoice.header.documentDate = QStringLiteral("05/03/2024");
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::Invoice, invoice).registrationNumber)
        << dialogs().boxes().value(0).text.toStdString();
    VatDocument note = creditNote({{"Merci c/vendite", 20, "22", 4.4}}, 24.4, "Alfa Srl", "6");
    note.header.registrationDate = QStringLiteral("06/03/2024");
    note.header.documentDate = QStringLiteral("06/03/2024");
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::CreditNote, note).registrationNumber)
        << dialogs().boxes().value(0).text.toStdString();

    VatRegisters::RegisterPrintOptions options;
    options.month = 3;
    options.preview = true;
    dialogs().scriptModal([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_EQ(VatRegisters::PrintVatRegister(session, VatRegisters::RegisterKind::Sales, options)
                  .rowsPrinted,
              3);
    const QStringList page = Print::engine().document().pages().value(0);
    const QString gap(13, QLatin1Char(' '));
    EXPECT_TRUE(page.contains("22  " + gap + "         80,00         17,60"))
        << page.join('\n').toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Esente art. 10 DP") + "         50,00          0,00"))
        << page.join('\n').toStdString();
    EXPECT_TRUE(page.contains(QString(17, QLatin1Char(' ')) + "        130,00         17,60"));
}

} // namespace
