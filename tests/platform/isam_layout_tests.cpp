/*
 * Tests the ISAM layout parser. Each case parses layout text with Layout::parse and checks the
 * field count, which field numbers are indexes, single FieldSpecs, and that text() gives the input
 * back. Malformed text must give a false result, and commas between fields may be left out.
 * emptyRecord must give one empty or zero value per field, with a list for each array field.
 */
#include "platform/isam/isam.h"

#include <gtest/gtest.h>

using namespace Isam;

namespace {

const QString ChartLayout = QStringLiteral(
    "x30$,$,$,X16$,$,$,x2$,$,#,#,#,#,$,$,X10$,X5$,$,X15$,$,x2$,$,$,$,$,$,$,$,$,#,%,%,%,%,%,%,%,"
    "$,#,$,$,#,%,$,#,#,%,$,#,%,$,$,%,$,$,$,#,#,x31$,x32$,A31$,A31$,A31$");
const QString JournalLayout = QStringLiteral("x8$,$,$,$,$,#,#,x8$,$,x19$,x13$,x14$,$,$,%,$");

// Probes from 0 to fieldCount()+1, one past each end of the 1-based field range, so the expected
// lists also check that isIndex is false outside that range.
QList<int> indexes(const Layout &layout)
{
    QList<int> keys;
    for (int n = 0; n <= layout.fieldCount() + 1; ++n) {
        if (layout.isIndex(n))
            keys.append(n);
    }
    return keys;
}

TEST(IsamLayout, ParsesTheCatalogueLayouts)
{
    struct Case {
        QString text;
        int fieldCount;
        QList<int> indexes;
    };
    const Case cases[] = {
        {ChartLayout, 62, {1, 4, 7, 15, 16, 18, 20, 58, 59}},
        {JournalLayout, 16, {1, 8, 10, 11, 12}},
        {QStringLiteral("&,$"), 2, {}},
        {QStringLiteral("X50$,#"), 2, {1}},
        {QStringLiteral("$,A13#"), 2, {}},
        {QStringLiteral("#############"), 13, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto layout = Layout::parse(c.text);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->fieldCount(), c.fieldCount);
        EXPECT_EQ(indexes(*layout), c.indexes);
        EXPECT_EQ(layout->text(), c.text);
    }
}

TEST(IsamLayout, ChartArraysCountAsSingleFields)
{
    const auto chart = Layout::parse(ChartLayout);
    ASSERT_TRUE(chart);
    // fields() is 0-based, so at(57) is field 58, the x31$ index field, whose width goes in the
    // third slot; the A31$ arrays below carry their count in the second slot instead.
    EXPECT_EQ(chart->fields().at(57), (FieldSpec{FieldType::Text, 0, 31}));
    EXPECT_EQ(chart->fields().at(58), (FieldSpec{FieldType::Text, 0, 32}));
    for (int n = 60; n <= 62; ++n)
        EXPECT_EQ(chart->fields().at(n - 1), (FieldSpec{FieldType::Text, 31, 0}));
    EXPECT_FALSE(chart->isIndex(60));
    EXPECT_EQ(chart->fields().at(29).type, FieldType::Int16);
}

TEST(IsamLayout, CommasAreOptional)
{
    const auto plain = Layout::parse(QStringLiteral("#############"));
    const auto separated = Layout::parse(QStringLiteral("#,#,#,#,#,#,#,#,#,#,#,#,#"));
    ASSERT_TRUE(plain && separated);
    EXPECT_EQ(plain->fields(), separated->fields());
    EXPECT_EQ(Layout::parse(QStringLiteral("x8$$&%A2#"))->fields(),
              Layout::parse(QStringLiteral("x8$,$,&,%,A2#"))->fields());
}

TEST(IsamLayout, RejectsMalformedLayouts)
{
    // These cover a missing type, zero counts, a width on a numeric type, doubled or reordered
    // prefixes, a trailing prefix or comma, unknown characters and too wide a width.
    for (const char *text : {"", ",", "x$", "x0$", "A0#", "x5#", "x5&", "x5A3$", "A3x5$", "x5",
                             "$,x8", "$?", "$ #", "x5x6$", "A2A3#", "y5$", "x1234567$"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Layout::parse(QString::fromLatin1(text)));
    }
}

TEST(IsamLayout, EmptyRecordHasTheLayoutsShape)
{
    const auto layout = Layout::parse(QStringLiteral("$,#,%,&,A3$,A2%"));
    ASSERT_TRUE(layout);
    const Record record = emptyRecord(*layout);
    ASSERT_EQ(record.size(), 6);
    // Each type maps to its own empty value: $ to QString, # to double, % to qint16 and & to
    // qint32.
    EXPECT_EQ(record.at(0), QVariant(QString()));
    EXPECT_EQ(record.at(1), QVariant(0.0));
    EXPECT_EQ(record.at(2), QVariant::fromValue(qint16(0)));
    EXPECT_EQ(record.at(3), QVariant::fromValue(qint32(0)));
    EXPECT_EQ(record.at(4).toList(), (QVariantList{QString(), QString(), QString()}));
    EXPECT_EQ(record.at(5).toList(),
              (QVariantList{QVariant::fromValue(qint16(0)), QVariant::fromValue(qint16(0))}));
    EXPECT_EQ(emptyRecord(*Layout::parse(ChartLayout)).size(), 62);
}

} // namespace
