#include "salesrefusalfixture.h"

using namespace Documents;
using namespace Sales;

namespace {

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

} // namespace
