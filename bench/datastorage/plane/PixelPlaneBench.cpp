// Interleaved memory in and out of a 24-megapixel 8-bit RGB plane (6000 x 4000) as 32-bit BGRA
// pixels (96 MB), against memcpy of the same 96 MB; and whole-plane copies: the sharing shortcut
// (a reference swap) and the channel-by-channel copy that shares whole tiles.
#include "PhotoPlane.h"
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

using namespace Nurvo::Bench::Photo;
constexpr std::size_t kBytes = kPixels * 4;
const std::string kGroup = "plane24mp/";

PixelPlane photoPlane()
{
    return plane(4, true, PixelFormat::qrgbaFormat(), nullptr);
}

using Nurvo::Bench::setBytes;

void BM_Memcpy(benchmark::State& state)
{
    Nurvo::Bench::runMemcpy(state, pixels(4, true));
}

void BM_GetData(benchmark::State& state)
{
    const PixelPlane plane = photoPlane();
    std::vector<unsigned char> out(kBytes, 0);
    for (auto _ : state) {
        getData(plane, kWhole, out.data(), kWidth * 4, PixelFormat::qrgbaFormat());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

void BM_SetData(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = pixels(4, true);
    PixelPlane plane(kRGB, TypeU8, kSize, nullptr);
    for (auto _ : state) {
        setData(plane, kWhole, bytes.data(), kWidth * 4, PixelFormat::qrgbaFormat());
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

// 8-bit memory into a 16-bit plane: every sample converted on the way.
void BM_SetDataConverting(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = pixels(4, true);
    PixelPlane plane(kRGB, TypeU16, kSize, nullptr);
    for (auto _ : state) {
        setData(plane, kWhole, bytes.data(), kWidth * 4, PixelFormat::qrgbaFormat());
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

void BM_CopyShared(benchmark::State& state)
{
    const PixelPlane src = photoPlane();
    PixelPlane dst(kRGB, TypeU8, kSize, nullptr);
    for (auto _ : state) {
        copy(dst, src, kRGB, kWhole, PointT<int>(0, 0));
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

// The destination holds Alpha too, so no sharing shortcut: each channel shares whole tiles.
void BM_CopyByChannel(benchmark::State& state)
{
    const PixelPlane src = photoPlane();
    PixelPlane dst(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, kSize, nullptr);
    for (auto _ : state) {
        copy(dst, src, kRGB, kWhole, PointT<int>(0, 0));
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "memcpy";
    Nurvo::Bench::setReference(kGroup, reference);
    auto reg = [](const std::string& name, auto fn) { Nurvo::Bench::registerIn(kGroup, name, fn); };
    reg("memcpy", BM_Memcpy);
    reg("getData_bgra", BM_GetData);
    reg("setData_bgra", BM_SetData);
    reg("setData_bgra_to_u16", BM_SetDataConverting);
    reg("copy_whole_shared", BM_CopyShared);
    reg("copy_whole_by_channel", BM_CopyByChannel);
    return true;
}();

} // namespace
