#pragma once

// The system log: syslog(3) with the ident "Palvorine" stands in for Foundation's log.

// Writes one line of text to the system log.
void MyNSLog0(const char* text);

namespace Nurvo::Platform {

class SystemLog
{
public:
    using Sink = void (*)(const char* text);
    // Test hook: routes MyNSLog0 to `sink` instead of syslog (null restores syslog); returns
    // the previous sink.
    static Sink setSinkForTesting(Sink sink);
};

} // namespace Nurvo::Platform
