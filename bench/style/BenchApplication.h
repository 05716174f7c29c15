#pragma once

#include <QApplication>

namespace Nurvo::Bench {

// One widget application for the benchmark process, offscreen unless a platform is set, never
// destroyed: destroying it from the exit handlers would run after Qt's own globals are gone.
inline void styleBenchApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    if (QApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

} // namespace Nurvo::Bench
