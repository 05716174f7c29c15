// The gradient editor: its bar against a dense reference of the interpolation rules, adding,
// dragging, removing and restoring points with real mouse events, and the point editor in its
// popup with the shared recent colours in the application's settings store.
#include "datastorage/color/ColorExchangeSettings.h"
#include "gui/ColorTestSupport.h"
#include "gui/colour/ColorPalette.h"
#include "gui/colour/ColorWidget.h"
#include "gui/colour/DrawGradient.h"
#include "gui/colour/GradientContextUI.h"
#include "gui/colour/GradientEdit.h"
#include "gui/colour/RecentColors.h"
#include "gui/dialogs/PopupDialog.h"
#include "services/app/NurvoApplication.h"
#include "services/settings/TSettings.h"
#include "style/themes/StyleManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Nurvo::DataStorage::ColorExchange;
using Nurvo::DataStorage::GradientData;
using Nurvo::DataStorage::GradientPoint;
using Nurvo::GUI::GradientEdit;

namespace {

constexpr int R = 6; // marker radius at scale 1
// Waits for the window system: a busy machine may take long, but a window that never comes is
// a fault of the code (a popup hidden again before it was exposed once hung here for minutes),
// and the wait says so itself, well before the test's run time limit.
constexpr int kWindowSystemLimit = 60000;

// The editor's bar spans `bar` columns from x = R + 1.
GradientEdit* makeEditor(int bar, int height = 30)
{
    auto* e = new GradientEdit;
    e->resize(bar + 2 * R + 2, height);
    return e;
}

int hitWidth(const GradientEdit& e)
{
    return e.width() - 1 - 2 * R;
}

// The widget x of a press at gradient position f.
int xAt(const GradientEdit& e, double f)
{
    return int(std::lround(R + f * hitWidth(e)));
}

int markerY(const GradientEdit& e)
{
    return e.height() - R - 3;
}

GradientPoint point(float position, QColor c, int opacity, bool colorOn = true, bool opacityOn = true)
{
    GradientPoint p;
    p.position = position;
    p.color = ColorExchange(c);
    p.opacity = opacity;
    p.colorEnabled = colorOn;
    p.opacityEnabled = opacityOn;
    return p;
}

// The bar by the rules written out plainly: for column r, the nearest enabled points on either
// side (the end points always count), a linear/smoothstep weight, channels truncated.
std::vector<QRgb> reference(const GradientData& g, int columns)
{
    std::vector<QRgb> out;
    const auto& p = g.points;
    const int last = int(p.size()) - 1;
    const float s = g.smoothness / 100.0f;
    auto rgba = [&](int i) {
        const QColor c = Nurvo::Test::srgbOf(p[size_t(i)].color);
        return std::array<int, 4>{c.red(), c.green(), c.blue(), int(std::lround(p[size_t(i)].opacity * 2.55))};
    };
    for (int x = 0; x < columns; ++x) {
        const float r = float(x) / float(columns);
        if (x == 0) {
            const auto c = rgba(0);
            out.push_back(qRgba(c[0], c[1], c[2], c[3]));
            continue;
        }
        auto bracket = [&](bool GradientPoint::*flag) {
            int lo = 0, hi = last;
            for (int i = 1; i < last; ++i)
                if (p[size_t(i)].position < r && p[size_t(i)].*flag)
                    lo = i;
            for (int i = last - 1; i >= 1; --i)
                if (p[size_t(i)].position >= r && p[size_t(i)].*flag)
                    hi = i;
            const float w = (r - p[size_t(lo)].position) / (p[size_t(hi)].position - p[size_t(lo)].position);
            const float weight = w * (1 - s) + GradientData::IpolFn(w) * s; // the smoothstep of the model
            return std::make_tuple(lo, hi, weight);
        };
        const auto [u, m, gc] = bracket(&GradientPoint::colorEnabled);
        const auto [i, j, ga] = bracket(&GradientPoint::opacityEnabled);
        const auto cu = rgba(u), cm = rgba(m), ci = rgba(i), cj = rgba(j);
        auto mix = [](int a, int b, float w) { return int(float(b) * w + float(a) * (1 - w)); };
        out.push_back(qRgba(mix(cu[0], cm[0], gc), mix(cu[1], cm[1], gc), mix(cu[2], cm[2], gc), mix(ci[3], cj[3], ga)));
    }
    return out;
}

GradientData gradient(std::initializer_list<GradientPoint> inner, int smoothness, GradientPoint first,
                      GradientPoint lastPoint)
{
    GradientData g;
    g.points = {first, lastPoint};
    for (const GradientPoint& p : inner)
        g.AddPoint(p);
    g.smoothness = smoothness;
    g.UpdateInactive();
    return g;
}

QRgb barPixel(const QImage& image, int column)
{
    return image.pixel(R + 1 + column, 5); // above the markers
}

TEST(GradientEditTest, ANewEditorRunsFromBlackToWhiteWithTheSmoothingCurve)
{
    std::unique_ptr<GradientEdit> e(makeEditor(200));
    struct Case
    {
        int smoothness;
        int quarterGrey;
        int lastGrey; // the last column lies just before position 1
    } const cases[] = {{100, 39, 254}, {0, 63, 253}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smoothness);
        GradientData g;
        g.smoothness = c.smoothness;
        e->SetData(g);
        const QImage image = Nurvo::Test::grabImage(*e);
        EXPECT_EQ(barPixel(image, 0), qRgb(0, 0, 0));
        EXPECT_EQ(barPixel(image, 50), qRgb(c.quarterGrey, c.quarterGrey, c.quarterGrey));
        EXPECT_EQ(barPixel(image, 199), qRgb(c.lastGrey, c.lastGrey, c.lastGrey));
        // A dark grey frame just outside the bar.
        EXPECT_EQ(image.pixel(R, 5), QColor(Qt::darkGray).rgb());
        EXPECT_EQ(image.pixel(R + 201, 5), QColor(Qt::darkGray).rgb());
    }
}

TEST(GradientEditTest, EveryColumnFollowsTheEnabledNeighbours)
{
    const GradientPoint first = point(0, QColor(255, 0, 0), 100), lastPoint = point(1, QColor(0, 0, 255), 100);
    struct Case
    {
        const char* what;
        GradientData data;
        bool opaque;
    } const cases[] = {
        {"all enabled", gradient({point(0.4f, QColor(0, 255, 0), 100)}, 100, first, lastPoint), true},
        {"disabled colours",
         gradient({point(0.2f, QColor(9, 9, 9), 100, false), point(0.5f, QColor(0, 255, 0), 100),
                   point(0.8f, QColor(9, 9, 9), 100, false)},
                  40, first, lastPoint),
         true},
        {"disabled colours and opacities",
         gradient({point(0.3f, QColor(9, 9, 9), 40, false, true), point(0.5f, QColor(0, 200, 100), 10, true, false),
                   point(0.7f, QColor(9, 9, 9), 90, false, false)},
                  50, first, point(1, QColor(0, 0, 255), 20)),
         false},
        {"two points at one position",
         gradient({point(0.5f, QColor(255, 255, 0), 100), point(0.5f, QColor(0, 255, 255), 100)}, 0, first,
                  lastPoint),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<GradientEdit> e(makeEditor(257));
        e->SetData(c.data);
        const std::vector<QRgb> expected = reference(c.data, 257);
        const std::vector<QRgb> columns = Nurvo::GUI::GradientColumnColors(e.get(), c.data, 257, true);
        ASSERT_EQ(columns.size(), expected.size());
        for (size_t x = 0; x < expected.size(); ++x)
            ASSERT_EQ(columns[x], expected[x]) << x;
        if (c.opaque) {
            const QImage image = Nurvo::Test::grabImage(*e, QStringLiteral("GradientEdit_") + QString::fromLatin1(c.what).replace(' ', '_'));
            // Single-precision mixing may leave alpha 254: the checkerboard adds at most one step.
            for (int x = 0; x < 257; ++x)
                ASSERT_TRUE(Nurvo::Test::near(barPixel(image, x), expected[size_t(x)] | 0xff000000u, 1)) << x;
        }
        // Disabled: 8/10 of the grey plus 51.
        e->setEnabled(false);
        const QImage grey = Nurvo::Test::grabImage(*e, QStringLiteral("GradientEdit_disabled_") + QString::fromLatin1(c.what).replace(' ', '_'));
        for (int x = 0; x < 257 && c.opaque; ++x) {
            const QRgb q = expected[size_t(x)];
            const int g = (11 * qRed(q) + 16 * qGreen(q) + 5 * qBlue(q)) / 32;
            const int v = 8 * g / 10 + 51;
            ASSERT_TRUE(Nurvo::Test::near(barPixel(grey, x), qRgb(v, v, v), 1)) << x;
        }
    }
}

TEST(GradientEditTest, TheDisabledEditorRingsItsMarkersInDarkGrey)
{
    std::unique_ptr<GradientEdit> e(makeEditor(200));
    auto darkestAbove = [&](const QImage& image) {
        int darkest = 255;
        const int cx = R + 1 + 100; // the inner point at 0.5
        for (int y = markerY(*e) - R - 1; y <= markerY(*e) - R + 1; ++y)
            darkest = std::min(darkest, qGray(image.pixel(cx, y)));
        return darkest;
    };
    GradientData g;
    g.AddPoint(point(0.5f, QColor(255, 255, 255), 100));
    e->SetData(g);
    const int enabled = darkestAbove(Nurvo::Test::grabImage(*e));
    e->setEnabled(false);
    const int disabled = darkestAbove(Nurvo::Test::grabImage(*e));
    // An antialiased one-pixel ring: black shows at most half-covered, dark grey much lighter.
    EXPECT_LT(enabled, 128) << disabled;
    EXPECT_GT(disabled, enabled + 40);
    EXPECT_LT(disabled, 255);
}

class GradientMouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.reset(makeEditor(400));
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get(), kWindowSystemLimit)) << "the editor was never exposed";
    }
    void press(int x, int y) { QTest::mousePress(editor.get(), Qt::LeftButton, {}, QPoint(x, y)); }
    void move(int x, int y)
    {
        QMouseEvent e(QEvent::MouseMove, QPoint(x, y), editor->mapToGlobal(QPoint(x, y)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor.get(), &e);
    }
    void release(int x, int y) { QTest::mouseRelease(editor.get(), Qt::LeftButton, {}, QPoint(x, y)); }
    std::vector<float> positions() const
    {
        std::vector<float> out;
        for (const GradientPoint& p : editor->GetData().points)
            out.push_back(p.position);
        return out;
    }
    int band() const { return editor->height() - 5; }

    std::unique_ptr<GradientEdit> editor;
};

TEST_F(GradientMouseTest, APressInTheBandAddsAnInterpolatedPoint)
{
    QSignalSpy changed(editor.get(), SIGNAL(dataChanged()));
    const int x = xAt(*editor, 0.5);
    press(x, band());
    ASSERT_EQ(editor->GetData().points.size(), 3u);
    const GradientPoint& added = editor->GetData().points[1];
    const float f = float(x - R) / float(hitWidth(*editor));
    EXPECT_FLOAT_EQ(added.position, f);
    const QColor c = Nurvo::Test::srgbOf(added.color);
    EXPECT_NEAR(c.red(), f * 255, 1.0);
    EXPECT_EQ(c.red(), c.green());
    EXPECT_EQ(added.opacity, 100);
    EXPECT_EQ(changed.count(), 0);
    release(x, band());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(GradientMouseTest, DraggingMovesSwapsRemovesAndRestoresAPoint)
{
    QSignalSpy changed(editor.get(), SIGNAL(dataChanged()));
    press(xAt(*editor, 0.3), band());
    release(xAt(*editor, 0.3), band());
    const QColor a = Nurvo::Test::srgbOf(editor->GetData().points[1].color);
    changed.clear();

    // Add B at 0.7 and drag it around in one drag.
    press(xAt(*editor, 0.7), band());
    const QColor b = Nurvo::Test::srgbOf(editor->GetData().points[2].color);
    ASSERT_NE(a, b);
    struct Step
    {
        const char* what;
        double at;
        bool below;
        size_t count;
        int indexOfB; // -1: taken out
    } const steps[] = {
        {"moved", 0.5, false, 4, 2},
        {"left past A", 0.2, false, 4, 1},
        {"below the widget: taken out", 0.2, true, 3, -1},
        {"back in: restored at the pointer", 0.6, false, 4, 2},
        {"beyond 99 %: taken out", 0.995, false, 3, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int x = xAt(*editor, s.at);
        move(x, s.below ? editor->height() + 10 : band());
        const auto& points = editor->GetData().points;
        ASSERT_EQ(points.size(), s.count);
        for (size_t i = 0; i < points.size(); ++i) {
            const QColor c = Nurvo::Test::srgbOf(points[i].color);
            if (int(i) == s.indexOfB) {
                EXPECT_EQ(c, b);
                EXPECT_FLOAT_EQ(points[i].position, float(x - R) / float(hitWidth(*editor)));
            } else {
                EXPECT_NE(c, b) << i;
            }
        }
        EXPECT_EQ(changed.count(), 0);
    }
    release(xAt(*editor, 0.995), band());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(editor->GetData().points.size(), 3u);
    EXPECT_EQ(Nurvo::Test::srgbOf(editor->GetData().points[1].color), a);
}

TEST_F(GradientMouseTest, EndPointsNeverMoveAndPressesNearTheEndsAddNothing)
{
    QSignalSpy changed(editor.get(), SIGNAL(dataChanged()));
    const std::vector<float> before = positions();
    struct Case
    {
        const char* what;
        QPoint pressAt;
    } const cases[] = {
        {"first marker", QPoint(R, markerY(*editor))},
        {"last marker", QPoint(R + hitWidth(*editor), markerY(*editor))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        press(c.pressAt.x(), c.pressAt.y());
        move(c.pressAt.x() + 100 * (c.pressAt.x() < 100 ? 1 : -1), c.pressAt.y());
        move(c.pressAt.x(), editor->height() + 20);
        release(c.pressAt.x(), editor->height() + 20);
        EXPECT_EQ(positions(), before);
        EXPECT_EQ(changed.count(), 0);
    }

    // 1 % of a wide bar lies outside the end markers.
    std::unique_ptr<GradientEdit> wide(makeEditor(1000));
    wide->show();
    const int Wh = wide->width() - 1 - 2 * R;
    for (int x : {R + Wh / 100 - 1, R + Wh - Wh / 100 + 1}) {
        SCOPED_TRACE(x);
        ASSERT_EQ(wide->CheckMode(QPoint(x, wide->height() - 5)), 1);
        QTest::mousePress(wide.get(), Qt::LeftButton, {}, QPoint(x, wide->height() - 5));
        QTest::mouseRelease(wide.get(), Qt::LeftButton, {}, QPoint(x, wide->height() - 5));
        EXPECT_EQ(wide->GetData().points.size(), 2u);
    }
}

TEST_F(GradientMouseTest, SignalsAndSlotsResolveByTheirSignatureStrings)
{
    for (const char* s : {"dataChanged()", "EyedropperEnabled( bool, int )"}) {
        QSignalSpy spy(editor.get(), QByteArray("2") + s);
        EXPECT_TRUE(spy.isValid()) << s;
    }
    for (const char* s : {"StopPopupForm( int )", "OnContextChanged()"})
        EXPECT_GE(editor->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(s)), 0) << s;
    Nurvo::GUI::GradientContextUI* ui = editor->contextUI();
    for (const char* s : {"OnColorSelected( Nurvo::DataStorage::ColorExchange )",
                          "OnColorFinished( Nurvo::DataStorage::ColorExchange )", "OnParamsChanged()", "Retranslate()"})
        EXPECT_GE(ui->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(s)), 0) << s;
}

// The point editor in its popup, with the application's settings store.
class PointEditorTest : public GradientMouseTest
{
protected:
    void SetUp() override
    {
        GradientMouseTest::SetUp();
        app = qobject_cast<NurvoApplication*>(qApp);
        ASSERT_TRUE(app);
        Nurvo::TSettings<QSettings> s(&app->settings);
        s.remove(QStringLiteral("Gradient"));
        s.beginGroup(QStringLiteral("Gradient/RecentColors"));
        s.setValue(QStringLiteral("Count"), 1);
        s.beginGroup(QStringLiteral("Point_0"));
        Nurvo::DataStorage::SaveColorExchange(s, "Color", ColorExchange(QColor(0, 255, 255)));
        s.endGroup();
        s.endGroup();
    }
    void openOn(int index)
    {
        const GradientPoint& p = editor->GetData().points[size_t(index)];
        const QPoint at(int(R + p.position * hitWidth(*editor)), markerY(*editor));
        QTest::mouseClick(editor.get(), Qt::RightButton, {}, at);
        ASSERT_TRUE(editor->popupDialog());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->popupDialog(), kWindowSystemLimit))
            << "the point's popup was not exposed within " << kWindowSystemLimit << " ms; visible: "
            << editor->popupDialog()->isVisible();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor->popupDialog(), kWindowSystemLimit))
            << "the point's popup did not become active; visible: " << editor->popupDialog()->isVisible();
    }
    // The window system takes the focus from the hidden popup a while later; had that
    // deactivation come after the next show, it would close the popup shown again at once.
    void close()
    {
        auto* popup = editor->popupDialog();
        popup->accept();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return QApplication::activeWindow() != popup &&
                       !(popup->windowHandle() && popup->windowHandle()->isExposed());
            },
            kWindowSystemLimit))
            << "the closed popup stayed active or exposed";
    }

    NurvoApplication* app = nullptr;
};

TEST_F(PointEditorTest, EndPointsEditOnlyColourAndOpacityInnerPointsAlsoTheirPosition)
{
    press(xAt(*editor, 0.25), band());
    release(xAt(*editor, 0.25), band());
    QSignalSpy eyedropper(editor.get(), SIGNAL(EyedropperEnabled(bool, int)));
    struct Case
    {
        int index;
        int position;
        int minimum;
        int maximum;
        bool editable;
    } const cases[] = {{0, 0, 0, 100, false}, {1, 25, 1, 99, true}, {2, 100, 0, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        eyedropper.clear();
        openOn(c.index);
        ASSERT_EQ(eyedropper.count(), 1);
        EXPECT_EQ(eyedropper.at(0), (QList<QVariant>{true, c.index}));
        Nurvo::GUI::GradientContextUI* ui = editor->contextUI();
        EXPECT_EQ(ui->positionField()->value(), c.position);
        EXPECT_EQ(ui->positionField()->minimum(), c.minimum);
        EXPECT_EQ(ui->positionField()->maximum(), c.maximum);
        EXPECT_EQ(ui->positionField()->isEnabled(), c.editable);
        EXPECT_EQ(ui->positionText()->isEnabled(), c.editable);
        EXPECT_EQ(ui->colorCheck()->isEnabled(), c.editable);
        EXPECT_EQ(ui->opacityCheck()->isEnabled(), c.editable);
        // Disabled for an end point, but drawn as enabled.
        EXPECT_TRUE(Nurvo::Style::StyleManager::GetFakeDisabledState(ui->colorCheck()));
        EXPECT_TRUE(Nurvo::Style::StyleManager::GetFakeDisabledState(ui->opacityCheck()));

        // Presses on the editor are ignored while the popup shows.
        const size_t count = editor->GetData().points.size();
        press(xAt(*editor, 0.6), band());
        release(xAt(*editor, 0.6), band());
        EXPECT_EQ(editor->GetData().points.size(), count);

        close();
        ASSERT_EQ(eyedropper.count(), 2);
        EXPECT_EQ(eyedropper.at(1), (QList<QVariant>{false, 0}));
        EXPECT_FALSE(Nurvo::Style::StyleManager::GetFakeDisabledState(ui->colorCheck()));
    }
}

TEST_F(PointEditorTest, APaletteDragChangesTheSwatchAndTheReleaseTheGradient)
{
    QSignalSpy changed(editor.get(), SIGNAL(dataChanged()));
    openOn(0);
    Nurvo::GUI::GradientContextUI* ui = editor->contextUI();
    // The shared history was loaded on show.
    auto first = [&](int i) {
        ColorExchange v;
        ui->recentColors()->swatchList()[i]->GetColor(0, 0, v);
        return ui->recentColors()->swatchList()[i]->isEmptyColor() ? QColor() : Nurvo::Test::srgbOf(v);
    };
    EXPECT_EQ(first(0), QColor(0, 255, 255));

    Nurvo::GUI::ColorPalette* palette = ui->palette();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(palette, kWindowSystemLimit)) << "the palette was never exposed";
    Nurvo::Test::grabImage(*editor->popupDialog(), QStringLiteral("GradientEdit_point_editor"));
    const int h = palette->image().height();
    ASSERT_GT(h, 2);
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, p, palette->mapToGlobal(p), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(palette, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton); // white
    send(QEvent::MouseMove, QPoint(2, 2 + h - 1), Qt::NoButton, Qt::LeftButton);    // black
    ColorExchange swatch;
    ui->swatch()->GetColor(0, 0, swatch);
    EXPECT_EQ(Nurvo::Test::srgbOf(swatch), QColor(0, 0, 0));
    EXPECT_EQ(Nurvo::Test::srgbOf(editor->GetData().points[0].color), QColor(0, 0, 0)); // unchanged so far
    send(QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::LeftButton); // white
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Nurvo::Test::srgbOf(editor->GetData().points[0].color), QColor(0, 0, 0));
    send(QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Nurvo::Test::srgbOf(editor->GetData().points[0].color), QColor(255, 255, 255));
    EXPECT_EQ(first(0), QColor(255, 255, 255));
    EXPECT_EQ(first(1), QColor(0, 255, 255));

    // Hiding saves the history to the application's store.
    close();
    Nurvo::TSettings<QSettings> s(&app->settings);
    EXPECT_EQ(s.value(QStringLiteral("Gradient/RecentColors/Count")).toInt(), 2);
    s.beginGroup(QStringLiteral("Gradient/RecentColors/Point_0"));
    EXPECT_EQ(Nurvo::Test::srgbOf(Nurvo::DataStorage::LoadColorExchange(s, "Color", ColorExchange())),
              QColor(255, 255, 255));
    s.endGroup();
}

} // namespace
