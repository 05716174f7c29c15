// The mount table parser of the file dialog's mount watcher over hostile tables: every line
// is parsed or refused, never a crash, a hang or an allocation beyond the input's size.
//   build-fuzz/fuzz/fileformat/MountInfoFuzz -max_total_time=300 <corpus folder>
//
// Input: the text of a /proc/self/mountinfo table; a corpus seed is any such file
// (cp /proc/self/mountinfo <corpus folder>/).
#include "fileformat/dialog/MountInfo.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <vector>

using namespace Nurvo::Document::FileFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray table = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    const std::vector<MountEntry> mounts = ParseMountInfo(table);
    for (const MountEntry& entry : mounts) {
        // Only absolute mount points are accepted.
        if (!entry.mountPoint.startsWith(QLatin1Char('/')))
            __builtin_trap();
    }
    RemovableMounts(mounts, {QStringLiteral("/media/ann"), QStringLiteral("/run/media/ann")});
    return 0;
}
