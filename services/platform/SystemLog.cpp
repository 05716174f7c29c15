#include "services/platform/SystemLog.h"

#include <syslog.h>

#include <atomic>
#include <mutex>

namespace Nurvo::Platform {

namespace {
std::atomic<SystemLog::Sink> testSink{nullptr};
} // namespace

SystemLog::Sink SystemLog::setSinkForTesting(Sink sink) { return testSink.exchange(sink); }

} // namespace Nurvo::Platform

void MyNSLog0(const char* text)
{
    if (auto sink = Nurvo::Platform::testSink.load()) {
        sink(text);
        return;
    }
    // openlog keeps the ident pointer, so it must be a literal.
    static std::once_flag opened;
    std::call_once(opened, [] { ::openlog("Palvorine", LOG_PID, LOG_USER); });
    ::syslog(LOG_NOTICE, "%s", text);
}
