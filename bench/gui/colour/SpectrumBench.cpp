// Rebuilding the palette's 600 by 300 spectrum picture for a screen with a wide-gamut profile,
// relative to converting the same number of pixels through the colour engine alone.
#include "common/BenchRatio.h"
#include "cmm/profile/RGBTestProfiles.h"
#include "style/BenchApplication.h"

#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "gui/colour/ColorPalette.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Both benchmarks handle these 180,000 pixels per iteration, so their times compare directly.
constexpr int kWidth = 600, kHeight = 300;

// Must run before the screen profile is fetched or the palette is built. The application is
// created first, then the profile is registered under "*SCREEN0".
void wideGamutScreen()
{
    Nurvo::Bench::styleBenchApplication("bench_gui_spectrum");
    // The static initializer registers the profile once, however many benchmarks call this
    // function.
    static const bool once = [] {
        Nurvo::DataStorage::ManagerCMM_Profile()->Register("*SCREEN0", Nurvo::Test::adobeRGB());
        return true;
    }();
    (void)once;
}

void BM_Spectrum_EngineOnly(benchmark::State& state)
{
    using namespace Nurvo::DataStorage;
    wideGamutScreen();
    const PixelFormat f = PixelFormat::qrgbaFormat();
    const auto screen = ManagerCMM_Profile()->Get(QStringLiteral("*SCREEN0"));
    std::vector<QRgb> in(size_t(kWidth) * kHeight), out(in.size());
    // The cast keeps the low 32 bits of the shifted product, and the OR then forces alpha to 255,
    // so every input pixel is opaque.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0xff000000u | QRgb(i * 2654435761u >> 8);
    for (auto _ : state) {
        // The processing object is requested inside the loop, so its lookup or set-up counts
        // towards the reference time as well.
        const auto processing = GetProcessingCMM(f, Nurvo::CMM::cProfile::ptr_t(), f, screen,
                                                 Nurvo::CMM::icRenderingIntent(-1), Nurvo::CMM::icRenderingIntent(-1),
                                                 QFlags<Nurvo::CMM::eXForm_Flags>(Nurvo::CMM::eXF_NoDeviceLink));
        processing->Do(in.data(), out.data(), int(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Spectrum_Rebuild(benchmark::State& state)
{
    wideGamutScreen();
    Nurvo::GUI::ColorPalette palette;
    // The frame takes its inset from both sides, so it is added twice to leave 600 by 300 inside;
    // an inset of 2 would give a widget of 604 by 304.
    const int inset = palette.frameStyle().insetX(); // the default frame around the colour area
    palette.resize(kWidth + 2 * inset, kHeight + 2 * inset);
    for (auto _ : state) {
        // Called directly, so the timing needs neither a visible widget nor a paint event.
        palette.makeBackgroundImage();
        benchmark::DoNotOptimize(palette.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK(BM_Spectrum_EngineOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spectrum_Rebuild)->Unit(benchmark::kMillisecond);

// The comma expression calls setReference during static initialization and then yields 0 for the
// constant.
const int kReference = (Nurvo::Bench::setReference("BM_Spectrum_", "BM_Spectrum_EngineOnly"), 0);

} // namespace
