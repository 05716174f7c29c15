// The viewport's title on the test X server's Mesa, read back from the frame: where it lies for
// each alignment, and that it is drawn at the title colour's opacity over the background.
#include "gpu/ViewportGLFixture.h"
#include "style/Grabs.h"

#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/FastViewport.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace Nurvo;
using namespace Nurvo::GPU;

namespace {

const QRgb kBackground = qRgb(136, 136, 136);

class ViewportTitleGLTest : public Nurvo::GPU::Test::ViewportGLFixture
{
protected:
    void SetUp() override { Show(400, 300); }
};

TEST_F(ViewportTitleGLTest, TitleShowsWhereItsSchemePlacesIt)
{
    const QString text = QStringLiteral("Before");
    DataView::TitleScheme scheme;
    v->GetTitleScheme(scheme);
    const QSize s = QFontMetrics(scheme.font).size(0, text);
    const int tw = s.width() + 4, th = s.height() + 4;
    v->SetTitle(text);
    struct Case
    {
        int alignment;
        QPoint at; // top-left of the title image
    };
    const Case cases[] = {
        {0x24, {200 - tw / 2, 2}},         // centre and top, the default
        {0x41, {10, 300 - 2 - th}},        // the split corners
        {0x42, {400 - 10 - tw, 300 - 2 - th}},
        {0x21, {10, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        scheme.alignment = c.alignment;
        v->SetTitleScheme(scheme);
        const QImage shown = v->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
        if (&c == cases)
            Nurvo::Test::keepGrab(shown, QStringLiteral("viewport-title"));
        const QRect title(c.at, QSize(tw, th));
        int outside = 0, text = 0, shadow = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                if (!title.contains(x, y)) {
                    if (p != kBackground && outside++ == 0)
                        ADD_FAILURE() << "title drawn outside its place at (" << x << ", " << y << ")";
                    continue;
                }
                // Opaque white text at opacity 160 / 255 over the background: 136 + 119 * 160 / 255.
                if (qRed(p) >= 209 && qRed(p) <= 212 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))
                    ++text;
                if (qRed(p) < 136)
                    ++shadow;
                // Nothing of the title is brighter than its opaque text.
                EXPECT_LE(qRed(p), 212) << "at (" << x << ", " << y << ")";
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(text, 20) << "opaque text at the title's opacity";
        EXPECT_GT(shadow, 20) << "its shadow darkens the background";
    }
}

} // namespace
