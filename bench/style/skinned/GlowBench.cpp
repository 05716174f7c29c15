// The white glow behind a hovered text-only tool button: a 300 by 90 button at interface
// scale 3 (glow radius 15), painted hovered, relative to the same button painted without the
// glow (not hovered) in the same run.
#include "common/BenchRatio.h"
#include "style/BenchApplication.h"

#include "style/skinned/NurvoStyle.h"
#include "style/themes/StyleIcons.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace {

// Both benchmarks run this same set-up, and the only difference between them is the
// State_MouseOver bit in tb.state, so the gap between their times is the cost of painting the
// hovered look. The style, widget and option are built once, outside the timed loop.
void paintButton(benchmark::State& state, bool hovered)
{
    Nurvo::Bench::styleBenchApplication("bench_style_glow");
    Nurvo::Style::NurvoStyle style;
    style.setUiScale(3);
    QToolButton button;
    button.setProperty(Nurvo::Style::nurvoShapeProperty, QStringLiteral("None"));

    QStyleOptionToolButton tb;
    tb.rect = QRect(0, 0, 300, 90);
    tb.text = QStringLiteral("Publish");
    tb.font = button.font();
    tb.font.setPixelSize(42);
    tb.fontMetrics = QFontMetrics(tb.font);
    tb.palette = button.palette();
    tb.toolButtonStyle = Qt::ToolButtonTextOnly;
    tb.subControls = QStyle::SC_ToolButton;
    tb.state = QStyle::State_Enabled | (hovered ? QStyle::State_MouseOver : QStyle::State_None);

    QImage image(tb.rect.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Refilling on each pass keeps translucent painting from piling up on the previous frame.
        // Its cost falls on both variants alike.
        image.fill(Qt::darkBlue);
        QPainter painter(&image);
        painter.setFont(tb.font);
        style.drawComplexControl(QStyle::CC_ToolButton, &tb, &painter, &button);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    // Items are pixels: 300 * 90 = 27000 for each iteration.
    state.SetItemsProcessed(state.iterations() * tb.rect.width() * tb.rect.height());
}

void BM_GlowButton_Plain(benchmark::State& state) { paintButton(state, false); }
void BM_GlowButton_Hovered(benchmark::State& state) { paintButton(state, true); }

BENCHMARK(BM_GlowButton_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlowButton_Hovered)->Unit(benchmark::kMicrosecond);

// The comma expression exists for its side effect: setReference runs during static initialisation,
// before main, and the constant itself just takes the 0.
const int kReference = (Nurvo::Bench::setReference("BM_GlowButton", "BM_GlowButton_Plain"), 0);

} // namespace
