// The colour swatch: setting and emptying its colour, its mouse modes and dialog, drops, and
// what it paints for each frame style.
#include "datastorage/color/DragAndDropColorExchange.h"
#include "gui/ColorTestSupport.h"
#include "gui/colour/ColorWidget.h"
#include "gui/colour/DefaultColorDialog.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Nurvo::DataStorage::ColorExchange;
using Nurvo::Test::rgb;
using Nurvo::GUI::ColorWidget;
using Nurvo::Test::DialogCalls;

namespace {

class ColorWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DialogCalls::reset();
        ColorWidget::myColorDialogFunc = &DialogCalls::hook;
        swatch.changeId = 7;
        swatch.resize(30, 20);
        swatch.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
    }
    void TearDown() override { ColorWidget::myColorDialogFunc = &ColorWidget::QColorDialogFunc; }

    // colorSelected, colorChanged, changed
    struct Spies
    {
        explicit Spies(ColorWidget& w)
            : selected(&w, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange))),
              changedColor(&w, SIGNAL(colorChanged(Nurvo::DataStorage::ColorExchange))), changed(&w, SIGNAL(changed(int)))
        {
        }
        std::array<int, 3> counts() const { return {selected.count(), changedColor.count(), changed.count()}; }
        QSignalSpy selected, changedColor, changed;
    };

    ColorWidget swatch;
};

TEST_F(ColorWidgetTest, SetColorIgnoresAlphaAloneUnlessTheSwatchIsEmpty)
{
    struct Case
    {
        const char* what;
        bool emptyFirst;
        ColorExchange color;
        std::array<int, 3> emitted;
        QRgb shown;
        float valueAlpha;
    } const cases[] = {
        {"new colour", false, rgb(255, 0, 0), {0, 1, 1}, qRgb(255, 0, 0), 1.0f},
        {"same colour, other alpha", false, rgb(255, 0, 0, 128), {0, 0, 0}, qRgb(255, 0, 0), 1.0f},
        {"same colour on an empty swatch", true, rgb(255, 0, 0), {0, 1, 1}, qRgb(255, 0, 0), 1.0f},
        {"half transparent colour is shown opaque", false, rgb(0, 0, 255, 128), {0, 1, 1}, qRgb(0, 0, 255),
         128 / 255.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.emptyFirst)
            swatch.setEmptyColor();
        Spies spies(swatch);
        swatch.setColor(c.color);
        EXPECT_EQ(spies.counts(), c.emitted);
        EXPECT_EQ(swatch.shownColorValue().rgba(), c.shown);
        ColorExchange value;
        EXPECT_TRUE(swatch.GetColor(-5, 1000, value));
        EXPECT_FLOAT_EQ(value.values[3], c.valueAlpha);
        EXPECT_EQ(Nurvo::Test::grabImage(swatch).pixel(15, 10), c.shown);
    }
}

TEST_F(ColorWidgetTest, ARightClickInsideEmptiesAClearableSwatchAndKeepsItsValue)
{
    struct Case
    {
        bool clearable;
        QPoint release;
        bool empties;
    } const cases[] = {
        {true, QPoint(5, 5), true},
        {true, QPoint(40, 5), false}, // released outside the widget
        {false, QPoint(5, 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clearable << " " << c.release.x());
        swatch.clearable = c.clearable;
        swatch.setColor(rgb(0, 200, 0));
        Spies spies(swatch);
        QTest::mousePress(&swatch, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&swatch, Qt::RightButton, {}, c.release);
        EXPECT_EQ(swatch.isEmptyColor(), c.empties);
        EXPECT_EQ(spies.counts(), (std::array<int, 3>{0, 0, c.empties ? 1 : 0}));
        if (c.empties) {
            EXPECT_EQ(spies.changed.at(0).at(0).toInt(), 7);
        }
        ColorExchange value;
        swatch.GetColor(0, 0, value);
        EXPECT_EQ(Nurvo::Test::srgbOf(value), QColor(0, 200, 0));
        swatch.setEmptyColor();
        swatch.setColor(rgb(1, 2, 3));
    }
}

TEST_F(ColorWidgetTest, ClickModesDecideBetweenReportingAndTheDialog)
{
    struct Case
    {
        int mode;
        bool empty;
        int selectedOnPress;
        int dialogsOnClick;
        int dialogsOnDoubleClick;
    } const cases[] = {
        // Each release opens it; with the hook no modal dialog takes the double click's second click.
        {0, false, 0, 1, 2},
        {1, false, 1, 0, 1},
        {1, true, 0, 0, 1},
        {2, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " empty " << c.empty);
        swatch.clickMode = c.mode;
        swatch.setColor(rgb(9, 9, 9));
        if (c.empty)
            swatch.setEmptyColor();
        Spies spies(swatch);
        DialogCalls::reset();
        QTest::mousePress(&swatch, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(spies.selected.count(), c.selectedOnPress);
        QTest::mouseRelease(&swatch, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(DialogCalls::count, 0); // never inside the mouse handling
        QCoreApplication::processEvents();
        EXPECT_EQ(DialogCalls::count, c.dialogsOnClick);
        DialogCalls::reset();
        Nurvo::Test::doubleClick(&swatch, QPoint(5, 5));
        QCoreApplication::processEvents();
        EXPECT_EQ(DialogCalls::count, c.dialogsOnDoubleClick);
        if (DialogCalls::count) {
            EXPECT_EQ(DialogCalls::title, QStringLiteral("Select Color"));
        }
    }
}

TEST_F(ColorWidgetTest, TheDialogResultIsReportedEvenUnchangedAndCancellingSaysNothing)
{
    struct Case
    {
        const char* what;
        QColor chosen;
        int result;
        std::array<int, 3> emitted;
    } const cases[] = {
        {"accepted, changed", QColor(0, 0, 255), QDialog::Accepted, {1, 1, 1}},
        {"accepted, unchanged", QColor(0, 0, 255), QDialog::Accepted, {1, 1, 1}},
        {"cancelled", QColor(255, 255, 0), QDialog::Rejected, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spies spies(swatch);
        Nurvo::GUI::DefaultColorDialog dialog(QColor(5, 5, 5), &swatch, QStringLiteral("t"));
        dialog.setCurrentColor(c.chosen);
        dialog.done(c.result);
        EXPECT_EQ(spies.counts(), c.emitted);
        if (c.result == QDialog::Accepted) {
            EXPECT_EQ(Nurvo::Test::srgbOf(spies.selected.at(0).at(0).value<ColorExchange>()), c.chosen);
            EXPECT_EQ(swatch.shownColorValue(), c.chosen);
        }
    }
    Spies spies(swatch);
    QMetaObject::invokeMethod(&swatch, "onColorSelected",
                              Q_ARG(Nurvo::DataStorage::ColorExchange, ColorExchange(QColor(Qt::transparent))));
    EXPECT_EQ(spies.counts(), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(ColorWidgetTest, OnlyDragsCarryingAColourAreTaken)
{
    using Nurvo::DataStorage::DragAndDropColorExchange;
    const QString type = QString::fromLatin1(DragAndDropColorExchange::MimeType);
    swatch.setColor(rgb(1, 1, 1));

    QMimeData announcing; // says it is a colour but carries none
    announcing.setData(type, QByteArray("x"));
    QMimeData text;
    text.setText(QStringLiteral("red"));
    DragAndDropColorExchange carrier(rgb(250, 10, 10));

    struct Case
    {
        const char* what;
        const QMimeData* data;
        bool enterAccepted;
        bool dropAccepted;
    } const cases[] = {
        {"colour", &carrier, true, true},
        {"announced only", &announcing, true, false},
        {"text", &text, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, c.data, Qt::LeftButton, {});
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&swatch, &enter);
        EXPECT_EQ(enter.isAccepted(), c.enterAccepted);
        Spies spies(swatch);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, c.data, Qt::LeftButton, {});
        drop.setAccepted(false);
        QCoreApplication::sendEvent(&swatch, &drop);
        EXPECT_EQ(drop.isAccepted(), c.dropAccepted);
        EXPECT_EQ(spies.counts(), (std::array<int, 3>{0, c.dropAccepted ? 1 : 0, c.dropAccepted ? 1 : 0}));
    }
    EXPECT_EQ(swatch.shownColorValue(), QColor(250, 10, 10));
}

TEST_F(ColorWidgetTest, FrameStylesAndTheDisabledLookPaintAsDescribed)
{
    const QRgb background = Nurvo::Test::grabImage(swatch).pixel(15, 10); // empty: nothing filled
    swatch.setColor(rgb(200, 100, 50));
    struct Case
    {
        const char* what;
        ColorWidget::sBorderDef frame;
        bool enabled;
        QRgb corner; // pixel (0, 0)
        QRgb centre;
        int borderWidth;
    } const cases[] = {
        {"square frame", {QColor(131, 130, 129), 1, 0, false, true}, true, qRgb(131, 130, 129), qRgb(200, 100, 50), 1},
        {"disabled grey 126", {QColor(131, 130, 129), 1, 0, false, true}, false, qRgb(131, 130, 129),
         qRgb(126, 126, 126), 1},
        {"transparent border gives no border", {QColor(0, 0, 0, 0), 3, 0, false, true}, true, qRgb(200, 100, 50),
         qRgb(200, 100, 50), 0},
        {"negative radius with a border paints nothing", {QColor(131, 130, 129), 1, -1, false, true}, true, 0, 0, 1},
        {"negative radius without a border still fills", {QColor(131, 130, 129, 0), 1, -1, false, true}, true,
         qRgb(200, 100, 50), qRgb(200, 100, 50), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        swatch.setStyleOption(c.frame);
        swatch.setEnabled(c.enabled);
        EXPECT_EQ(swatch.frameStyle().borderWidth, c.borderWidth);
        const QImage image = Nurvo::Test::grabImage(swatch, QStringLiteral("ColorWidget_") + QString::fromLatin1(c.what).replace(' ', '_'));
        if (c.corner == 0) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_EQ(image.pixel(x, y), background) << x << "," << y;
        } else {
            EXPECT_EQ(image.pixel(0, 0), c.corner);
            EXPECT_EQ(image.pixel(15, 10), c.centre);
        }
        swatch.setEnabled(true);
    }
}

TEST_F(ColorWidgetTest, SignalsAndSlotsConnectByTheirSignatureStrings)
{
    ColorWidget other;
    const char* const colourSignals[] = {"2colorSelected( Nurvo::DataStorage::ColorExchange )",
                                         "2colorChanged( Nurvo::DataStorage::ColorExchange )",
                                         "2colorHoverEnter( Nurvo::DataStorage::ColorExchange )"};
    for (const char* s : colourSignals) {
        EXPECT_TRUE(QObject::connect(&swatch, s, &other, SLOT(setColor( Nurvo::DataStorage::ColorExchange )))) << s;
        EXPECT_TRUE(QObject::connect(&swatch, s, &other, SLOT(onColorSelected( Nurvo::DataStorage::ColorExchange ))))
            << s;
    }
    EXPECT_TRUE(QObject::connect(&swatch, SIGNAL(colorHoverLeave()), &other, SLOT(update())));
    QSignalSpy changed(&swatch, SIGNAL(changed( int )));
    EXPECT_TRUE(changed.isValid());
    swatch.setColor(rgb(4, 5, 6));
    EXPECT_EQ(other.shownColorValue(), QColor(4, 5, 6));
    EXPECT_EQ(qobject_cast<Nurvo::GUI::IColorExchanger*>(static_cast<QObject*>(&swatch)),
              static_cast<Nurvo::GUI::IColorExchanger*>(&swatch));
}

TEST_F(ColorWidgetTest, EnteringAndLeavingReportTheHoverColour)
{
    swatch.setColor(rgb(3, 4, 5));
    swatch.setEmptyColor();
    QSignalSpy enter(&swatch, SIGNAL(colorHoverEnter(Nurvo::DataStorage::ColorExchange)));
    QSignalSpy leave(&swatch, SIGNAL(colorHoverLeave()));
    QEvent e(QEvent::Enter), l(QEvent::Leave);
    QCoreApplication::sendEvent(&swatch, &e);
    QCoreApplication::sendEvent(&swatch, &l);
    ASSERT_EQ(enter.count(), 1);
    EXPECT_EQ(Nurvo::Test::srgbOf(enter.at(0).at(0).value<ColorExchange>()), QColor(3, 4, 5));
    EXPECT_EQ(leave.count(), 1);
}

} // namespace
