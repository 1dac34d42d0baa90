#include "sales/salesfixture.h"

#include "core/records/counterrecord.h"
#include "sales/salesdocument.h"
#include "platform/print/printengine.h"
#include "vatregisters/registerprint.h"

#include <QDialog>

using namespace Documents;
using namespace Sales;

namespace {

// A sales register printed for good up to a month takes no new, revised or
// cancelled invoice or credit note of that month or before.
class SalesRegisterRefusalTest : public SalesTest {
protected:
    void setPrintedMonth(const QString &counter, const QString &month)
    {
        CounterRecord record;
        record.text = month;
        ASSERT_EQ(WriteRecord(session.counterFile, counter, record, Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    static VatDocument documentOf(SalesKind kind, const QString &registrationDate,
                                  const QString &number, const QString &registerNumber = "1")
    {
        VatDocument doc = kind == SalesKind::Invoice
            ? document({{"Merci c/vendite", 100, "22", 22}}, 122, "Alfa Srl", number,
                       registerNumber)
            : creditNote({{"Merci c/vendite", 100, "22", 22}}, 122, "Alfa Srl", number);
        doc.header.registerNumber = registerNumber;
        doc.header.registrationDate = registrationDate;
        doc.header.documentDate = registrationDate;
        return doc;
    }

    bool warned(const QString &month)
    {
        for (const ShownBox &box : dialogs().boxes()) {
            if (box.text.startsWith(
                    QStringLiteral("Il registro iva vendite è stato stampato al mese di ") + month))
                return box.title == QStringLiteral("ATTENZIONE");
        }
        return false;
    }
};

const SalesKind Kinds[] = {SalesKind::Invoice, SalesKind::CreditNote};

TEST_F(SalesRegisterRefusalTest, NewDocumentInAPrintedMonthIsRefusedTheMonthAfterAccepted)
{
    setPrintedMonth("regiv1", "03");
    int number = 30;
    for (const SalesKind kind : Kinds) {
        SCOPED_TRACE(int(kind));
        dialogs().clear();
        VatDocument march = documentOf(kind, "31/03/2024", QString::number(++number));
        const SaveOutcome inMarch = SaveSalesDocument(session, kind, march);
        if (inMarch.refused())
            ShowRefusal(inMarch.refusal);
        EXPECT_FALSE(inMarch.registrationNumber);
        EXPECT_TRUE(warned("Marzo"));
        EXPECT_TRUE(vatRecords().isEmpty());
    }
    for (const SalesKind kind : Kinds) {
        SCOPED_TRACE(int(kind));
        dialogs().clear();
        VatDocument april = documentOf(kind, "02/04/2024", QString::number(++number));
        EXPECT_TRUE(SaveSalesDocument(session, kind, april).registrationNumber)
            << dialogs().boxes().value(0).text.toStdString();
        VatDocument secondRegister =
            documentOf(kind, "15/03/2024", QString::number(++number), "2");
        EXPECT_TRUE(SaveSalesDocument(session, kind, secondRegister).registrationNumber)
            << dialogs().boxes().value(0).text.toStdString();
    }
    EXPECT_EQ(vatRecords().size(), 4);
}

TEST_F(SalesRegisterRefusalTest, RevisionOrCancellationOfAPrintedMonthDeletesNothing)
{
    int number = 40;
    for (const SalesKind kind : Kinds) {
        SCOPED_TRACE(int(kind));
        setPrintedMonth("regiv1", "");
        dialogs().clear();
        VatDocument doc = documentOf(kind, "15/03/2024", QString::number(++number));
        const std::optional<qint32> registration =
            SaveSalesDocument(session, kind, doc).registrationNumber;
        ASSERT_TRUE(registration) << dialogs().boxes().value(0).text.toStdString();
        const int records = vatRecords().size();
        setPrintedMonth("regiv1", "04");
        EXPECT_FALSE(OpenSalesDocumentRevision(session, kind, QString::number(*registration)));
        EXPECT_TRUE(warned("Aprile"));
        EXPECT_EQ(vatRecords().size(), records);
    }
}

TEST_F(SalesRegisterRefusalTest, RevisionMovedIntoAPrintedMonthIsRefused)
{
    int number = 50;
    for (const SalesKind kind : Kinds) {
        SCOPED_TRACE(int(kind));
        setPrintedMonth("regiv1", "02");
        dialogs().clear();
        VatDocument doc = documentOf(kind, "15/03/2024", QString::number(++number));
        const std::optional<qint32> registration =
            SaveSalesDocument(session, kind, doc).registrationNumber;
        ASSERT_TRUE(registration);
        const auto loaded =
            OpenSalesDocumentRevision(session, kind, QString::number(*registration));
        ASSERT_TRUE(loaded);
        VatDocument revised = loaded->document;
        revised.header.registrationDate = QStringLiteral("28/02/2024");
        revised.header.documentDate = QStringLiteral("28/02/2024");
        const SaveOutcome inFebruary = SaveRevisedSalesDocument(session, kind, revised, false);
        if (inFebruary.refused())
            ShowRefusal(inFebruary.refusal);
        EXPECT_FALSE(inFebruary.registrationNumber);
        EXPECT_TRUE(warned("Febbraio"));
        revised.header.registrationDate = QStringLiteral("01/03/2024");
        EXPECT_TRUE(SaveRevisedSalesDocument(session, kind, revised, false).registrationNumber)
            << dialogs().boxes().value(0).text.toStdString();
    }
}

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
