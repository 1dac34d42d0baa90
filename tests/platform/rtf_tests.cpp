/*
 * Tests the RichText RTF writer and reader. Documents are built with a cursor from char formats
 * made by format(), written with ToRtf and read back with FromRtf, then compared run by run and
 * block by block through runsOf and expectSameRuns. Other cases feed in hand-written RTF, text
 * that is not RTF, damaged groups, odd font names, broken escapes and \bin payloads. Most round
 * trips also write the read document again and require the same RTF, so a write, read, write cycle
 * must not drift.
 */
#include "platform/text/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

// One formatting run as the tests compare it: its text and the character properties that must
// survive a round trip.
struct TextRun {
    QString text;
    QString family;
    double size;
    bool bold, italic, underline, strike;
    QColor colour;  // invalid: the text's default colour
};

// Yields one TextRun per fragment, walking blocks and then fragments in document order. When
// alignments is given, each block's alignment is also appended, so paragraph layout is compared
// alongside the runs. The family is the first entry of fontFamilies, or empty when none is set.
QList<TextRun> runsOf(const QTextDocument &document, QList<Qt::Alignment> *alignments = nullptr)
{
    QList<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (alignments)
            alignments->append(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            runs.append({it.fragment().text(), families.value(0), f.fontPointSize(),
                         f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline(),
                         f.fontStrikeOut(),
                         f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                                     : QColor()});
        }
    }
    return runs;
}

void expectSameRuns(const QList<TextRun> &a, const QList<TextRun> &b)
{
    // ASSERT returns from the function on a count mismatch, which keeps b[i] below in range.
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        // The streamed index tells which run differs.
        EXPECT_EQ(a[i].text, b[i].text) << i;
        EXPECT_EQ(a[i].family, b[i].family) << i;
        // Compared within a few ULPs, so 11.5 parsed back from text still matches.
        EXPECT_DOUBLE_EQ(a[i].size, b[i].size) << i;
        EXPECT_EQ(a[i].bold, b[i].bold) << i;
        EXPECT_EQ(a[i].italic, b[i].italic) << i;
        EXPECT_EQ(a[i].underline, b[i].underline) << i;
        EXPECT_EQ(a[i].strike, b[i].strike) << i;
        EXPECT_EQ(a[i].colour, b[i].colour) << i;
    }
}

// Every property is set explicitly, even the false ones, so both sides of a comparison hold
// defined values. The colour is set only when valid, so the default leaves the foreground unset,
// which runsOf reports as an invalid QColor.
QTextCharFormat format(const QString &family, double size, bool bold = false, bool italic = false,
                       bool underline = false, bool strike = false, QColor colour = QColor())
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(size);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontStrikeOut(strike);
    if (colour.isValid())
        f.setForeground(colour);
    return f;
}

} // namespace

// One document that uses alignment, size, bold, italic, underline, strike and colour, RTF syntax
// characters, characters outside ASCII, a tab and an empty paragraph.
TEST(RichText, EverythingTheNotesEditorOffersComesBackAsWritten)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The block format is set before any text, so the first block is the centred one.
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("Consegna "), format(QStringLiteral("Arial"), 10));
    cursor.insertText(QStringLiteral("urgente"), format(QStringLiteral("Arial"), 14, true, false, false,
                                                        false, QColor(200, 0, 0)));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    // The braces and the backslash are RTF syntax and must be escaped; à, €, the dash and later
    // the Greek letters lie outside ASCII and must decode back exactly.
    cursor.insertText(QStringLiteral("Perché {sì} \\ no: città, € 10 — ok"),
                      format(QStringLiteral("Liberation Serif"), 11.5, false, true, true, true));
    // Two default blocks in a row leave an empty paragraph between the right-aligned one and the
    // Greek one: four blocks in all, the last two read back as AlignLeft.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("Ελλάδα\tfine"), format(QStringLiteral("Arial"), 9, false,
                                                             false, false, false, QColor(0, 0, 255)));

    const QString rtf = RichText::ToRtf(document);
    EXPECT_TRUE(RichText::IsRtf(rtf));
    QTextDocument read;
    EXPECT_TRUE(RichText::FromRtf(rtf, read));
    QList<Qt::Alignment> written, readBack;
    // The read alignments are checked against the written ones and also against the literal list,
    // so a writer and a reader that both lost alignment would still fail.
    const QList<TextRun> original = runsOf(document, &written);
    expectSameRuns(runsOf(read, &readBack), original);
    EXPECT_EQ(readBack, written);
    EXPECT_EQ(readBack, (QList<Qt::Alignment>{Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft,
                                              Qt::AlignLeft}));
    // The plain text catches lost paragraph breaks and the tab.
    EXPECT_EQ(read.toPlainText(), document.toPlainText());
    // Written again, it is the same text: nothing drifts from save to save.
    EXPECT_EQ(RichText::ToRtf(read), rtf);
}

TEST(RichText, ReadsWhatARichEditBoxStores)
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\qc\\f0\\fs17 Pagamento "
        "\\cf1\\b anticipato\\cf0\\b0\\par\r\n"
        "\\pard\\f1\\fs24\\i Citt\\'e0 di Forl\\'ec \\u8364?\\i0\\par\r\n}\r\n");
    QTextDocument document;
    ASSERT_TRUE(RichText::FromRtf(rtf, document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Pagamento anticipato\nCittà di Forlì €"));
    QList<Qt::Alignment> alignments;
    const QList<TextRun> runs = runsOf(document, &alignments);
    EXPECT_EQ(alignments, (QList<Qt::Alignment>{Qt::AlignHCenter, Qt::AlignLeft}));
    // Three runs: "Pagamento " in Arial, "anticipato" bold and red, and the whole second
    // paragraph. \fs counts half-points, so \fs17 is 8.5.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].family, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(runs[0].size, 8.5);
    EXPECT_TRUE(runs[1].bold);
    // \cf1 takes the first real colour after the empty default entry.
    EXPECT_EQ(runs[1].colour, QColor(255, 0, 0));
    EXPECT_EQ(runs[2].family, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(runs[2].italic);
    EXPECT_FALSE(runs[2].bold);
}

TEST(RichText, TextThatIsNoRtfIsTakenAsPlainText)
{
    QTextDocument document;
    // False marks the input as not RTF, yet the document still receives the text unchanged.
    EXPECT_FALSE(RichText::FromRtf(QStringLiteral("solo testo {non rtf}"), document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("solo testo {non rtf}"));
    // An empty string also returns false and leaves the document empty, replacing the text read
    // before.
    EXPECT_TRUE(RichText::FromRtf(QString(), document) == false && document.isEmpty());
    // Damaged RTF (unclosed groups, a stray brace) still gives its text.
    EXPECT_TRUE(RichText::FromRtf(QStringLiteral("{\\rtf1 {\\b uno} due}} tre"), document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("uno due tre"));
}

// Font names come back as they were, whatever characters they hold: outside
// the code page, the table's own ";" and braces, blanks at either end.
TEST(RichText, EveryFontNameComesBackUnchanged)
{
    // Names outside the code page, with the font table's ";" separator, with braces and a
    // backslash, with blanks at either end, and one that is only ";".
    const QStringList names{QStringLiteral("Arial"),
                            QStringLiteral("Noto Sans CJK 日本語"),
                            QStringLiteral("Ελληνικά"),
                            QStringLiteral("Uno;Due"),
                            QStringLiteral("Graffe {x} \\ y"),
                            QStringLiteral(" Spazi "),
                            QStringLiteral("Città €"),
                            QStringLiteral(";")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("prima"), format(name, 10));
        // A second run in another font puts two entries in the font table, so an escaped name must
        // not run into the next one.
        cursor.insertText(QStringLiteral("dopo"), format(QStringLiteral("Arial"), 12, true));
        const QString rtf = RichText::ToRtf(document);
        QTextDocument read;
        ASSERT_TRUE(RichText::FromRtf(rtf, read));
        expectSameRuns(runsOf(read), runsOf(document));
        EXPECT_EQ(RichText::ToRtf(read), rtf);
    }
}

// What is not text never becomes text: a broken hex escape inserts nothing
// (no NUL), and the payload of \bin is passed over whatever bytes it holds.
TEST(RichText, BrokenEscapesAndBinaryPayloadsGiveNoText)
{
    // Traced: \'zz is no hex, so "zz" stays as text (azzb); \bin5 skips the five bytes after its
    // space, braces included, so only "b" follows; \bin4 likewise hides \'zz; \bin0 skips nothing;
    // \bin99 runs past the end and drops the rest.
    const struct {
        const char *rtf;
        const char *text;
    } cases[] = {
        {"{\\rtf1 a\\'zzb}", "azzb"},
        {"{\\rtf1 a\\'4}", "a"},
        {"{\\rtf1 a\\'e0b}", "a\xc3\xa0" "b"},
        {"{\\rtf1 a\\bin5 x}{\\}b}", "ab"},
        {"{\\rtf1 a{\\bin4 \\'zz}b}", "ab"},
        {"{\\rtf1 a\\bin0 b}", "ab"},
        {"{\\rtf1 a\\bin99 xy}", "a"},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        ASSERT_TRUE(RichText::FromRtf(QString::fromUtf8(c.rtf), document)) << c.rtf;
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(c.text)) << c.rtf;
        // A broken escape must not insert a NUL character.
        EXPECT_FALSE(document.toPlainText().contains(QChar(0))) << c.rtf;
    }
}

// Notes of many formatting runs come back run for run.
TEST(RichText, ManyRunsComeBackRunForRun)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    // Neighbouring runs differ in boldness, so no two fragments merge and exactly 2000 are
    // expected back.
    for (int i = 0; i < 2000; ++i)
        cursor.insertText(QStringLiteral("parola%1 ").arg(i),
                          format(QStringLiteral("Arial"), 10, i % 2 == 0));
    const QString rtf = RichText::ToRtf(document);
    QTextDocument read;
    ASSERT_TRUE(RichText::FromRtf(rtf, read));
    const QList<TextRun> runs = runsOf(read);
    ASSERT_EQ(runs.size(), 2000);
    expectSameRuns(runs, runsOf(document));
    EXPECT_EQ(RichText::ToRtf(read), rtf);
}
