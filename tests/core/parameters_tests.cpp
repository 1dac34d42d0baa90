/*
 * Tests how the parameters record in the "param" data file is read, applied to the session and
 * saved, using a throwaway program folder. The fixture creates that file with the key length and
 * layout from the data-file catalogue and writes one record under ParametersKey. stored() reads
 * the record back, so a test can compare the file with the session's live copy. Failures are
 * checked through the dialog boxes the folder collects, and reportedPositions() pulls out the
 * number each box shows. ReadParameters must succeed before ApplyParametersAtStartup;
 * SaveParameters stores the record and also updates the session.
 */
#include "core/catalogue.h"
#include "core/parameters.h"
#include "support/programfolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ParametersTest : public ::testing::Test {
protected:
    // ASSERT_EQ in a void helper only returns from the helper, so a test that calls this keeps
    // running after a failed creation or write.
    void createParam(const ParametersRecord &record)
    {
        const DataFileInfo *info = FindDataFile(QStringLiteral("param"));
        const QString name = DataFileName(session, QStringLiteral("param"));
        ASSERT_EQ(Isam::create(name, info->keyLength, 0, info->layout), Isam::StatusOk);
        Isam::File file;
        ASSERT_EQ(file.open(name), Isam::StatusOk);
        ASSERT_EQ(WriteRecord(file, QString(ParametersKey), record, Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    // Opens the file again on each call and looks up ParametersKey with Equal on key 0. EXPECT is
    // used because ASSERT cannot return a value. If the open or read fails, the record is still
    // returned and the caller's checks run against it.
    ParametersRecord stored()
    {
        Isam::File file;
        EXPECT_EQ(file.open(DataFileName(session, QStringLiteral("param"))), Isam::StatusOk);
        ParametersRecord record;
        EXPECT_EQ(ReadRecord(file, 0, Isam::GetOperation::Equal, QString(ParametersKey), record),
                  Isam::StatusOk);
        return record;
    }

    QList<int> reportedPositions()
    {
        // Built once and reused. It captures an integer, which may be negative, after "Posizione:"
        // and one or more spaces. Boxes with no match are skipped, and positions keep the order of
        // boxes().
        static const QRegularExpression position(QStringLiteral("Posizione: +(-?\\d+)"));
        QList<int> positions;
        for (const ShownBox &box : folder.dialogs->boxes())
            if (const auto match = position.match(box.text); match.hasMatch())
                positions.append(match.captured(1).toInt());
        return positions;
    }

    TestProgramFolder folder;
    // This works only because folder is declared first and so is constructed before this reference
    // binds to it.
    Session &session = folder.session;
};

// The stored searchListSize 0 and searchListBefore 1 come out as 30 and 0 in the live copy.
// Millimetre margins become text with an "mm" suffix and keep their sign, e.g. -5 becomes "-5mm".
TEST_F(ParametersTest, StartupReadsAndAppliesTheRecord)
{
    ParametersRecord record = DefaultParameters();
    record.searchListSize = 0;
    record.searchListBefore = 1;
    record.printFontName = QStringLiteral("Arial");
    record.printFontSize = 9;
    record.printRowsPerPage = 70;
    record.leftMarginMm = 10;
    record.topMarginMm = -5;
    createParam(record);

    ASSERT_TRUE(ReadParameters(session));
    ApplyParametersAtStartup(session);
    EXPECT_EQ(session.parameters.searchListSize, 30);
    EXPECT_EQ(session.parameters.searchListBefore, 0);
    EXPECT_EQ(session.print.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(session.print.fontSize, 9);
    EXPECT_EQ(session.print.linesPerPage, 70);
    EXPECT_EQ(session.print.leftMargin, QStringLiteral("10mm"));
    EXPECT_EQ(session.print.topMargin, QStringLiteral("-5mm"));
    EXPECT_EQ(session.euroMode, 1);
    // The live copy only: the file keeps what it held.
    EXPECT_EQ(stored().searchListSize, 0);
    EXPECT_EQ(stored().searchListBefore, 1);
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

// A zero font size becomes 10 and zero rows become 65, each independently of the other. So {12, 0}
// gives 12 and 65, while {8, 72} stays unchanged.
TEST(PrintSettingsFromParameters, UnusableSizesTakeTheStoredDefaults)
{
    struct Case {
        qint16 fontSize, rows;
        int expectedSize, expectedRows;
    };
    for (const Case &c : {Case{0, 0, 10, 65}, Case{12, 0, 12, 65}, Case{0, 40, 10, 40},
                          Case{8, 72, 8, 72}}) {
        ParametersRecord record;
        record.printFontSize = c.fontSize;
        record.printRowsPerPage = c.rows;
        const PrintSettings print = PrintSettingsFromParameters(record);
        EXPECT_EQ(print.fontSize, c.expectedSize);
        EXPECT_EQ(print.linesPerPage, c.expectedRows);
    }
}

// No createParam, so the open is refused: the read returns false and the live previewZoom of "75"
// is kept.
TEST_F(ParametersTest, MissingFileIsReportedAndLeavesTheLiveCopy)
{
    session.parameters.previewZoom = QStringLiteral("75");
    EXPECT_FALSE(ReadParameters(session));
    EXPECT_EQ(session.parameters.previewZoom, QStringLiteral("75"));
    // The refused open is told once: nothing is read or closed through it.
    EXPECT_EQ(reportedPositions(), QList<int>{109});
}

// Some reserved fields survive the copy and save (36 through 70), while reserved6, 10, 23, 37, 56
// and 72 are cleared and reserved63 goes from 0 to 1. The loop saves twice to show that a second
// save, starting from the copy the first one left in the session, stores the same record.
TEST_F(ParametersTest, SaveStoresReadsBackAndApplies)
{
    ParametersRecord supplied = DefaultParameters();
    supplied.reserved36 = 36;
    supplied.reserved41 = 41;
    supplied.reserved44 = 44;
    supplied.reserved48 = 48;
    supplied.reserved51 = 51;
    supplied.reserved55 = 55.5;
    supplied.reserved58 = 58;
    supplied.reserved60 = 60;
    supplied.reserved61 = 61;
    supplied.reserved64 = 64;
    supplied.reserved67 = QStringLiteral("r67");
    supplied.reserved70 = QStringLiteral("r70");
    supplied.reserved6 = QStringLiteral("r6");
    supplied.reserved10 = 10;
    supplied.reserved23 = 23;
    supplied.reserved37 = 37;
    supplied.reserved56 = 56;
    supplied.reserved63 = 0;
    supplied.reserved72 = QStringLiteral("r72");
    createParam(supplied);
    ASSERT_TRUE(ReadParameters(session, SettingsWindowParametersPositions));

    for (int save = 0; save < 2; ++save) {
        ParametersRecord edited;
        CopyParametersReadToWrite(session.parameters, edited);
        // Zero sizes and an empty font name are written on purpose; the stored record comes back
        // with 10, 65 and "Courier New".
        edited.printFontSize = 0;
        edited.printRowsPerPage = 0;
        edited.leftMarginMm = 15;
        edited.printFontName = QString();
        ASSERT_TRUE(SaveParameters(session, edited));

        const ParametersRecord file = stored();
        EXPECT_EQ(file.printFontSize, 10);
        EXPECT_EQ(file.printRowsPerPage, 65);
        EXPECT_EQ(file.printFontName, QStringLiteral("Courier New"));
        EXPECT_EQ(file.reserved36, 36);
        EXPECT_EQ(file.reserved41, 41);
        EXPECT_EQ(file.reserved44, 44);
        EXPECT_EQ(file.reserved48, 48);
        EXPECT_EQ(file.reserved51, 51);
        EXPECT_EQ(file.reserved55, 55.5);
        EXPECT_EQ(file.reserved58, 58);
        EXPECT_EQ(file.reserved60, 60);
        EXPECT_EQ(file.reserved61, 61);
        EXPECT_EQ(file.reserved64, 64);
        EXPECT_EQ(file.reserved67, QStringLiteral("r67"));
        EXPECT_EQ(file.reserved70, QStringLiteral("r70"));
        EXPECT_EQ(file.reserved6, QString());
        EXPECT_EQ(file.reserved10, 0);
        EXPECT_EQ(file.reserved23, 0);
        EXPECT_EQ(file.reserved37, 0);
        EXPECT_EQ(file.reserved56, 0);
        EXPECT_EQ(file.reserved63, 1);
        EXPECT_EQ(file.reserved72, QString());

        // The live copy is what was stored, and the prints follow it.
        EXPECT_EQ(session.parameters.printRowsPerPage, 65);
        EXPECT_EQ(session.parameters.reserved36, 36);
        EXPECT_EQ(session.print.fontSize, 10);
        EXPECT_EQ(session.print.linesPerPage, 65);
        EXPECT_EQ(session.print.leftMargin, QStringLiteral("15mm"));
    }
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

// Each case checks the save's result and exactly one reported position.
TEST_F(ParametersTest, FailedSaveIsReportedWithItsPositions)
{
    using Isam::FaultInjection::Operation;
    ParametersRecord edited = DefaultParameters();
    // A missing file: its refused open is told once.
    EXPECT_FALSE(SaveParameters(session, edited));
    EXPECT_EQ(reportedPositions(), QList<int>{1310});

    // An open file: the write and the close that fail, each at its own position.
    createParam(DefaultParameters());
    const struct {
        Operation operation;
        bool saved;
        int position;
    } cases[] = {{Operation::Insert, false, 1311}, {Operation::Close, true, 1313}};
    for (const auto &c : cases) {
        // Clearing the boxes between cases keeps each position list to that case alone.
        folder.dialogs->clear();
        Isam::FaultInjection::failNext(QStringLiteral("param"), c.operation,
                                       Isam::StatusDiskError);
        EXPECT_EQ(SaveParameters(session, edited), c.saved);
        // Cleared right after the call so the injected failure cannot reach stored() or the next
        // case.
        Isam::FaultInjection::clear();
        EXPECT_EQ(reportedPositions(), QList<int>{c.position});
    }
}

// StartPrint turns the text margins "12mm" and "7mm" into 12 and 7, and printOrientation into
// Landscape for 1 and Portrait for 0. It copies the font, line count and zoom as they are.
TEST_F(ParametersTest, APrintsSettingsFollowTheSession)
{
    session.parameters.printOrientation = 1;
    session.parameters.previewZoom = QStringLiteral("150");
    session.print = PrintSettings{QStringLiteral("Arial"), 11, 60, QStringLiteral("12mm"),
                                  QStringLiteral("7mm")};
    const Print::Settings settings = StartPrint(session, QStringLiteral("Piano dei conti"));
    // A PDF print is proposed in the program's own folder, under what it holds.
    EXPECT_EQ(settings.tempFolder, session.programFolder + QStringLiteral("Temp"));
    EXPECT_EQ(settings.documentName, QStringLiteral("Piano dei conti"));
    EXPECT_EQ(settings.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(settings.fontSize, 11);
    EXPECT_EQ(settings.linesPerPage, 60);
    EXPECT_EQ(settings.leftMarginMm, 12);
    EXPECT_EQ(settings.topMarginMm, 7);
    EXPECT_EQ(settings.orientation, Print::Orientation::Landscape);
    EXPECT_EQ(settings.previewZoom, QStringLiteral("150"));
    session.parameters.printOrientation = 0;
    EXPECT_EQ(StartPrint(session, QString()).orientation, Print::Orientation::Portrait);
}

} // namespace
