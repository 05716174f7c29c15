// Curves from documents and presets are outside data: the input builds a curve map (channel ids,
// modes, raw float points and samples, NaN and infinities included) and the map is evaluated on
// small planes of every sample type and colour space, through one buffer manager as the scene graph
// does. A channel without an entry must stay, and the cached tables must give what fresh ones give.
//   build-fuzz/fuzz/document/adjustments/CurvesFuzz -max_total_time=60
#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/model/tBufferMgr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;
using Buffers = Nurvo::Document::Scriptable::tBufferMgr<PixelPlane>;

namespace {

struct Reader
{
    const uint8_t* p;
    size_t n;
    template <class T>
    T get()
    {
        T v{};
        if (n >= sizeof(T)) {
            std::memcpy(&v, p, sizeof(T));
            p += sizeof(T);
            n -= sizeof(T);
        } else {
            n = 0;
        }
        return v;
    }
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

constexpr int kSide = 16;

std::vector<uint8_t> contents(const PixelPlane& plane, Channel c)
{
    const DataChannel& ch = *plane.channelReadOnly(c);
    std::vector<uint8_t> out(size_t(kSide) * kSide * size_t(ch.elementSize()));
    getData(ch, RectT<int>(0, 0, kSide, kSide), out.data(), unsigned(kSide * ch.elementSize()));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    Nurvo::Document::Adjustment_Curves a;
    const int entries = in.get<uint8_t>() % 6;
    for (int e = 0; e < entries; ++e) {
        CurvesParam p;
        const Channel c = Channel(in.get<uint8_t>() % 13);
        p.splineMode = in.get<uint8_t>() & 1;
        const int points = in.get<uint8_t>() % 40;
        for (int i = 0; i < points; ++i) {
            const float x = in.get<float>();
            p.points.emplace_back(x, in.get<float>());
        }
        const int samples = in.get<uint16_t>() % 5000;
        for (int i = 0; i < samples && in.n; ++i)
            p.curve.push_back(in.get<float>());
        a.curves[c] = p;
    }

    Buffers shared;
    for (ColorSpace space : {ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK, ColorSpaceLab})
        for (ChannelType type : {TypeU8, TypeU16, TypeF32}) {
            const ChannelSet set = ChannelSet::standardChannels(space, false);
            PixelPlane plane(set, type, SizeT<int>(kSide, kSide), PixelPlane::ProfilePtr());
            const int es = type == TypeU8 ? 1 : type == TypeU16 ? 2 : 4;
            std::vector<uint8_t> pixels(size_t(kSide) * kSide * size_t(es));
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = size ? data[(i * 7) % size] : uint8_t(i);
            if (type == TypeF32) // mostly 0..1, with whatever the bytes give beside
                for (size_t i = 0; i + 4 <= pixels.size(); i += 4)
                    if (pixels[i] & 1) {
                        const float v = float(pixels[i + 1]) / 255.0f;
                        std::memcpy(&pixels[i], &v, 4);
                    }
            for (Channel c : set)
                setData(*plane.channelReadWrite(c), RectT<int>(0, 0, kSide, kSide), pixels.data(),
                        unsigned(kSide * es));
            ChannelsDirty dirty;
            dirty.Include(set, RectT<int>(0, 0, kSide, kSide));

            PixelPlane fresh(set, type, SizeT<int>(kSide, kSide), PixelPlane::ProfilePtr());
            Buffers own;
            a.Apply(plane, fresh, dirty, 0, nullptr, own);
            a.Apply(plane, plane, dirty, 0, nullptr, shared);
            for (Channel c : set) {
                check(contents(plane, c) == contents(fresh, c));
                if (!a.curves.count(c))
                    check(contents(plane, c) == std::vector<uint8_t>(pixels.begin(), pixels.end()));
            }
        }
    return 0;
}
