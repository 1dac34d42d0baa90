/*
 * Checks the texts built for drive error codes and for disc-writing failures, including how the
 * write-error text uses the drive texts and appends the extended data.
 */
#include "core/discerrors.h"

#include <gtest/gtest.h>

namespace {

TEST(DiscErrors, DriveErrorTexts)
{
    // Every known code gives its text followed by the code in parentheses. Codes outside the known
    // set, such as 999, 1054 and -5, give only " (code).".
    EXPECT_EQ(DescribeDriveError(1000), QStringLiteral("No additional error data was reported (1000)."));
    EXPECT_EQ(DescribeDriveError(1002), QStringLiteral("The drive is not ready (1002)."));
    EXPECT_EQ(DescribeDriveError(1051),
              QStringLiteral("Unknown error - use extended data for more information (1051)."));
    EXPECT_EQ(DescribeDriveError(1053),
              QStringLiteral("A seek command was interrupted by another command (1053)."));
    EXPECT_EQ(DescribeDriveError(999), QStringLiteral(" (999)."));
    EXPECT_EQ(DescribeDriveError(1054), QStringLiteral(" (1054)."));
    EXPECT_EQ(DescribeDriveError(-5), QStringLiteral(" (-5)."));
}

// The first argument picks the kind of failure. Kinds 0 to 2, 4 and 5 have fixed texts, and any
// other kind gives the generic text. Kind 3 uses the drive-error text for the code, except that
// 1051 gets its own device text followed by CRLF and the extended data.
TEST(DiscErrors, WriteErrorTextsByKind)
{
    const QString extended = QStringLiteral("sense 3/0C/00");
    EXPECT_EQ(DescribeDiscWriteError(0, 0, extended),
              QStringLiteral("The read buffer could not be initialized...check your memory/disc resources."));
    EXPECT_EQ(DescribeDiscWriteError(1, 0, extended),
              QStringLiteral("The write buffer could not be initialized...check your memory/disc resources."));
    EXPECT_EQ(DescribeDiscWriteError(2, 0, extended),
              QStringLiteral("A file error was encountered while writing the disc."));
    EXPECT_EQ(DescribeDiscWriteError(3, 1002, extended), QStringLiteral("The drive is not ready (1002)."));
    EXPECT_EQ(DescribeDiscWriteError(3, 1051, extended),
              QStringLiteral("An unknown device error has occurred (1051).\r\nExtended Error Data - sense 3/0C/00"));
    EXPECT_EQ(DescribeDiscWriteError(3, 999, extended), QStringLiteral(" (999)."));
    EXPECT_EQ(DescribeDiscWriteError(4, 0, extended),
              QStringLiteral("Tracks have been added the disc image...Please add tracks and try again."));
    EXPECT_EQ(DescribeDiscWriteError(5, 0, extended),
              QStringLiteral("Tracks have been added the disc image with an invalid format...Please try again."));
    EXPECT_EQ(DescribeDiscWriteError(6, 0, extended), QStringLiteral("Unknown writing error."));
    EXPECT_EQ(DescribeDiscWriteError(-1, 0, extended), QStringLiteral("Unknown writing error."));
}

} // namespace
