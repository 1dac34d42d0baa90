#include "purchases/purchasefixture.h"

#include "core/records/counterrecord.h"
#include "purchases/creditnote.h"
#include "purchases/purchaseinvoice.h"

using namespace Documents;
using namespace Purchases;

namespace {

// A purchase register printed for good up to a month takes no new, revised or
// cancelled document of that month or before, of either purchase kind.
class PurchaseRegisterRefusalTest : public PurchaseTest {
protected:
    void setPrintedMonth(const QString &counter, const QString &month)
    {
        CounterRecord record;
        record.text = month;
        ASSERT_EQ(WriteRecord(session.counterFile, counter, record, Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    struct Kind {
        const char *name;
        SaveOutcome (*save)(Session &, VatDocument &);
        SaveOutcome (*saveRevised)(Session &, VatDocument &, bool);
        std::optional<LoadedInvoice> (*openRevision)(Session &, const QString &);
    };
    static SaveOutcome saveInvoice(Session &s, VatDocument &doc) { return SavePurchaseInvoice(s, doc, false); }

    static VatDocument document(const Kind &kind, const QString &registrationDate,
                                const QString &registerNumber = QStringLiteral("1"))
    {
        VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
        doc.header.registrationDate = registrationDate;
        doc.header.documentDate = registrationDate;
        doc.header.registerNumber = registerNumber;
        if (QLatin1String(kind.name) == QLatin1String("nota credito")) {
            doc.header.documentNumber = QStringLiteral("12");
            doc.header.referenceNumber = QStringLiteral("77");
            doc.header.referenceDate = QStringLiteral("10/02/2024");
        }
        return doc;
    }

    bool warned(const QString &expectedMonth)
    {
        for (const ShownBox &box : dialogs().boxes()) {
            if (box.text.startsWith(
                    QStringLiteral("Il registro iva acquisti è stato stampato al mese di ")
                    + expectedMonth))
                return box.title == QStringLiteral("ATTENZIONE");
        }
        return false;
    }

    static const Kind kinds[2];
};

const PurchaseRegisterRefusalTest::Kind PurchaseRegisterRefusalTest::kinds[2] = {
    {"fattura", &PurchaseRegisterRefusalTest::saveInvoice, &SaveRevisedPurchaseInvoice,
     &OpenPurchaseInvoiceRevision},
    {"nota credito", &SaveSupplierCreditNote, &SaveRevisedSupplierCreditNote,
     &OpenSupplierCreditNoteRevision},
};

TEST_F(PurchaseRegisterRefusalTest, NewDocumentInAPrintedMonthIsRefusedTheMonthAfterAccepted)
{
    setPrintedMonth("regia1", "03");
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        dialogs().clear();
        VatDocument march = document(kind, "31/03/2024");
        const SaveOutcome inMarch = kind.save(session, march);
        if (inMarch.refused())
            ShowRefusal(inMarch.refusal);
        EXPECT_FALSE(inMarch.registrationNumber);
        EXPECT_TRUE(warned("Marzo"));
        VatDocument february = document(kind, "10/02/2024");
        const SaveOutcome inFebruary = kind.save(session, february);
        if (inFebruary.refused())
            ShowRefusal(inFebruary.refusal);
        EXPECT_FALSE(inFebruary.registrationNumber);
        EXPECT_TRUE(vatRecords().isEmpty());
    }
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        dialogs().clear();
        VatDocument april = document(kind, "01/04/2024");
        EXPECT_TRUE(kind.save(session, april).registrationNumber)
            << dialogs().boxes().value(0).text.toStdString();
        // Another register's printed month does not hold this one back.
        VatDocument secondRegister = document(kind, "15/03/2024", "2");
        EXPECT_TRUE(kind.save(session, secondRegister).registrationNumber)
            << dialogs().boxes().value(0).text.toStdString();
    }
    EXPECT_EQ(vatRecords().size(), 4);
}

TEST_F(PurchaseRegisterRefusalTest, RevisionOrCancellationOfAPrintedMonthDeletesNothing)
{
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        setPrintedMonth("regia1", "");
        dialogs().clear();
        VatDocument doc = document(kind, "15/03/2024");
        const std::optional<qint32> number = kind.save(session, doc).registrationNumber;
        ASSERT_TRUE(number);
        const int records = vatRecords().size();
        setPrintedMonth("regia1", "03");
        // Opening the revision is what takes a document out: refused, it stays.
        EXPECT_FALSE(kind.openRevision(session, QString::number(*number)));
        EXPECT_TRUE(warned("Marzo"));
        EXPECT_EQ(vatRecords().size(), records);
    }
}

TEST_F(PurchaseRegisterRefusalTest, RevisionMovedIntoAPrintedMonthIsRefused)
{
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        setPrintedMonth("regia1", "02");
        dialogs().clear();
        VatDocument doc = document(kind, "15/03/2024");
        const std::optional<qint32> number = kind.save(session, doc).registrationNumber;
        ASSERT_TRUE(number);
        std::optional<LoadedInvoice> loaded = kind.openRevision(session, QString::number(*number));
        ASSERT_TRUE(loaded);
        VatDocument revised = loaded->document;
        revised.header.registrationDate = QStringLiteral("28/02/2024");
        revised.header.documentDate = QStringLiteral("28/02/2024");
        const SaveOutcome revisedInFebruary = kind.saveRevised(session, revised, false);
        if (revisedInFebruary.refused())
            ShowRefusal(revisedInFebruary.refusal);
        EXPECT_FALSE(revisedInFebruary.registrationNumber);
        EXPECT_TRUE(warned("Febbraio"));
        revised.header.registrationDate = QStringLiteral("01/03/2024");
        EXPECT_TRUE(kind.saveRevised(session, revised, false).registrationNumber);
    }
}

} // namespace
