/*
 * Checks that each table operation whose data file has been removed fails and is told about it
 * only once, by the report of its refused open. The cases share the fixture's session, and the
 * shown dialogs are cleared before each case so that only that case's boxes are counted.
 */
#include "tablesfixture.h"

#include "core/parameters.h"
#include "tables/paymentterms.h"
#include "tables/vatbalances.h"

#include <functional>

using namespace Tables;

namespace {

using RefusedOpenTest = TablesTest;

// A file whose open is refused is told once, by the open's own report: what
// would have been read, written or closed through it is not reported again.
TEST_F(RefusedOpenTest, IsToldOnceByItsOpen)
{
    const struct {
        const char *name;
        const char *code;
        // The position that the open's report must name, as reportedPositions reads it from the
        // box text.
        int openPosition;
        std::function<bool(Session &)> run;  // true when the work was done
    } cases[] = {
        {"the start-up's settings", "param", 109, [](Session &s) { return ReadParameters(s); }},
        {"the settings saved", "param", 1310,
         [](Session &s) { return SaveParameters(s, s.parameters); }},
        {"a payment condition shown", "cpag", 21,
         [](Session &s) { return ReadPaymentTerms(s, QStringLiteral("Rimessa diretta"), 999)
                                     .has_value(); }},
        {"a payment condition added", "cpag", 21,
         [](Session &s) {
             return AddPaymentTerms(s, {.description = QStringLiteral("Nuova")}).result
                 != AddTermsResult::NotWritten;
         }},
        {"the previous year's credit", "si", 34,
         [](Session &s) { return StorePreviousYearCredit(s, 10); }},
        {"a period's balance", "si", 34,
         [](Session &s) { return StorePeriodBalance(s, SettlementKind::Monthly, 1, 10); }},
    };
    // All three files are removed up front, so every case below meets a refused open.
    for (const char *code : {"param", "cpag", "si"})
        ASSERT_EQ(Isam::kill(DataFileName(session, QString::fromLatin1(code))), Isam::StatusOk);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().clear();
        EXPECT_FALSE(c.run(session));
        // A single position means that nothing done after the failed open was reported again.
        EXPECT_EQ(reportedPositions(), QList<int>{c.openPosition});
        // The one report fills two boxes: a title text, then the details that name the operation.
        ASSERT_EQ(messages().size(), 2);
        EXPECT_EQ(messages().first(), "ERRORE DOS");
        EXPECT_TRUE(messages().last().contains("Operazione: apertura file\r"));
    }
}

} // namespace
