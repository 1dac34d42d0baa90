/*
 * Checks the counters window and the helpers behind it on a journal book fixture. It covers the
 * month and date captions, how stored counters map onto the window's fields, and which corrections
 * the window writes. The fields stay read-only until command1 is clicked. Command2 then writes the
 * corrections, and the test times it against a lock held by another file handle.
 */
#include "journalbookfixture.h"

#include "core/counters.h"
#include "journal/PROGRES.h"
#include "journal/countercorrections.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <thread>

using namespace Journal;

namespace {

// Writes the value and text under the counter's name with PutMode::Write, replacing any stored
// record; the text defaults to empty.
void writeCounter(Session &session, const QString &name, qint32 value, const QString &text = {})
{
    CounterRecord record;
    record.value = value;
    record.text = text;
    WriteRecord(session.counterFile, name, record, Isam::PutMode::Write);
}

} // namespace

// A valid two-digit month gives its Italian name, and an empty or out-of-range code gives empty.
// Dates go from yyyymmdd to dd/mm/yyyy, and empty stays empty.
TEST(CountersCaptions, MonthsAndDate)
{
    EXPECT_EQ(PrintedMonthCaption("03"), "Marzo");
    EXPECT_EQ(PrintedMonthCaption("12"), "Dicembre");
    EXPECT_EQ(PrintedMonthCaption(""), "");
    EXPECT_EQ(PrintedMonthCaption("13"), "");
    EXPECT_EQ(PrintedDateCaption("20240331"), "31/03/2024");
    EXPECT_EQ(PrintedDateCaption(""), "");
}

// Counter names end in a number starting at 1, while the field arrays start at 0. So prot2 shows
// in nprot[1], co9 in Ncorr[8], and regia2's text 03 in ria[1] as Marzo.
TEST_F(JournalBookTest, CountersWindowShowsTheCounters)
{
    writeCounter(session, "giornale", 120, "20240331");
    writeCounter(session, "prot2", 17);
    writeCounter(session, "co9", 99999);
    writeCounter(session, "regia2", 0, "03");
    PROGRES window(session);
    EXPECT_EQ(window.Label2->text(), "31/03/2024");
    EXPECT_EQ(window.nprot[1]->text(), "17");
    EXPECT_EQ(window.Ncorr[8]->text(), "99999");
    EXPECT_EQ(window.ria[1]->text(), "Marzo");
    EXPECT_EQ(window.riv[1]->text(), "");
    // Fields stay read-only until command1 is clicked.
    EXPECT_TRUE(window.nprot[0]->isReadOnly());

    // "OK" without "&Variazione" writes nothing, even over typed text.
    window.nprot[1]->setText("5");
    window.Command2->click();
    EXPECT_EQ(counter("prot2").value, 17);
}

// Only the numbers typed over are written, each under its counter's lock, so a
// number a posting took while the window stood open is not set back.
TEST_F(JournalBookTest, CountersWindowCorrectsUnderLock)
{
    // prot9 is removed so the window opens without it. command1 then makes the fields editable and
    // disables itself.
    writeCounter(session, "prot3", 10, "keep");
    ASSERT_EQ(session.counterFile.remove("prot9"), Isam::StatusOk);
    PROGRES window(session);
    window.command1->click();
    EXPECT_FALSE(window.nprot[2]->isReadOnly());
    EXPECT_FALSE(window.command1->isEnabled());
    window.nprot[2]->setText("42");
    window.nprot[8]->setText("5");

    // Meanwhile a posting takes receipt number 1 and holds protocol 3 a while.
    writeCounter(session, "co1", 1);
    // A second handle on the counter file locks prot3. The thread writes 11 after 300 ms and then
    // unlocks, so Command2 must wait, which shows as at least 250 ms elapsed.
    Isam::File other;
    ASSERT_EQ(other.open(session.counterFile.baseName()), Isam::StatusOk);
    ASSERT_EQ(other.lock("prot3"), Isam::StatusOk);
    std::thread posting([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CounterRecord taken;
        taken.value = 11;
        taken.text = "keep";
        WriteRecord(other, QStringLiteral("prot3"), taken, Isam::PutMode::Write);
        other.flush();
        other.unlock("prot3");
    });
    QElapsedTimer timer;
    timer.start();
    window.Command2->click();
    posting.join();

    EXPECT_GE(timer.elapsed(), 250);
    // The typed 42 overwrites the 11 but keeps the stored text. co1 was not typed over, so its 1
    // stays, and prot9 is written afresh with 5 and empty text.
    EXPECT_EQ(counter("prot3").value, 42);
    EXPECT_EQ(counter("prot3").text, "keep");
    EXPECT_EQ(counter("co1").value, 1);
    EXPECT_EQ(counter("prot9").value, 5);
    EXPECT_EQ(counter("prot9").text, "");
    // The missing counter was reported once, as the window read it at opening.
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_TRUE(folder.dialogs->boxes()[0].text.contains("1385"));
}

TEST(CountersCorrections, OnlyChangedNumbersWithTheirPositions)
{
    CountersView shown;
    shown.receipts[6] = 3;
    std::array<qint32, VatRegisterCount> receipts = shown.receipts;
    std::array<qint32, VatRegisterCount> protocols = shown.protocols;
    receipts[6] = 4;
    protocols[0] = 8;
    const QList<CounterCorrection> corrections = CounterCorrections(shown, receipts, protocols);
    ASSERT_EQ(corrections.size(), 2);
    EXPECT_EQ(corrections[0].name, "co7");
    EXPECT_EQ(corrections[0].value, 4);
    EXPECT_EQ(corrections[0].readPosition, 2483);
    EXPECT_EQ(corrections[0].writePosition, 2483);
    EXPECT_EQ(corrections[1].name, "prot1");
    EXPECT_EQ(corrections[1].readPosition, 1335);
    EXPECT_EQ(corrections[1].writePosition, 1336);
}
