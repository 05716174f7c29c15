#pragma once

// Two 24-megapixel RGBA 8-bit layers (6144 x 4096, four channels each) with noise in every
// channel, both alphas included, so no tile is uniform and every piece is computed; and one
// composition of the top over the bottom: the mode's operator on the four-operand engine once
// per colour channel, in place in the bottom colour, then the alpha union on the two alphas; or,
// `composite`, as the layer combiner runs every mode, the one-walk DataProcessingComposite that
// forms the composite alpha once per pixel.

#include "base/InstructionTraits.h"
#include "base/SmartPtr.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace Nurvo::Bench {

constexpr int kLayerWidth = 6144;
constexpr int kLayerHeight = 4096;
constexpr std::int64_t kLayerChannelBytes = std::int64_t(kLayerWidth) * kLayerHeight;
// Channels read plus channels written by one composition: per colour channel four read and one
// written, for the alpha two read and one written.
constexpr int kLayerChannelsMoved = 3 * (4 + 1) + (2 + 1);

inline DataStorage::DataChannel noiseChannel(unsigned seed)
{
    using namespace DataStorage;
    std::vector<unsigned char> values(static_cast<std::size_t>(kLayerChannelBytes));
    std::mt19937 rng(seed);
    for (unsigned char& v : values)
        v = static_cast<unsigned char>(rng());
    DataChannel channel(SizeT<int>(kLayerWidth, kLayerHeight), TypeU8);
    setData(channel, RectT<int>(0, 0, kLayerWidth, kLayerHeight), values.data(), unsigned(kLayerWidth));
    return channel;
}

struct RgbaLayer
{
    std::array<DataStorage::DataChannel, 3> colour;
    DataStorage::DataChannel alpha;

    explicit RgbaLayer(unsigned seed)
    {
        for (int c = 0; c < 3; ++c)
            colour[c] = noiseChannel(seed + unsigned(c));
        alpha = noiseChannel(seed + 3);
    }
};

class LayerComposition
{
public:
    LayerComposition()
        : bottom_(1), top_(11), alpha_(DataStorage::SizeT<int>(kLayerWidth, kLayerHeight), DataStorage::TypeU8)
    {
        const DataStorage::RectT<int> all(0, 0, kLayerWidth, kLayerHeight);
        for (int c = 0; c < 3; ++c) {
            results_[c].channel = &bottom_.colour[c];
            results_[c].region = all;
            colours_[c].result = &results_[c];
            colours_[c].bottom = argument(bottom_.colour[c]);
            colours_[c].top = argument(top_.colour[c]);
        }
        bottomAlpha_ = argument(bottom_.alpha);
        topAlpha_ = argument(top_.alpha);
    }

    // The alphas unite into a channel of their own, so that every run unites the same ones.
    void run(const DataStorage::BaseDataProcessing& blend, const DataStorage::BaseDataProcessing& unite, bool composite)
    {
        using namespace DataStorage;
        DataProcessingResult united;
        united.channel = &alpha_;
        united.region = RectT<int>(0, 0, kLayerWidth, kLayerHeight);
        if (composite) {
            DataProcessingComposite(blend, unite, colours_.data(), 3, bottomAlpha_, topAlpha_, united, nullptr);
        } else {
            for (CompositeChannel& c : colours_)
                DataProcessing(blend, *c.result, c.bottom, bottomAlpha_, c.top, topAlpha_, nullptr);
            DataProcessing(unite, united, bottomAlpha_, topAlpha_, nullptr);
        }
    }

private:
    static DataStorage::DataProcessingArgument argument(const DataStorage::DataChannel& channel)
    {
        DataStorage::DataProcessingArgument a;
        a.channel = &channel;
        return a;
    }

    RgbaLayer bottom_;
    const RgbaLayer top_;
    DataStorage::DataChannel alpha_;
    std::array<DataStorage::DataProcessingResult, 3> results_;
    std::array<DataStorage::CompositeChannel, 3> colours_;
    DataStorage::DataProcessingArgument bottomAlpha_, topAlpha_;
};

// A maker of a Normal or layer-mode operator: result, x1, a1, x2 and a2 types.
using LayerOperatorFactory = SmartPtr<DataStorage::BaseDataProcessing> (*)(int, int, int, int, int);

// Times the composition with the all-8-bit operator of `make` and the alpha union at `opacity`,
// on the kernels or the forced scalar road; `partners` partner threads for the composite.
inline void timeLayerComposition(benchmark::State& state, LayerOperatorFactory make, bool composite, int partners,
                                 float opacity, bool scalar)
{
    using namespace DataStorage;
    DataStorage::Detail::setCompositePartnerLimit(partners);
    LayerComposition layers;
    const SmartPtr<BaseDataProcessing> blend = make(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
    const SmartPtr<BaseDataProcessing> unite = GetDataProcessing_alpha_blend(TypeU8, TypeU8, TypeU8);
    blend->setOpacity(opacity);
    unite->setOpacity(opacity);
    const bool old = Simd::InstructionTraits::forceScalar();
    Simd::InstructionTraits::setForceScalar(scalar);
    for (auto _ : state) {
        layers.run(*blend, *unite, composite);
        benchmark::ClobberMemory();
    }
    Simd::InstructionTraits::setForceScalar(old);
    DataStorage::Detail::setCompositePartnerLimit(2);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kLayerChannelBytes * kLayerChannelsMoved);
}

} // namespace Nurvo::Bench
