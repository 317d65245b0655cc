// The test program's main: one QApplication on the stack around all tests, so that it is gone
// before the process's static objects (Qt's among them) are destroyed.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
