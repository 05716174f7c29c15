// Hue/Saturation on a 2048 x 1366 float RGB level and Black and White on the same picture in 8-bit,
// as the scene graph runs them (in place, no progress), each against memcpy of the same bytes. Each
// iteration starts from a copy sharing the level's tiles, made outside the timing, so the
// adjustments pay the copy-on-write of every tile they write as in the graph. Hue/Saturation's
// table is built once, before the timing, as the node's buffer manager keeps it.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/model/tBufferMgr.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1366;
const std::string kFloat = "hue2048x1366f32/";
const std::string kByte = "grey2048x1366u8/";
const ChannelSet kRgb{Red, Green, Blue};

const std::vector<unsigned char>& bytes()
{
    static const std::vector<unsigned char> s_bytes = Bench::photoBytes(kWidth, kHeight, 3);
    return s_bytes;
}

// The same picture as floats in 0..1, kept as bytes for memcpy.
const std::vector<unsigned char>& floatBytes()
{
    static const std::vector<unsigned char> s_bytes = [] {
        std::vector<unsigned char> out(bytes().size() * sizeof(float));
        for (std::size_t i = 0; i < bytes().size(); ++i) {
            const float v = float(bytes()[i]) / 255.0f;
            std::memcpy(out.data() + i * sizeof(float), &v, sizeof(float));
        }
        return out;
    }();
    return s_bytes;
}

const PixelPlane& level(ChannelType type)
{
    static const PixelPlane s_u8 = [] {
        PixelPlane plane(kRgb, TypeU8, SizeT<int>(kWidth, kHeight), {});
        setData(plane, RectT<int>(0, 0, kWidth, kHeight), bytes().data(), unsigned(kWidth * 3),
                PixelFormat(kRgb, TypeU8));
        return plane;
    }();
    static const PixelPlane s_f32 = [] {
        PixelPlane plane(kRgb, TypeF32, SizeT<int>(kWidth, kHeight), {});
        setData(plane, RectT<int>(0, 0, kWidth, kHeight), floatBytes().data(), unsigned(kWidth * 3 * sizeof(float)),
                PixelFormat(kRgb, TypeF32));
        return plane;
    }();
    return type == TypeF32 ? s_f32 : s_u8;
}

void runAdjustment(benchmark::State& state, const Document::Adjustment& adjustment, ChannelType type)
{
    ChannelsDirty dirty;
    dirty.Include(kRgb, RectT<int>(0, 0, kWidth, kHeight));
    Document::Scriptable::tBufferMgr<PixelPlane> buffers;
    {
        PixelPlane warm = level(type);
        adjustment.Apply(warm, warm, dirty, 0, nullptr, buffers);
    }
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane plane = level(type);
        state.ResumeTiming();
        adjustment.Apply(plane, plane, dirty, 0, nullptr, buffers);
        benchmark::ClobberMemory();
    }
    Bench::setBytes(state, type == TypeF32 ? floatBytes().size() : bytes().size());
}

void BM_MemcpyFloat(benchmark::State& state)
{
    Bench::runMemcpy(state, floatBytes());
}

void BM_MemcpyByte(benchmark::State& state)
{
    Bench::runMemcpy(state, bytes());
}

void BM_HueSaturation(benchmark::State& state)
{
    // The master and two ranges changed: most bins shift, as an edit usually leaves them.
    using HS = Document::Adjustment_HueSaturation;
    HS adjustment;
    adjustment.params.ranges[HS::Master].saturation = 0.2f;
    adjustment.params.ranges[HS::Reds].hue = 0.3f;
    adjustment.params.ranges[HS::Blues].lightness = -0.1f;
    runAdjustment(state, adjustment, TypeF32);
}

void BM_BlackAndWhite(benchmark::State& state)
{
    Document::Adjustment_BlackAndWhite adjustment;
    adjustment.params.red = 0.8f;
    adjustment.params.blue = 0.2f;
    runAdjustment(state, adjustment, TypeU8);
}

void BM_BlackAndWhiteTinted(benchmark::State& state)
{
    Document::Adjustment_BlackAndWhite adjustment;
    adjustment.params.tintHue = 0.1f;
    adjustment.params.tintSaturation = 0.3f;
    runAdjustment(state, adjustment, TypeU8);
}

const bool kRegistered = [] {
    Bench::setReference(kFloat, kFloat + "memcpy");
    Bench::registerIn(kFloat, "memcpy", BM_MemcpyFloat);
    Bench::registerIn(kFloat, "hue_saturation", BM_HueSaturation);
    Bench::setReference(kByte, kByte + "memcpy");
    Bench::registerIn(kByte, "memcpy", BM_MemcpyByte);
    Bench::registerIn(kByte, "black_and_white", BM_BlackAndWhite);
    Bench::registerIn(kByte, "black_and_white_tinted", BM_BlackAndWhiteTinted);
    return true;
}();

} // namespace
