// The colour page's widgets: the HSL conversion, the grid, the user's swatches and the
// current colour, driven by mouse events and probed on their grabs and the settings store.
#include "app/panels/HSLtoRGB.h"
#include "app/panels/ViewColor.h"
#include "app/panels/ViewGrid.h"
#include "app/panels/ViewProp.h"

#include "services/app/AppVars.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, Nurvo::AppVars::companyName(),
                     Nurvo::AppVars::applicationName());
}

void clearStore()
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, Nurvo::AppVars::companyName(),
                Nurvo::AppVars::applicationName());
    s.clear();
    s.sync();
}

// Drag and drop events straight to the widget's handlers: without a running drag the
// application would not route them.
void deliver(QObject& widget, QEvent& event) { widget.event(&event); }

QRgb hsl(float h, float s, float l)
{
    const Nurvo::NurvoHSLColor c{h, s, l};
    unsigned int rgb = 0;
    HSLtoRGB(&rgb, &c);
    return rgb;
}

// The standard HSL conversion in double precision, rounded half up.
QRgb referenceHsl(double h, double s, double l)
{
    auto f = [&](double n) {
        const double k = std::fmod(n + h * 12.0, 12.0);
        const double a = s * std::min(l, 1.0 - l);
        return l - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    auto c = [](double v) { return int(std::floor(v * 255.0 + 0.5)); };
    return qRgb(c(f(0)), c(f(8)), c(f(4)));
}

TEST(HSLtoRGBTest, MatchesTheStandardFormula)
{
    struct Case { float h, s, l; QRgb expected; };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 0xffffffff},
        {0.7f, 0.0f, 0.5f, 0xff808080}, // saturation 0 ignores the hue
        {0.2f, 0.0f, 0.5f, 0xff808080},
        {0.0f, 1.0f, 0.5f, 0xffff0000},
        {1.0f, 1.0f, 0.5f, 0xffff0000}, // hue 1.0 is hue 0
        {1.0f / 3, 1.0f, 0.5f, 0xff00ff00},
        {2.0f / 3, 1.0f, 0.5f, 0xff0000ff},
        {-1.0f / 3, 1.0f, 0.5f, 0xff0000ff}, // a negative hue is taken plus one turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.s << " " << c.l);
        EXPECT_EQ(hsl(c.h, c.s, c.l), c.expected);
    }
    EXPECT_EQ(hsl(1.0f, 0.6f, 0.3f), hsl(0.0f, 0.6f, 0.3f));
    // Every sector against the double-precision formula, within one step of rounding.
    for (int i = 0; i < 60; ++i)
        for (float s : {0.3f, 1.0f})
            for (float l : {0.25f, 0.5f, 0.8f}) {
                const QRgb ours = hsl(i / 60.0f, s, l), ref = referenceHsl(i / 60.0, s, l);
                SCOPED_TRACE(testing::Message() << i << " " << s << " " << l);
                EXPECT_LE(std::abs(qRed(ours) - qRed(ref)), 1);
                EXPECT_LE(std::abs(qGreen(ours) - qGreen(ref)), 1);
                EXPECT_LE(std::abs(qBlue(ours) - qBlue(ref)), 1);
            }
}

TEST(ViewGridTest, CellsFollowTheFormulaOnScreenAndUnderTheMouse)
{
    ViewGrid grid(nullptr);
    grid.resize(18 * 10 + 1, 12 * 10 + 1); // cells of 10 x 10 pixels
    const QImage shot = grid.grab().toImage();
    struct Case { int column, row; QRgb expected; };
    const Case cases[] = {
        {0, 0, qRgb(255, 255, 255)},
        {0, 11, qRgb(0, 0, 0)},
        {1, 0, qRgb(255, 0, 0)},
        {7, 0, qRgb(0, 255, 30)}, // hue 6/17
    };
    QSignalSpy picked(&grid, &ViewGrid::colorSelected);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        EXPECT_EQ(ViewGrid::cellColor(c.column, c.row).rgb(), c.expected);
        EXPECT_EQ(shot.pixel(c.column * 10 + 5, c.row * 10 + 5), c.expected);
        QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(c.column * 10 + 5, c.row * 10 + 5));
        ASSERT_EQ(picked.size(), 1);
        EXPECT_EQ(picked.takeFirst().at(0).value<QColor>().rgb(), c.expected);
    }
    // Grid lines are black.
    EXPECT_EQ(shot.pixel(10, 5), qRgb(0, 0, 0));
    // The last pixel row and column stay in row 11 and column 17.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(grid.width() - 1, grid.height() - 1));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.takeFirst().at(0).value<QColor>(), ViewGrid::cellColor(17, 11));
    QTest::mouseClick(&grid, Qt::RightButton, {}, QPoint(15, 15));
    EXPECT_EQ(picked.size(), 0);
}

class ColorStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { clearStore(); }
    void TearDown() override { clearStore(); }
};

TEST_F(ColorStoreTest, FirstRunAndStoredSwatchesPersist)
{
    struct Case { const char* what; QStringList stored; QList<QColor> expectedFirst; };
    const Case cases[] = {
        {"empty store", {}, {}},
        {"three swatches", {"#ff0000", "#00ff00", "#123456"}, {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0x12, 0x34, 0x56)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearStore();
        {
            QSettings s = store();
            s.beginWriteArray(QStringLiteral("color props"));
            for (int i = 0; i < c.stored.size(); ++i) {
                s.setArrayIndex(i);
                s.setValue(QStringLiteral("userColor"), c.stored[i]);
            }
            s.endArray();
        }
        {
            ViewProp prop(nullptr);
            ViewColor current(nullptr);
            EXPECT_EQ(current.curColor().rgb(), qRgb(192, 220, 192));
            ASSERT_EQ(prop.colors().size(), 25);
            for (int i = 0; i < 25; ++i)
                EXPECT_EQ(prop.colors()[i], i < c.expectedFirst.size() ? c.expectedFirst[i] : QColor(225, 225, 225)) << i;
        }
        QSettings s = store();
        EXPECT_EQ(s.value(QStringLiteral("lastMonoColor")).toString(), "#c0dcc0");
        const int count = s.beginReadArray(QStringLiteral("color props"));
        ASSERT_EQ(count, 25);
        for (int i = 0; i < count; ++i) {
            s.setArrayIndex(i);
            EXPECT_EQ(s.value(QStringLiteral("userColor")).toString(), i < c.stored.size() ? c.stored[i] : "#e1e1e1");
        }
        s.endArray();
    }
}

TEST_F(ColorStoreTest, SwatchesTakeDroppedColoursAndClearOnRightClick)
{
    ViewProp prop(nullptr);
    prop.resize(5 * 20 + 1, 5 * 20 + 1);
    ViewColor current(nullptr);
    current.resize(40, 40);
    current.setCurColor(QColor(10, 20, 30));

    // What a drag from the current colour carries (the drag itself runs under the X server
    // in WidgetDragTest).
    QMimeData carried;
    carried.setColorData(current.curColor());

    const QPoint swatch(2 * 20 + 10, 1 * 20 + 10);
    QDragEnterEvent enter(swatch, Qt::CopyAction | Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
    deliver(prop, enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(swatch, Qt::CopyAction | Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
    deliver(prop, drop);
    EXPECT_EQ(prop.colors()[7], QColor(10, 20, 30));
    EXPECT_EQ(prop.grab().toImage().pixel(swatch), qRgb(10, 20, 30));

    // A left click picks it; a right click clears it and leaves the current colour alone.
    QSignalSpy picked(&prop, &ViewProp::colorSelected);
    QTest::mouseClick(&prop, Qt::LeftButton, {}, swatch);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0).at(0).value<QColor>(), QColor(10, 20, 30));
    QTest::mouseClick(&prop, Qt::RightButton, {}, swatch);
    EXPECT_EQ(picked.size(), 1);
    EXPECT_EQ(prop.colors()[7], QColor(225, 225, 225));
    EXPECT_EQ(current.curColor(), QColor(10, 20, 30));

    // Text that is no colour is refused at the door.
    QMimeData text;
    text.setText(QStringLiteral("red"));
    QDragEnterEvent refused(swatch, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    deliver(prop, refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ColorStoreTest, CurrentColourTakesDropsSilentlyAndReportsClicks)
{
    {
        ViewColor current(nullptr);
        current.resize(30, 20);
        QSignalSpy clicked(&current, &ViewColor::clicked);
        QSignalSpy doubled(&current, &ViewColor::MouseDblClicked);
        QMimeData data;
        data.setColorData(QColor(1, 2, 3));
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        deliver(current, drop);
        EXPECT_EQ(current.curColor(), QColor(1, 2, 3));
        const QImage shot = current.grab().toImage();
        EXPECT_EQ(shot.pixel(15, 10), qRgb(1, 2, 3));
        EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(shot.pixel(29, 19), qRgb(0, 0, 0));
        QTest::mouseClick(&current, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(&current, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_EQ(clicked.size(), 1);
        QTest::mouseDClick(&current, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_EQ(doubled.size(), 1);
    }
    EXPECT_EQ(store().value(QStringLiteral("lastMonoColor")).toString(), "#010203");
    ViewColor again(nullptr);
    EXPECT_EQ(again.curColor(), QColor(1, 2, 3));
}

} // namespace
