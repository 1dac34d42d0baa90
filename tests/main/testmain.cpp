#include "forms/applicationrules.h"
#include "platform/disc/discwriter.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// A machine without disc writers: windows under test never reach for the
// drives of the machine the tests run on.
class NoDrives final : public Disc::Writer {
public:
    QStringList writers() const override { return {}; }
    bool chooseWriter(int) override { return false; }
    int maxWriteSpeed() const override { return 0; }
    bool hasWritableDisc() const override { return false; }
    void setFile(const QString &, const QString &) override {}
    void setVolumeLabel(const QString &) override {}
    bool startWrite() override { return false; }
    QString extendedErrorText() const override { return {}; }
};

} // namespace

// Every test executable runs inside one QApplication, so window, font and
// printing tests work the same as the core ones (offscreen under ctest).
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Forms::InstallApplicationRules();
    QApplication::setApplicationName(QStringLiteral("Ledrano"));
    Disc::setWriterFactory([] { return std::make_unique<NoDrives>(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
