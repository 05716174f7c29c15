// Test main of the style manager's tests: one NurvoApplication for the whole process, built
// inside the temporary HOME, XDG and resource folders of the test environment, so that the
// settings store, the translators and the program's bundles are those of the running program.
#include "common/TestCatalogues.h"
#include "common/TestEnvironment.h"
#include "services/AppInstance.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Nurvo::Test::TestEnvironment::setUp();
    PutLibraryCataloguesBehindTests();
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        AppInstance app;
        result = RUN_ALL_TESTS();
    }
    Nurvo::Test::TestEnvironment::tearDown();
    return result;
}
