// The test program's main: one QApplication on the stack around all tests, so that it is gone
// before the process's static objects (Qt's among them) are destroyed. The windows are drawn
// without a screen unless the caller chose a platform, also when ctest lists the cases.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
