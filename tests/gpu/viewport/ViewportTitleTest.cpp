// The viewport's title: the rendered image's geometry and shadow, its placement by the scheme,
// when it is rendered again, and the title decoration's life in the viewport.
#include "datastorage/raster/GaussBlur8.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/decorations/DecorationImage.h"
#include "gpu/viewport/FastViewport.h"

#include <QFontMetrics>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::GPU;

namespace {

// Follows the title from rendered text to a placed decoration: RenderTitleText makes the image,
// ShadowTitleImage puts a blurred shadow under it, TitlePlace turns alignment and margins into a
// top-left point, and FastViewport joins these in its title decoration. The image tests compare
// pixels with a blur computed separately, and the placement tests use fixed sizes. The last test
// changes one viewport step by step, so each state builds on the one before it.
TEST(ViewportTitleTest, TextOverItsShadow)
{
    const DataView::TitleScheme scheme = DataView::DefaultTitleScheme();
    EXPECT_EQ(scheme.color, QColor(255, 255, 255, 160)) << "no skinned style here";
    const QString text = QStringLiteral("Before");
    // The colour has alpha 10, yet fully opaque pixels are expected below: the text is rendered
    // opaque, and the scheme's alpha is applied later as the decoration's opacity.
    const QImage plain = RenderTitleText(text, scheme.font, QColor(200, 220, 240, 10));
    const QSize s = QFontMetrics(scheme.font).size(0, text);
    ASSERT_EQ(plain.size(), QSize(s.width() + 4, s.height() + 4));

    // QImage copies share pixels until one is written to, so plain stays as the reference for the
    // comparison.
    QImage shadowed = plain;
    ShadowTitleImage(shadowed);
    // The blurred alpha that makes the shadow.
    const int w = plain.width(), h = plain.height();
    // Only the alpha plane is blurred, in place with a row stride of w, giving the shadow strength
    // expected at each pixel.
    std::vector<unsigned char> blurred(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            blurred[size_t(y) * w + x] = (unsigned char)qAlpha(plain.pixel(x, y));
    const bool on = true;
    DataStorage::Bluring_fast(w, h, blurred.data(), w, blurred.data(), w, &on, nullptr, 1.5f, nullptr);
    int opaqueText = 0, shadowOnly = 0, bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = plain.pixel(x, y), q = shadowed.pixel(x, y);
            const int t = blurred[size_t(y) * w + x];
            const auto fail = [&](const char* what) {
                // Only the first bad pixel is reported; the rest are just counted, so a broken
                // image does not flood the log.
                if (bad++ == 0)
                    ADD_FAILURE() << what << " at (" << x << ", " << y << "): " << std::hex << p << " -> " << q;
            };
            if (qAlpha(p) == 255) {
                ++opaqueText;
                if (q != qRgb(200, 220, 240))
                    fail("opaque text keeps its colour");
            } else if (qAlpha(p) == 0 && t > 0) {
                ++shadowOnly;
                if (q != qRgba(0, 0, 0, t))
                    fail("the shadow is black at the blurred alpha");
            } else if (qAlpha(p) == 0 && t == 0) {
                if (q != p)
                    fail("untouched");
            } else if (qAlpha(q) < qAlpha(p) || qAlpha(q) < t) {
                // What remains is the partly covered edge of the letters. There text and shadow
                // are mixed, so only a lower bound is checked: the alpha may not fall below that
                // of either one.
                fail("the shadow only adds cover");
            }
        }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(opaqueText, 0);
    EXPECT_GT(shadowOnly, 0);
}

TEST(ViewportTitleTest, PlacedByAlignmentAndMargins)
{
    struct Case
    {
        int alignment, marginX, marginY;
        QPoint at;
    };
    const QSize widget(800, 600), title(101, 41);
    // The halves are whole-number divisions: centred, x is 400 - 101 / 2 = 350. At the right it is
    // 800 - 10 - 101 = 689, and at the bottom y is 600 - 2 - 41 = 557. Margins do not move a
    // centred axis, so 5 and 7 still give 350 and 280.
    const Case cases[] = {
        {0x24, 10, 2, {350, 2}},   // centre and top, the default
        {0x41, 10, 2, {10, 557}},  // left and bottom
        {0x42, 10, 2, {689, 557}}, // right and bottom
        {0x21, 10, 2, {10, 2}},    // left and top
        {0x84, 5, 7, {350, 280}},  // vertical centre (and an unknown bit)
        {0x22, 0, 0, {699, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        DataView::TitleScheme s;
        s.alignment = c.alignment;
        s.marginX = c.marginX;
        s.marginY = c.marginY;
        EXPECT_EQ(TitlePlace(widget, title, s), c.at);
    }
}

TEST(ViewportTitleTest, TitleDecorationLivesWithTheViewport)
{
    FastViewport v;
    v.resize(800, 600);
    const Decoration* title = v.TitleDecoration();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(v.IsConnected(title)) << "never set: no title";
    EXPECT_FALSE(title->IsVisible());
    EXPECT_EQ(int(title->Priority()), 1);

    v.SetTitle(QStringLiteral("After"));
    EXPECT_TRUE(v.IsConnected(title));
    EXPECT_TRUE(title->IsVisible());
    ASSERT_EQ(title->Shapes().size(), 1u);
    // This reference is read again after the scheme steps, so the title must keep the same shape
    // object when it is rendered anew.
    const auto& image = static_cast<const cShapeImage&>(*title->Shapes()[0]);
    EXPECT_FLOAT_EQ(image.Opacity(), 160 / 255.0f);
    DataView::TitleScheme scheme;
    v.GetTitleScheme(scheme);
    const QSize s = QFontMetrics(scheme.font).size(0, QStringLiteral("After"));
    const RectT<double> bounds = title->LocalBounds();
    EXPECT_EQ(bounds, RectT<double>(0, 0, s.width() + 4, s.height() + 4));
    EXPECT_EQ(title->Transform().m31, 400 - (s.width() + 4) / 2);
    EXPECT_EQ(title->Transform().m32, 2);

    v.DisconnectAll();
    EXPECT_TRUE(v.IsConnected(title)) << "DisconnectAll keeps the title";

    // Only the alignment: placed again without rendering (one repaint, for the move); a margin:
    // rendered and placed.
    struct Step
    {
        const char* what;
        std::function<void(DataView::TitleScheme&)> change;
        int repaints;
        QPoint at;
    };
    const int th = s.height() + 4;
    // Each step starts from the scheme the last one left, so the bottom-left alignment holds from
    // the first step on and x goes from 10 to 30 with the margin.
    const Step steps[] = {
        {"alignment only", [](DataView::TitleScheme& x) { x.alignment = 0x41; }, 1, {10, 600 - 2 - th}},
        {"a margin", [](DataView::TitleScheme& x) { x.marginX = 30; }, 2, {30, 600 - 2 - th}},
        {"nothing", [](DataView::TitleScheme&) {}, 0, {30, 600 - 2 - th}},
        {"the colour's alpha becomes the opacity", [](DataView::TitleScheme& x) { x.color = QColor(255, 0, 0, 51); },
         2, {30, 600 - 2 - th}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A new spy for each step starts counting at zero.
        QSignalSpy repaint(title, &Decoration::Repaint);
        v.GetTitleScheme(scheme);
        step.change(scheme);
        v.SetTitleScheme(scheme);
        EXPECT_EQ(repaint.count(), step.repaints);
        EXPECT_EQ(QPoint(int(title->Transform().m31), int(title->Transform().m32)), step.at);
    }
    EXPECT_FLOAT_EQ(image.Opacity(), 51 / 255.0f);

    // A resize places it again.
    v.resize(400, 300);
    // The widget is not shown here, and Qt holds back resize events for hidden widgets, so the
    // placement is asked for directly.
    v.AlignTitleDecoration();
    EXPECT_EQ(title->Transform().m32, 300 - 2 - th);

    v.SetTitle(QString());
    EXPECT_FALSE(title->IsVisible());
}

} // namespace
