/*
 * Checks that a disc backup through BACK1 writes the last-backup marker only once the writer
 * reports success: a write error leaves no marker and shows its description, and a retry that
 * completes writes it.
 */
#include "archives/discbackupfixture.h"

#include "archives/BACK1.h"
#include "core/discerrors.h"
#include "core/textfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace Archives;

namespace {

TEST_F(DiscBackupTest, MarkerOnlyOnceTheDiscIsWritten)
{
    // A single fake writer is listed, so index 0 is selected.
    drives = {QStringLiteral("ACME: Writer 1.0")};
    BACK1 window(session());
    EXPECT_EQ(window.SelectedWriterIndex, 0);
    EXPECT_EQ(window.cboWriteSpeed->itemText(0), "48x");
    window.Check4->click();
    window.command1->click();
    EXPECT_TRUE(window.isBusy());
    EXPECT_FALSE(window.command1->isEnabled());
    EXPECT_TRUE(QFile::exists(last->file));
    EXPECT_FALSE(QFile::exists(LastBackupFileName(session())));
    window.close();
    // Closing during a write must not drop it: the window stays shown or stays busy.
    EXPECT_TRUE(window.isVisible() || window.isBusy());

    // The fake job reports a device error, which ends the busy state.
    emit last->writeError(Disc::DeviceError, Disc::UnknownDeviceError);
    EXPECT_FALSE(window.isBusy());
    EXPECT_EQ(dialogs().boxes().last().title, "Operazione di scrittura non effettuata causa errore");
    EXPECT_EQ(dialogs().boxes().last().text,
              DescribeDiscWriteError(3, 1051, QStringLiteral("media error")));
    EXPECT_FALSE(QFile::exists(LastBackupFileName(session())));

    // Retrying after the error starts a new write.
    window.command1->click();
    emit last->writeCompleted();
    EXPECT_EQ(dialogs().boxes().last().text, "Operazione di scrittura su CD completata");
    EXPECT_TRUE(QFile::exists(LastBackupFileName(session())));
}

} // namespace
