#include <QApplication>

#include <gtest/gtest.h>

// Every test executable runs inside one QApplication, so window, font and
// printing tests work the same as the core ones (offscreen under ctest).
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledrano"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
