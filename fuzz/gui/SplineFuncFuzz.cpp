// Tone-curve points as a camera file delivers them: the first two bytes choose the table length
// and value range, the rest is read as (x, y) float pairs, any bit pattern included.
#include "gui/SplineFunc.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int n = data[0] == 255 ? 0 : 1 << (data[0] % 17); // 0, 1 .. 65536
    const int g = int(data[1]) * 258 - 1;                   // -1 .. 65789
    data += 2;
    size -= 2;
    std::vector<Nurvo::Detail::PointT<float>> points;
    while (size >= 2 * sizeof(float) && points.size() < 4096) {
        float xy[2];
        std::memcpy(xy, data, sizeof(xy));
        points.emplace_back(xy[0], xy[1]);
        data += sizeof(xy);
        size -= sizeof(xy);
    }
    // A table one shorter than asked now and then: it must be refused, not overrun.
    const size_t length = size_t(n) - (n > 0 && points.size() % 7 == 3 ? 1 : 0);
    std::vector<unsigned short> table(length, 0xabcd);
    const bool ok = Nurvo::GUI::SplineFunc(points, table, n, g);
    if (ok && length < size_t(n))
        __builtin_trap();
    if (ok) {
        for (unsigned short v : table)
            if (int(v) > g - 1)
                __builtin_trap();
    } else {
        for (unsigned short v : table)
            if (v != 0xabcd)
                __builtin_trap();
    }
    return 0;
}
