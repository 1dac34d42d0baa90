#include "documents/vatdocument.h"

#include <gtest/gtest.h>

using namespace Documents;

namespace {

// VAT from the taxable amount: the product is brought to four decimals before
// the half cent is added, so an exact half cent always rounds up.
struct VatFromBaseCase {
    double taxable;
    double rate;
    double vat;
};

class VatFromBaseTest : public ::testing::TestWithParam<VatFromBaseCase> {};

TEST_P(VatFromBaseTest, RoundsHalfUpAfterTheTenThousandth)
{
    const VatFromBaseCase c = GetParam();
    EXPECT_DOUBLE_EQ(RowVatAmount(c.taxable, c.rate), c.vat);
}

INSTANTIATE_TEST_SUITE_P(Cases, VatFromBaseTest,
                         ::testing::Values(VatFromBaseCase{100, 20, 20},
                                           VatFromBaseCase{2.85, 10, 0.29},
                                           VatFromBaseCase{0.05, 10, 0.01},
                                           VatFromBaseCase{0.02, 20, 0},
                                           VatFromBaseCase{83.38, 20, 16.68},
                                           VatFromBaseCase{1.15, 10, 0.12}));

// VAT extracted from a gross amount: the taxable is the gross over (1 + rate)
// floored to the cent after adding half a cent, in floating point; a taxable
// whose own VAT overshoots the gross by exactly one cent gives that cent to
// the VAT; -0.01 is left alone. Taxable + VAT is always the gross.
struct ExtractCase {
    double gross;
    double rate;
    double taxable;
    double vat;
};

class ExtractVatTest : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractVatTest, SplitsTheGrossIntoTaxableAndVat)
{
    const ExtractCase c = GetParam();
    const VatSplit split = ExtractVat(c.gross, c.rate);
    EXPECT_DOUBLE_EQ(split.taxable, c.taxable);
    EXPECT_DOUBLE_EQ(split.vat, c.vat);
    EXPECT_DOUBLE_EQ(split.taxable + split.vat, c.gross);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractVatTest,
                         ::testing::Values(ExtractCase{120, 20, 100, 20},
                                           ExtractCase{100, 20, 83.33, 16.67},
                                           // 83.38 + 16.68 overshoots by a cent: it moves.
                                           ExtractCase{100.05, 20, 83.37, 16.68},
                                           // 83.97 + 16.79 falls a cent short: kept.
                                           ExtractCase{100.77, 20, 83.97, 16.80},
                                           ExtractCase{122, 22, 100, 22},
                                           ExtractCase{110, 10, 100, 10},
                                           ExtractCase{3.14, 10, 2.85, 0.29},
                                           ExtractCase{0.01, 22, 0.01, 0},
                                           ExtractCase{0, 22, 0, 0}));

// The net amount a split leaves is split again only when asked for: the
// second split of 120 at 20 % is the Part's own "100 falls to 83.33" case.
TEST(ExtractVatTest, SplittingTheNetAgainGivesLessWhichIsWhyTheGridKeepsTheGross)
{
    const VatSplit once = ExtractVat(120, 20);
    const VatSplit twice = ExtractVat(once.taxable, 20);
    EXPECT_DOUBLE_EQ(twice.taxable, 83.33);
    EXPECT_DOUBLE_EQ(twice.vat, 16.67);
}

} // namespace
