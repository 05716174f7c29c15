// The user-dirs.dirs file that names the public-share folder.
#include "services/platform/StandardFolders.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    Nurvo::Platform::StandardFolders::publicShareFromUserDirs(bytes, QStringLiteral("/home/user"));
    return 0;
}
