/*
 * Checks that RefusedDataFile, given a staging folder and a restored file's three parts, names the
 * .ISD part when its records were made for another file code and returns an empty string when the
 * codes match.
 */
#include "archives/restore.h"
#include "core/catalogue.h"
#include "platform/isam/isam.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Archives;

namespace {

// The records of one file stored with the name and description of another.
TEST(RestoredDataFileTest, RecordsOfAnotherFileAreRefusedWhateverTheirDescription)
{
    QTemporaryDir made;
    QTemporaryDir staging;
    const auto create = [](const QString &base, const char *code) {
        const DataFileInfo *info = FindDataFile(QString::fromLatin1(code));
        return Isam::create(base, info->keyLength, info->createOption, info->layout,
                            info->caselessKeys);
    };
    struct Case {
        const char *records;
        const char *storedAs;
        bool refused;
    };
    // Each row gives the code whose layout made the records, the code they are stored under, and
    // whether the .ISD should be refused; the last row uses the same code twice, so nothing should
    // be refused.
    const QList<Case> cases{{"si", "pr", true}, {"ct", "tt", true}, {"pr", "pr", false}};
    for (const Case &row : cases) {
        SCOPED_TRACE(std::string(row.records) + " as " + row.storedAs);
        const QString base = QStringLiteral("2026AB") + row.storedAs;
        const QString records = made.filePath(QStringLiteral("2026AB") + row.records);
        ASSERT_EQ(create(records, row.records), Isam::StatusOk);
        ASSERT_EQ(create(staging.filePath(base), row.storedAs), Isam::StatusOk);
        // The .ISD created for the stored code is replaced by the one created for the records'
        // code, while the stored code's .ISM and .ISF stay in place.
        ASSERT_TRUE(QFile::remove(staging.filePath(base + ".ISD")));
        ASSERT_TRUE(QFile::copy(records + ".ISD", staging.filePath(base + ".ISD")));
        EXPECT_EQ(RefusedDataFile(staging.path(), {base + ".ISM", base + ".ISD", base + ".ISF"}),
                  row.refused ? base + ".ISD" : QString());
    }
}

} // namespace
