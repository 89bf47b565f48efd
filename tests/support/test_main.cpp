// Main of every test suite: a private settings folder and the application object the suite
// needs. KRUHOMER_TEST_APP says which: 0 a QCoreApplication, 1 a QGuiApplication (the writers
// and the print engine draw and measure text), 2 a QApplication (the windows). A suite that
// draws runs on the offscreen platform unless another is set.
#include "support/testenv.h"

#include <gtest/gtest.h>

#if KRUHOMER_TEST_APP == 2
#include <QApplication>
using TestApplication = QApplication;
#elif KRUHOMER_TEST_APP == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    testenv::IsolateUserFolders();
    if (KRUHOMER_TEST_APP > 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
