// Repainting the gallery of standard widgets (tests/style/StyleGallery.h) under the skinned
// style at scale 2, against the same window under Qt's Fusion style in the same run. Both
// windows have the same size, so both paint the same number of pixels.
#include "common/BenchRatio.h"
#include "style/StyleGallery.h"

#include "style/themes/MidStyle.h"
#include "style/themes/StyleManager.h"

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <QStyleFactory>

#include <memory>

namespace {

const QSize kWindowSize(800, 480);

// One application for the process, never destroyed: destroying it from the exit handlers runs
// after Qt's own globals are gone.
void application()
{
    static int argc = 1;
    static char name[] = "bench_style_gallery";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

// Paints the whole window into `image` as often as the benchmark asks and counts the pixels.
void repaint(benchmark::State& state)
{
    auto window = Nurvo::Test::makeStyleGallery();
    window->resize(kWindowSize);
    window->ensurePolished();
    QImage image(kWindowSize, QImage::Format_ARGB32_Premultiplied);
    window->render(&image); // lays the window out and fills the caches once
    for (auto _ : state) {
        window->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWindowSize.width()) * kWindowSize.height());
}

void BM_Gallery_Fusion(benchmark::State& state)
{
    application();
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setPalette(fusion->standardPalette());
    QApplication::setStyle(fusion);
    repaint(state);
}

void BM_Gallery_SkinnedScale2(benchmark::State& state)
{
    application();
    // A desktop large enough for scale 2.
    const Nurvo::Style::ScreenMetrics desktop{QSize(2560, 1440), 96};
    Nurvo::Style::StyleManager::setScreenMetrics(&desktop);
    Nurvo::Style::StyleManager::applyStyle(new Nurvo::Style::MidStyle, 2);
    repaint(state);
    Nurvo::Style::StyleManager::setScreenMetrics(nullptr);
}

BENCHMARK(BM_Gallery_Fusion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gallery_SkinnedScale2)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    Nurvo::Bench::setReference("BM_Gallery_", "BM_Gallery_Fusion");
    return true;
}();

} // namespace
