/*
 * Runs the tests inside the private folders, under the Qt application class that NURVO_TEST_APP
 * selects.
 */
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#if NURVO_TEST_APP == 2
#include <QApplication>
using TestApplication = QApplication;
#elif NURVO_TEST_APP == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    Nurvo::Test::TestEnvironment::setUp();
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        // The inner scope destroys the application before tearDown removes the folders.
        TestApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    Nurvo::Test::TestEnvironment::tearDown();
    return result;
}
