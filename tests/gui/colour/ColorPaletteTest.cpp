// The colour palette: the spectrum against an HSL reference, picking by press, drag and
// release, the swatch grid's cells and layout, and sizes too small for a cell or a colour step.
#include "datastorage/qimage/LoadResourceCursor.h"
#include "gui/ColorTestSupport.h"
#include "gui/colour/ColorPalette.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Nurvo::DataStorage::ColorExchange;
using Nurvo::GUI::ColorPalette;
using Nurvo::GUI::sColorDef;

namespace {

// Takes p in widget coordinates, frame included, and may be given points outside the widget. The
// button is the one that caused the event and held is the state after it: a move has no causing
// button, and a release no longer lists its own. sendEvent returns after the handler has run, so
// signal spies can be read straight away.
void sendMouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, p, w.mapToGlobal(p), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// Reads the first argument of the i-th recorded signal, so the caller must check the spy's count
// first. The colour is compared as sRGB.
QColor picked(const QSignalSpy& spy, int i)
{
    return Nurvo::Test::srgbOf(spy.at(i).at(0).value<ColorExchange>());
}

// The default frame: border 1 and inner frame, so the colour area starts at (2, 2).
constexpr int inset = 2;

TEST(ColorPaletteTest, TheSpectrumRunsThroughAllHuesFromWhiteToBlack)
{
    ColorPalette palette;
    palette.resize(120 + 2 * inset, 61 + 2 * inset);
    // A hidden widget still has its resize pending; grab() delivers that and paints, so the image
    // read next has the final size.
    const QImage grabbed = Nurvo::Test::grabImage(palette, QStringLiteral("ColorPalette_spectrum"));
    const QImage& image = palette.image();
    ASSERT_EQ(image.size(), QSize(120, 61));
    for (int y = 0; y < 61; ++y) {
        for (int x = 0; x < 120; ++x) {
            // Dividing by size minus one makes both ends exact: columns 0 and 119 have hue 0 and
            // 1, both red, and rows 0, 30 and 60 have lightness 1, 0.5 and 0.
            const QRgb expected = Nurvo::Test::hslReference(x / 119.0, 1.0, 1.0 - y / 60.0);
            ASSERT_TRUE(Nurvo::Test::near(image.pixel(x, y), expected, 1))
                << x << "," << y << " " << std::hex << image.pixel(x, y) << " " << expected;
            // No tolerance here: the widget must paint its image unscaled, shifted only by the
            // frame.
            ASSERT_EQ(grabbed.pixel(x + inset, y + inset), image.pixel(x, y));
        }
        if (y == 0 || y == 60)
            for (int x = 0; x < 120; ++x) {
                // White and black have to be exact, while the comparison above would let them be
                // off by one.
                ASSERT_EQ(image.pixel(x, y), y == 0 ? 0xffffffffu : 0xff000000u);
            }
    }
    // Disabled, the grey twin: (11 R + 16 G + 5 B) / 32 with the alpha kept.
    palette.setEnabled(false);
    const QImage grey = Nurvo::Test::grabImage(palette, QStringLiteral("ColorPalette_spectrum_disabled"));
    const QRgb mid = image.pixel(50, 30);
    // The reference colour at this point is (0, 255, 133), which gives (16 * 255 + 5 * 133) / 32 =
    // 148. The weights add up to 32, so white stays 255.
    const int g = (11 * qRed(mid) + 16 * qGreen(mid) + 5 * qBlue(mid)) / 32;
    EXPECT_EQ(grey.pixel(50 + inset, 30 + inset), qRgb(g, g, g));
}

TEST(ColorPaletteTest, PressDragAndReleasePickAndFinish)
{
    ColorPalette palette;
    palette.resize(120 + 2 * inset, 61 + 2 * inset);
    palette.show();
    QSignalSpy selected(&palette, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)));
    QSignalSpy finished(&palette, SIGNAL(colorFinished(Nurvo::DataStorage::ColorExchange)));
    QSignalSpy hover(&palette, SIGNAL(colorHoverEnter(Nurvo::DataStorage::ColorExchange)));

    // Before any pick, a release after a press on the frame finishes with opaque black.
    sendMouse(palette, QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton, Qt::LeftButton);
    // The point (0, 0) lies on the frame, outside the colour area that starts at (2, 2), so the
    // press picks nothing.
    EXPECT_EQ(selected.count(), 0);
    sendMouse(palette, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(picked(finished, 0), QColor(0, 0, 0, 255));

    struct Step
    {
        QEvent::Type type;
        QPoint areaPoint; // relative to the colour area
        Qt::MouseButtons held;
        QColor selects; // invalid: no colorSelected
    } const steps[] = {
        // Row 30 of 61 has lightness exactly 0.5: its leftmost pixel is pure red.
        {QEvent::MouseButtonPress, {0, 30}, Qt::LeftButton, QColor(255, 0, 0)},
        {QEvent::MouseMove, {0, 0}, Qt::LeftButton, QColor(255, 255, 255)},
        {QEvent::MouseMove, {0, 60}, Qt::LeftButton, QColor(0, 0, 0)},
        {QEvent::MouseMove, {119, 30}, Qt::NoButton, QColor()}, // hover only
        {QEvent::MouseMove, {500, 30}, Qt::LeftButton, QColor()}, // outside the area
    };
    for (const Step& s : steps) {
        // Packs the point into one number for the failure message: (119, 30) becomes 119030.
        SCOPED_TRACE(s.areaPoint.x() * 1000 + s.areaPoint.y());
        // These two spies are emptied so that each step counts only its own signals. The finished
        // spy is not, which is why its count reaches 2 at the end.
        selected.clear();
        hover.clear();
        sendMouse(palette, s.type, s.areaPoint + QPoint(inset, inset),
                  s.type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, s.held);
        ASSERT_EQ(selected.count(), s.selects.isValid() ? 1 : 0);
        if (s.selects.isValid()) {
            EXPECT_EQ(picked(selected, 0), s.selects);
        }
        if (s.type == QEvent::MouseMove) {
            // A move inside the 120 columns signals hover whether or not a button is held; at x =
            // 500 it does not.
            EXPECT_EQ(hover.count(), s.areaPoint.x() < 120 ? 1 : 0);
        }
    }
    // The release reports the last pick wherever it happens.
    sendMouse(palette, QEvent::MouseButtonRelease, QPoint(500, 500), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(finished.count(), 2);
    // The last step that picked was the drag to (0, 60), black. The later hover over the red pixel
    // at (119, 30) must not have replaced it.
    EXPECT_EQ(picked(finished, 1), QColor(0, 0, 0));
}

TEST(ColorPaletteTest, TheEnabledPaletteShowsTheEyedropper)
{
    const QCursor eyedropper = Nurvo::DataStorage::LoadResourceCursor("EyeDrop_32x32.png", 2, 15);
    // The comparisons below need a real bitmap cursor, so a failure to load the image stops the
    // test here.
    ASSERT_EQ(eyedropper.shape(), Qt::BitmapCursor);
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        ColorPalette palette;
        palette.setEnabled(enabled);
        QSignalSpy leaveSpy(&palette, SIGNAL(colorHoverLeave()));
        // Enter and leave are sent by hand, so the result does not depend on where the real
        // pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&palette, &enter);
        EXPECT_EQ(palette.cursor().shape(), enabled ? Qt::BitmapCursor : Qt::ArrowCursor);
        if (enabled) {
            EXPECT_EQ(palette.cursor().hotSpot(), QPoint(2, 15));
            EXPECT_EQ(palette.cursor().pixmap().toImage(), eyedropper.pixmap().toImage());
        }
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&palette, &leave);
        EXPECT_EQ(palette.cursor().shape(), Qt::ArrowCursor);
        // Leaving restores the arrow in both states, but only the enabled palette announces it.
        EXPECT_EQ(leaveSpy.count(), enabled ? 1 : 0);
    }
}

TEST(ColorPaletteTest, GridCellsOwnTheirRightAndBottomSeparators)
{
    std::vector<sColorDef> list;
    // The picked colour is a red ramp and the display colour a blue one, so a mix-up of the two
    // shows in both the picks and the painted pixels. The list is declared before the palette and
    // therefore outlives it.
    for (int i = 0; i < 7; ++i)
        list.push_back({i, ColorExchange(QColor(i * 30, 0, 0)), qRgb(0, 0, i * 30)});
    ColorPalette palette;
    const int c = palette.getCellSize();
    // The points and sizes below are built on this cell size, one separator pixel more giving a
    // pitch of 12.
    ASSERT_EQ(c, 11); // scale 1
    // Automatic layout: three columns fit, seven entries need three rows.
    palette.resize(3 * (c + 1) - 1 + 2 * inset, 80);
    palette.setColorList(&list, QSize(0, 0));
    EXPECT_EQ(palette.getColumns(), 3);
    EXPECT_EQ(palette.getRows(), 3);
    // 4 + 3 * 12 = 40: each row counts with its bottom separator, whereas the width set above
    // leaves out the one after the last column.
    EXPECT_EQ(palette.minimumHeight(), 2 * inset + 3 * (c + 1));

    struct Case
    {
        QPoint p; // relative to the colour area
        // With a pitch of 12 the index is 3 * (y / 12) + x / 12. So x = 11, the separator, still
        // belongs to entry 0, and (0, 12) is entry 3. The point (12, 24) would be entry 7, past
        // the seven in the list, and (36, 24) lies beyond the third column.
        int index; // -1: no colour
    } const cases[] = {
        {{0, 0}, 0},   {{c, 0}, 0},      {{c + 1, 0}, 1}, {{0, c}, 0},      {{0, c + 1}, 3},
        {{0, 2 * c + 2}, 6},     {{3 * c + 3, 2 * c + 2}, -1},      {{c + 1, 2 * c + 2}, -1},
        {{-1, 0}, -1}, {{0, 3 * c + 3}, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.p.x() << "," << k.p.y());
        ColorExchange color;
        // The colour is read only after a true result; nothing is assumed about it when no cell
        // was hit.
        ASSERT_EQ(palette.getColor(k.p.x(), k.p.y(), color), k.index >= 0);
        if (k.index >= 0) {
            EXPECT_EQ(Nurvo::Test::srgbOf(color), QColor(k.index * 30, 0, 0));
        }
    }

    // Cells paint their display colour, separators black; moving gives no hover signals.
    const QImage image = Nurvo::Test::grabImage(palette, QStringLiteral("ColorPalette_grid"));
    EXPECT_EQ(image.pixel(inset + c + 1 + 5, inset + 5), qRgb(0, 0, 30));
    EXPECT_EQ(image.pixel(inset + c, inset + 5), qRgb(0, 0, 0));
    QSignalSpy hover(&palette, SIGNAL(colorHoverEnter(Nurvo::DataStorage::ColorExchange)));
    QSignalSpy selected(&palette, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)));
    // The left button is held over a valid cell, which in the spectrum would both hover and pick.
    // In the grid a move does neither, and only the press below selects.
    sendMouse(palette, QEvent::MouseMove, QPoint(inset + 3, inset + 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(hover.count(), 0);
    EXPECT_EQ(selected.count(), 0);
    sendMouse(palette, QEvent::MouseButtonPress, QPoint(inset + c + 2, inset + 3), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(picked(selected, 0), QColor(30, 0, 0));

    // A fixed grid takes the asked columns and rows.
    palette.setColorList(&list, QSize(7, 1));
    EXPECT_EQ(palette.getColumns(), 7);
    // The width still has room for three columns only, yet the asked seven are kept, and one row
    // needs 4 + 12 = 16 pixels.
    EXPECT_EQ(palette.minimumHeight(), 2 * inset + (c + 1));
}

TEST(ColorPaletteTest, SizesBelowOneCellOrOneColourStepPaintAndPick)
{
    std::vector<sColorDef> list(3);
    struct Case
    {
        const char* what;
        bool grid;
        QSize size;
        bool picks;
    } const cases[] = {
        {"grid narrower than a cell", true, QSize(8, 20), false},
        {"spectrum one pixel wide", false, QSize(1 + 2 * inset, 30), true},
        {"spectrum one pixel high", false, QSize(30, 1 + 2 * inset), true},
        {"spectrum without a colour area", false, QSize(3, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColorPalette palette;
        palette.setMinimumHeight(0);
        palette.setColorList(c.grid ? &list : nullptr, QSize(0, 0));
        // setColorList sets a minimum height of its own for a grid, which would stop the resize
        // below from reaching the small size, so the limit is lifted again.
        palette.setMinimumHeight(0);
        palette.resize(c.size);
        ASSERT_EQ(palette.size(), c.size);
        // The grab is made for its painting, which must cope with the tiny size before the mouse
        // is tried; the picture itself is not used.
        Nurvo::Test::grabImage(palette);
        QSignalSpy selected(&palette, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)));
        sendMouse(palette, QEvent::MouseButtonPress, QPoint(inset, inset), Qt::LeftButton, Qt::LeftButton);
        sendMouse(palette, QEvent::MouseMove, QPoint(inset, inset), Qt::NoButton, Qt::LeftButton);
        // The press and the drag that follows at the same point each pick once, hence two.
        EXPECT_EQ(selected.count(), c.picks ? 2 : 0);
        if (c.picks) { // hue 0; lightness 1 in a single row, else the top row's
            // With a width or height of 1, size minus one is zero and cannot serve as the divisor
            // of the colour step, so the pixel takes the values of the first column and row.
            EXPECT_EQ(picked(selected, 0), QColor(255, 255, 255));
        }
    }
}

TEST(ColorPaletteTest, SignalsResolveByTheirSignatureStrings)
{
    ColorPalette palette;
    const char* const signalNames[] = {"colorSelected( Nurvo::DataStorage::ColorExchange )",
                                       "colorFinished( Nurvo::DataStorage::ColorExchange )",
                                       "colorHoverEnter( Nurvo::DataStorage::ColorExchange )", "colorHoverLeave()"};
    for (const char* s : signalNames) {
        // The leading "2" is the code that Qt's SIGNAL macro puts before a signature. The names
        // are spelled with inner spaces, which QSignalSpy normalises before the lookup; isValid()
        // is false if no signal matches.
        QSignalSpy spy(&palette, QByteArray("2") + s);
        EXPECT_TRUE(spy.isValid()) << s;
    }
}

} // namespace
