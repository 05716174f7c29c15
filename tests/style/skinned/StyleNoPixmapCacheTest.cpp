// With "QT_STYLE_NO_PIXMAPCACHE" set before the first style object of the process, tool-bar
// handles are built on every paint and never cached, while arrows still are. The switch is
// process-wide and never turned off, so this file has a process of its own.
#include "StyleDrawingSupport.h"

#include <QPixmapCache>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

class StyleNoPixmapCacheTest : public StyleDrawingTest
{
protected:
    static void SetUpTestSuite() { qputenv("QT_STYLE_NO_PIXMAPCACHE", ""); }
};

TEST_F(StyleNoPixmapCacheTest, ToolBarHandleNeverEntersTheCacheWhileArrowsDo)
{
    ASSERT_TRUE(NurvoStyle::noPixmapCache());
    auto handle = option<QStyleOption>(QRect(0, 0, 10, 30), QStyle::State_Enabled | QStyle::State_Horizontal);
    auto arrow = option<QStyleOption>(QRect(0, 0, 10, 10));
    const QString handleKey = QString::asprintf("%s-%d-%d-%d-%lld-%dx%d", "toolbarhandle", int(handle.state),
                                                int(handle.direction), 0,
                                                static_cast<long long>(handle.palette.cacheKey()), 10, 30);
    const QString arrowKey = QString::asprintf("%s-%s-%d-%d-%d-%lld%d", "$nurvo_ia", style().metaObject()->className(),
                                               int(arrow.state), int(QStyle::PE_IndicatorArrowUp), 10,
                                               static_cast<long long>(arrow.palette.cacheKey()), 0);
    QImage first;
    for (int paintNumber = 0; paintNumber < 2; ++paintNumber) {
        SCOPED_TRACE(paintNumber);
        const QImage image = paint(
            QSize(10, 30), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &handle, &p); });
        paint(QSize(10, 10), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_IndicatorArrowUp, &arrow, &p); });
        QPixmap found;
        EXPECT_FALSE(QPixmapCache::find(handleKey, &found));
        EXPECT_TRUE(QPixmapCache::find(arrowKey, &found));
        // Still drawn: the window fill with the grip on it, the same on every paint.
        EXPECT_EQ(image.pixel(0, 0), distinctPalette().color(QPalette::Window).rgb());
        EXPECT_NE(image.pixel(3, 0), image.pixel(0, 0));
        if (paintNumber == 0)
            first = image;
        else
            EXPECT_EQ(image, first);
    }
}

} // namespace
