#pragma once

#include <QString>

namespace Nurvo::Test {

// The private folder this test process runs in: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and
// PALVORINE_RESOURCES all point below it, so no desktop setting leaks in and nothing a test
// writes survives the process.
class TestEnvironment
{
public:
    // Creates the folders and sets the variables; called by the test main before any Qt object.
    static void setUp();
    static void tearDown();

    static QString root();
    static QString home();
    static QString configHome();
    static QString dataHome();
    static QString resources();
};

} // namespace Nurvo::Test
