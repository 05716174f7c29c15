// Test main for binaries whose cases build the application object themselves, one
// NurvoApplication at a time: the same temporary HOME and XDG folders as the shared test main,
// but no application object of its own.
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Nurvo::Test::TestEnvironment::setUp();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Nurvo::Test::TestEnvironment::tearDown();
    return result;
}
