// The main window's covering parameters panel on the test X server: the options record shown
// and read back, the reset button and its defaults check, the texture and colour tabs, the
// live recolouring of the texture preview, the colour dialog and the eyedropper pick.
#include "MainWindowFixture.h"

#include "app/panels/LightDir.h"
#include "app/panels/TexturePrew.h"
#include "app/panels/ViewColor.h"
#include "gui/colour/colorButton.h"
#include "gui/params/NurvoParam.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {
namespace CoveringPanelTestFile {

using namespace Nurvo::Test;
using Nurvo::s_palvorineOpt;

// A user's commit on a parameter row: one step up in the spin box, then Return.
void stepUp(NurvoParam* param, int steps = 1)
{
    // One key press per step, so the row's own stepping decides the new value. A count of 0 would
    // send just the Return and leave the value where it was.
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(param->spinBox(), Qt::Key_Up);
    QTest::keyClick(param->spinBox(), Qt::Key_Return);
}

// The counterpart of one stepUp: called straight after it, the row is back at its old value, which
// the "there and back" cases rely on.
void stepDown(NurvoParam* param)
{
    QTest::keyClick(param->spinBox(), Qt::Key_Down);
    QTest::keyClick(param->spinBox(), Qt::Key_Return);
}

// A press and release on the light pad away from its centre.
void dragLight(LightDir* pad)
{
    // A fifth of the width to the right at the centre's height: a pad 100 pixels wide is pressed
    // 20 pixels right of its centre. No move event is sent between press and release, so the press
    // or the release has to set the light.
    const QPoint at = pad->rect().center() + QPoint(pad->width() / 5, 0);
    QTest::mousePress(pad, Qt::LeftButton, {}, at);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, at);
}

// Planes of different size differ without being converted; the images are built and compared when
// the sizes agree.
bool samePixels(const Nurvo::DataStorage::PixelPlane& a, const Nurvo::DataStorage::PixelPlane& b)
{
    return a.size() == b.size() && imageOf(a) == imageOf(b);
}

// The conversion brings the preview to a fixed format before it is compared, since QImage's
// comparison also takes the pixel format into account.
QImage shownImage(PluginUI& w) { return w.textureImage->getImage().convertToFormat(QImage::Format_ARGB32); }

// A record away from every default; the colours are the user's choices.
s_palvorineOpt movedRecord()
{
    // Recolouring is left as the record's constructor sets it; a test that needs it on clicks the
    // box itself. The light stays inside the unit circle (0.25 + 0.0625 is below 1), like the ones
    // the random records use.
    s_palvorineOpt opt;
    opt.angle = -45;
    opt.scale = 1.5f;
    opt.warping = 2.1f;
    opt.lightX = 0.5f;
    opt.lightY = -0.25f;
    opt.brightness = 1.3f;
    opt.deepness = 4.0f;
    opt.coverColor = QColor(10, 200, 30);
    return opt;
}

// The tests build their window in the body, after SetUp, so the emptied store and the staged
// texture library are in place before the window starts. A test that needs another library stages
// it again before creating the window.
class CoveringPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInstance::resetStore({});
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // library that was not staged.
        ASSERT_TRUE(stageTextureLibrary(true));
    }
};

TEST_F(CoveringPanelTest, DefaultsShowAtStartAndAnyUserMoveEnablesTheReset)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    // The rows hold whole numbers and the record holds floats. Read back further down, 100 gives a
    // scale of 1.0, 15 a deepness of 1.5 (a tenth per step) and 33 a warping of 0.99 (0.03 per
    // step).
    EXPECT_EQ(w.textureAngleParam->intValue(), 0);
    EXPECT_EQ(w.textureScaleParam->intValue(), 100);
    EXPECT_EQ(w.miscBright->intValue(), 100);
    EXPECT_EQ(w.miscBalance->intValue(), 15);
    EXPECT_EQ(w.textureCurve->intValue(), 33);
    EXPECT_EQ(w.lightShade->value(), QPointF(0, 0));
    EXPECT_FALSE(w.textureMColorBox->isChecked());
    EXPECT_FALSE(w.textureMColorButton->isEnabled());
    EXPECT_FALSE(w.btnAllReset->isEnabled());

    s_palvorineOpt read;
    // Set against the expected result, so the check below shows that reading the screen really
    // writes this field.
    read.colorMode = true;
    w.fromScreenTo(read);
    EXPECT_FALSE(read.colorMode);
    EXPECT_EQ(read.scale, 1.0f);
    EXPECT_EQ(read.angle, 0);
    EXPECT_EQ(read.brightness, 1.0f);
    EXPECT_EQ(read.deepness, 1.5f);
    EXPECT_EQ(read.warping, 0.99f);
    EXPECT_EQ(read.lightZ, 1.0f);

    struct Case
    {
        const char* what;
        std::function<void()> act;
    };
    // The "there and back" cases end on the default value and still expect an enabled reset: a
    // user's move enables it, without a comparison with the defaults. The tab click, tested
    // further down, does compare.
    const Case cases[] = {
        {"angle", [&] { stepUp(w.textureAngleParam); }},
        {"scale", [&] { stepUp(w.textureScaleParam); }},
        {"brightness", [&] { stepUp(w.miscBright); }},
        {"deepness", [&] { stepUp(w.miscBalance); }},
        {"warping", [&] { stepUp(w.textureCurve); }},
        {"warping there and back", [&] { stepUp(w.textureCurve); stepDown(w.textureCurve); }},
        {"brightness there and back", [&] { stepUp(w.miscBright); stepDown(w.miscBright); }},
        {"light", [&] { dragLight(w.lightShade); }},
        {"recolouring", [&] { QTest::mouseClick(w.textureMColorBox, Qt::LeftButton); }},
        {"recolouring there and back",
         [&] {
             QTest::mouseClick(w.textureMColorBox, Qt::LeftButton);
             QTest::mouseClick(w.textureMColorBox, Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back what the previous case moved. In the first round the button is already
        // disabled and the click does nothing. The assertion after it makes sure that an enabled
        // button at the end comes from this case's action.
        QTest::mouseClick(w.btnAllReset, Qt::LeftButton);
        ASSERT_FALSE(w.btnAllReset->isEnabled());
        c.act();
        EXPECT_TRUE(w.btnAllReset->isEnabled());
    }
}

// Shows 200 random records and reads each one back. Sliders round to their steps, so those values
// are compared within one step, while the switches, the cover colour and the angle must return
// exactly. None of the watched controls may signal, as nothing here is a user's move.
TEST_F(CoveringPanelTest, RecordsShownAndReadBackStayWithinAStepWithoutSignals)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers to
    // the spies.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QObject* param : {static_cast<QObject*>(w.textureAngleParam), static_cast<QObject*>(w.textureScaleParam),
                           static_cast<QObject*>(w.miscBright), static_cast<QObject*>(w.miscBalance),
                           static_cast<QObject*>(w.textureCurve)}) {
        spies.push_back(std::make_unique<QSignalSpy>(param, SIGNAL(valueChanged(int))));
        spies.push_back(std::make_unique<QSignalSpy>(param, SIGNAL(sliderChanged(int))));
    }
    spies.push_back(std::make_unique<QSignalSpy>(w.textureMColorBox, SIGNAL(toggled(bool))));
    spies.push_back(std::make_unique<QSignalSpy>(w.textureMColorButton, SIGNAL(valueChanged(int))));
    spies.push_back(std::make_unique<QSignalSpy>(w.lightShade, SIGNAL(valueChanged(QPointF))));
    spies.push_back(std::make_unique<QSignalSpy>(w.lightShade, SIGNAL(focusShifted(QPointF))));

    // The fixed seed repeats the same sequence on every run with the same standard library, so the
    // index in the trace identifies a failing record.
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Taken once before the loop: the random recolour colours of the records must leave it
    // unchanged to the end.
    const QColor buttonColour = w.textureMColorButton->GetButtonColor();
    for (int i = 0; i < 200; ++i) {
        s_palvorineOpt shown;
        shown.colorMode = unit(rng) < 0.5;
        // The mask keeps 24 bits, eight for each of red, green and blue; fromRgb ignores alpha and
        // gives an opaque colour.
        shown.coverColor = QColor::fromRgb(rng() & 0xffffffu);
        // The remainder runs from 0 to 360, so the angle covers -180 to 180 with both ends
        // included.
        shown.angle = int(rng() % 361) - 180;
        shown.scale = float(0.1 + 1.9 * unit(rng));
        shown.monoColor = unit(rng) < 0.5;
        shown.monoColorValue = QColor::fromRgb(rng() & 0xffffffu);
        // The square root spreads the points evenly over the disc instead of crowding them at the
        // centre, and the factor keeps them just inside the unit circle. A draw of 0.25 gives a
        // radius of 0.5 * 0.999 = 0.4995.
        const double radius = std::sqrt(unit(rng)) * 0.999, turn = 2 * M_PI * unit(rng);
        shown.lightX = float(radius * std::cos(turn));
        shown.lightY = float(radius * std::sin(turn));
        shown.warping = float(3.0 * unit(rng));
        shown.brightness = float(0.1 + 1.9 * unit(rng));
        shown.deepness = float(10.0 * unit(rng));
        // Remembered because showing a record must not touch the reset button, even when the
        // record is far from the defaults.
        const bool resetEnabled = w.btnAllReset->isEnabled();
        w.toScreenFrom(shown, false);

        s_palvorineOpt read;
        read.lightZ = 0.5f; // not the panel's: kept
        w.fromScreenTo(read);
        SCOPED_TRACE(i);
        EXPECT_EQ(read.colorMode, shown.colorMode);
        EXPECT_EQ(read.coverColor, shown.coverColor);
        EXPECT_EQ(read.angle, shown.angle);
        // The tolerance is one slider step: a scale of 1.237 lies between 1.23 and 1.24, and
        // either is within 0.01. Warping allows 0.03 and deepness 0.1 for the same reason, while
        // the light has no such steps and is held to 1e-6.
        EXPECT_NEAR(read.scale, shown.scale, 0.01);
        EXPECT_EQ(read.monoColor, shown.monoColor);
        // The recolour colour is the button's own; a record does not set it.
        EXPECT_EQ(read.monoColorValue, buttonColour);
        EXPECT_NEAR(read.lightX, shown.lightX, 1e-6);
        EXPECT_NEAR(read.lightY, shown.lightY, 1e-6);
        EXPECT_EQ(read.lightZ, 0.5f);
        EXPECT_NEAR(read.warping, shown.warping, 0.03);
        EXPECT_NEAR(read.brightness, shown.brightness, 0.01);
        EXPECT_NEAR(read.deepness, shown.deepness, 0.1);
        EXPECT_EQ(w.textureMColorButton->isEnabled(), shown.monoColor);
        EXPECT_EQ(w.stackedTextureColor->currentIndex(), shown.colorMode ? 1 : 0);
        EXPECT_EQ(w.btnColorSelect->isChecked(), shown.colorMode);
        EXPECT_EQ(w.btnTextureSelect->isChecked(), !shown.colorMode);
        EXPECT_EQ(w.btnAllReset->isEnabled(), resetEnabled);
    }
    // Delivers what is still queued before counting, so that a signal caused by a posted event
    // would be seen too.
    QCoreApplication::processEvents();
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 0) << spy->signal().constData();
}

// A click on a tab compares the settings with the defaults and sets the reset button accordingly.
// The texture tab looks at warping, angle, light, recolouring, brightness and deepness, the colour
// tab at brightness and deepness alone; the cover colour counts in neither.
TEST_F(CoveringPanelTest, TabClickChecksTheDefaultsOfTheModeItShows)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    struct Case
    {
        const char* what;
        std::function<void(s_palvorineOpt&)> change;
        // The state expected of the reset button after a click on the texture tab and on the
        // colour tab.
        bool differsInTexture, differsInColour;
    };
    const Case cases[] = {
        {"defaults", [](s_palvorineOpt&) {}, false, false},
        {"warping", [](s_palvorineOpt& o) { o.warping = 1.5f; }, true, false},
        {"angle", [](s_palvorineOpt& o) { o.angle = 10; }, true, false},
        {"light", [](s_palvorineOpt& o) { o.lightX = 0.3f; }, true, false},
        {"recolouring", [](s_palvorineOpt& o) { o.monoColor = true; }, true, false},
        {"brightness", [](s_palvorineOpt& o) { o.brightness = 0.5f; }, true, true},
        {"deepness", [](s_palvorineOpt& o) { o.deepness = 3.0f; }, true, true},
        {"colours alone", [](s_palvorineOpt& o) { o.coverColor = Qt::red; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_palvorineOpt opt;
        c.change(opt);
        w.toScreenFrom(opt, false);
        // Starts from the opposite of the expected state, so the click itself has to set the
        // button. For "angle" it goes from enabled to disabled on the colour tab and to enabled
        // again on the texture tab.
        w.btnAllReset->setEnabled(!c.differsInColour);

        QTest::mouseClick(w.btnColorSelect, Qt::LeftButton);
        EXPECT_EQ(w.btnAllReset->isEnabled(), c.differsInColour);
        EXPECT_EQ(w.stackedTextureColor->currentWidget(), w.pageColor);
        EXPECT_TRUE(w.btnColorSelect->font().bold());
        EXPECT_FALSE(w.btnTextureSelect->font().bold());
        EXPECT_FALSE(w.btnTextureSelect->isChecked());
        // isHidden asks whether the widget itself was hidden, whatever its parents do; isVisible,
        // used for the texture tab below, also needs its parents to be shown.
        EXPECT_TRUE(w.textureCurve->isHidden());
        EXPECT_TRUE(w.lightShade->isHidden());

        QTest::mouseClick(w.btnTextureSelect, Qt::LeftButton);
        EXPECT_EQ(w.btnAllReset->isEnabled(), c.differsInTexture);
        EXPECT_EQ(w.stackedTextureColor->currentWidget(), w.pageTexture);
        EXPECT_TRUE(w.btnTextureSelect->font().bold());
        EXPECT_FALSE(w.btnColorSelect->font().bold());
        EXPECT_TRUE(w.textureCurve->isVisible());
        EXPECT_TRUE(w.lightShade->isVisible());
    }
}

// In texture mode the reset also puts back angle, scale, warping, light and recolouring; in colour
// mode it restores brightness and deepness and leaves those others as the user set them.
TEST_F(CoveringPanelTest, ResetRestoresTheSettingsOfTheShownModeAndNeverTheColours)
{
    struct Case
    {
        const char* what;
        bool colourMode;
    };
    for (const Case& c : {Case{"texture mode", false}, Case{"colour mode", true}}) {
        SCOPED_TRACE(c.what);
        // A new window for each mode, so that nothing the first reset did carries over into the
        // second.
        EditorWindow editor;
        PluginUI& w = *editor;
        const s_palvorineOpt moved = movedRecord();
        w.toScreenFrom(moved, false);
        // The colour is chosen before the box is checked, so the recolouring started by the click
        // already uses it.
        w.textureMColorButton->SetButtonColor(QColor(200, 40, 90));
        QTest::mouseClick(w.textureMColorBox, Qt::LeftButton);
        ASSERT_TRUE(w.textureMColorBox->isChecked());
        // Without a visible difference here, the later checks that the recolouring has gone or has
        // stayed would prove nothing.
        ASSERT_FALSE(samePixels(w.dataProvider.recoloredTexture, w.dataProvider.texturePlane));
        if (c.colourMode)
            QTest::mouseClick(w.btnColorSelect, Qt::LeftButton);
        ASSERT_TRUE(w.btnAllReset->isEnabled());

        QTest::mouseClick(w.btnAllReset, Qt::LeftButton);
        EXPECT_FALSE(w.btnAllReset->isEnabled());
        s_palvorineOpt read;
        w.fromScreenTo(read);
        EXPECT_EQ(read.brightness, 1.0f);
        EXPECT_EQ(read.deepness, 1.5f);
        // The cover colour and the recolour colour survive the reset in both modes.
        EXPECT_EQ(read.coverColor, moved.coverColor);
        EXPECT_EQ(read.monoColorValue, QColor(200, 40, 90));
        EXPECT_EQ(read.colorMode, c.colourMode);
        if (c.colourMode) {
            EXPECT_EQ(read.angle, moved.angle);
            EXPECT_NEAR(read.scale, moved.scale, 0.01);
            EXPECT_NEAR(read.warping, moved.warping, 0.03);
            // Compared exactly, unlike scale and warping, because the light is not rounded to
            // slider steps.
            EXPECT_EQ(read.lightX, moved.lightX);
            EXPECT_TRUE(read.monoColor);
            EXPECT_TRUE(w.textureMColorButton->isEnabled());
            EXPECT_FALSE(samePixels(w.dataProvider.recoloredTexture, w.dataProvider.texturePlane));
        } else {
            EXPECT_EQ(read.angle, 0);
            EXPECT_EQ(read.scale, 1.0f);
            EXPECT_EQ(w.textureCurve->intValue(), 33);
            EXPECT_EQ(read.lightX, 0.0f);
            EXPECT_EQ(read.lightY, 0.0f);
            EXPECT_FALSE(read.monoColor);
            EXPECT_FALSE(w.textureMColorButton->isEnabled());
            // Unchecking the box is not enough: the job's remembered options must be off too, and
            // the recoloured plane and the preview must show the plain texture again.
            EXPECT_FALSE(w.coveringJob.options.monoColor);
            EXPECT_TRUE(samePixels(w.dataProvider.recoloredTexture, w.dataProvider.texturePlane));
            EXPECT_EQ(shownImage(w), imageOf(w.dataProvider.texturePlane));
        }
        // The reset state passes the defaults check of its mode.
        QAbstractButton* shownTab = c.colourMode ? static_cast<QAbstractButton*>(w.btnColorSelect)
                                                 : static_cast<QAbstractButton*>(w.btnTextureSelect);
        QTest::mouseClick(shownTab, Qt::LeftButton);
        EXPECT_FALSE(w.btnAllReset->isEnabled());
    }
}

TEST_F(CoveringPanelTest, RecolouringFollowsTheBoxAndTheColourAtOnce)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    // A reference to the live plane, compared at the end with the picture taken here before the
    // first recolouring.
    const Nurvo::DataStorage::PixelPlane& plain = w.dataProvider.texturePlane;
    ASSERT_GT(plain.width(), 0);
    const QImage plainImage = imageOf(plain);
    w.textureMColorButton->SetButtonColor(QColor(200, 40, 90));
    ASSERT_EQ(shownImage(w), plainImage);

    // The steps build on one another and must keep their order: the box checked in the first is
    // still on for the second, and the third switches it off for the fourth.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool recoloured;
        QColor memo; // invalid: the memo is off
    };
    const Step steps[] = {
        {"box checked", [&] { QTest::mouseClick(w.textureMColorBox, Qt::LeftButton); }, true, QColor(200, 40, 90)},
        {"colour changed while on", [&] { w.textureMColorButton->SetButtonColor(QColor(20, 90, 240)); }, true,
         QColor(20, 90, 240)},
        {"box unchecked", [&] { QTest::mouseClick(w.textureMColorBox, Qt::LeftButton); }, false, QColor()},
        {"colour changed while off", [&] { w.textureMColorButton->SetButtonColor(QColor(250, 250, 0)); }, false,
         QColor()},
    };
    // Null in the first round, so any recoloured picture differs from it. In the second round it
    // holds the result of the first colour, which the new colour has to change.
    QImage previous;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        const QImage recoloured = imageOf(w.dataProvider.recoloredTexture);
        // The preview follows the recoloured plane in both states; with the box off that plane
        // equals the plain texture.
        EXPECT_EQ(shownImage(w), recoloured);
        // Recolouring replaces the pixels shown, while the reference keeps naming the library
        // texture they came from.
        EXPECT_EQ(w.textureImage->getReference(), QStringLiteral("zipframe://Animals/1.jpg"));
        EXPECT_EQ(recoloured != plainImage, s.recoloured);
        EXPECT_EQ(w.coveringJob.options.monoColor, s.memo.isValid());
        if (s.memo.isValid()) {
            EXPECT_EQ(w.coveringJob.options.monoColorValue, s.memo);
            EXPECT_NE(recoloured, previous);
        }
        // Saves a picture of the panel once, in the first step, the one that uses this colour.
        if (s.recoloured && s.memo == QColor(200, 40, 90)) {
            const QString folder = QStringLiteral(NURVO_ARTEFACT_DIR);
            QDir().mkpath(folder);
            EXPECT_TRUE(w.pageOption->grab().save(folder + QStringLiteral("/CoveringPanel-recoloured.png")));
        }
        previous = recoloured;
    }
    // The texture itself is never touched.
    EXPECT_EQ(imageOf(plain), plainImage);
}

TEST_F(CoveringPanelTest, CancelledRecolouringKeepsPreviewAndMemo)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    w.textureMColorButton->SetButtonColor(QColor(200, 40, 90));
    const QImage before = shownImage(w);
    // The hook cancels the job from within its own progress, so the click below returns after a
    // recolouring that was broken off.
    w.coveringJob.progress.stepHook = [&w] { w.coveringJob.progress.cancel(); };
    QTest::mouseClick(w.textureMColorBox, Qt::LeftButton);
    // The box keeps the user's choice while the remembered options stay off, matching the plane,
    // which still holds the plain texture.
    EXPECT_TRUE(w.textureMColorBox->isChecked());
    EXPECT_FALSE(w.coveringJob.options.monoColor);
    EXPECT_EQ(shownImage(w), before);
    EXPECT_TRUE(samePixels(w.dataProvider.recoloredTexture, w.dataProvider.texturePlane));
    // A cancelled job must also take back an override cursor it has set; a null pointer means that
    // none is left.
    EXPECT_FALSE(QApplication::overrideCursor());

    // The next change tries again.
    w.coveringJob.progress.stepHook = nullptr;
    // The box is still checked, so a new colour alone is enough to start the recolouring that was
    // cancelled before.
    w.textureMColorButton->SetButtonColor(QColor(20, 90, 240));
    EXPECT_TRUE(w.coveringJob.options.monoColor);
    EXPECT_NE(shownImage(w), before);
}

TEST_F(CoveringPanelTest, WithoutTextureTheBoxOnlyRecordsTheChoice)
{
    // Replaces the library staged by SetUp and has to come before the window is created, which
    // then starts with an empty texture plane.
    ASSERT_TRUE(stageTextureLibrary(false));
    EditorWindow editor;
    PluginUI& w = *editor;
    ASSERT_EQ(w.dataProvider.texturePlane.width(), 0);
    w.textureMColorButton->SetButtonColor(QColor(200, 40, 90));
    QTest::mouseClick(w.textureMColorBox, Qt::LeftButton);
    // With no pixels to recolour the choice is still remembered, and both the recoloured plane and
    // the preview stay empty.
    EXPECT_TRUE(w.coveringJob.options.monoColor);
    EXPECT_EQ(w.coveringJob.options.monoColorValue, QColor(200, 40, 90));
    EXPECT_EQ(w.dataProvider.recoloredTexture.width(), 0);
    EXPECT_TRUE(w.textureImage->getImage().isNull());
}

TEST_F(CoveringPanelTest, DoubleClickOnTheColourOpensTheDialogForTheLeftButton)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    QTest::mouseClick(w.btnColorSelect, Qt::LeftButton);
    const QColor start = w.viewColor->curColor();

    struct Case
    {
        const char* what;
        Qt::MouseButton button;
        bool accept;
        bool dialog;
        QColor result;
    };
    // The accepting case stands last because it changes the colour, and the cases before it expect
    // the starting one.
    const Case cases[] = {
        {"right button", Qt::RightButton, true, false, start},
        {"left button, cancelled", Qt::LeftButton, false, true, start},
        {"left button, chosen", Qt::LeftButton, true, true, QColor(12, 34, 56)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QColor offered;
        ModalAnswerer answer;
        // Runs while the dialog is open. The new colour is set in the cancelled case as well, so
        // keeping the starting colour there shows that cancelling discards the dialog's choice.
        answer.onModal = [&offered](QWidget* modal) {
            if (auto* dialog = qobject_cast<QColorDialog*>(modal)) {
                offered = dialog->currentColor();
                dialog->setCurrentColor(QColor(12, 34, 56));
            }
        };
        if (c.accept)
            answer.answers.push_back(QStringLiteral("OK"));
        QTest::mouseDClick(w.viewColor, c.button);
        // Leaves time for a dialog that opens late to be seen before the answerer stops; for the
        // right button this is what makes its absence meaningful.
        QTest::qWait(50);
        answer.stop();
        // Fatal on a mismatch, since the first entry is read right after it.
        ASSERT_EQ(answer.seen.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(answer.seen[0].className, QStringLiteral("QColorDialog"));
            EXPECT_EQ(offered, start);
        }
        EXPECT_EQ(w.viewColor->curColor(), c.result);
    }
}

TEST_F(CoveringPanelTest, ColourPickArmsTheEyedropperAndGivesTheToolBack)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    QTest::mouseClick(w.btnColorSelect, Qt::LeftButton);
    // A known tool to return to, so the checks can tell whether the pick gave it back.
    w.mainView->SetTool(&w.handTool);
    const QColor start = w.viewColor->curColor();

    // No document: nothing to pick from.
    QTest::mouseClick(w.viewColor, Qt::LeftButton);
    EXPECT_EQ(w.pickTarget, nullptr);
    EXPECT_EQ(w.mainView->Tool(), &w.handTool);
    // Qt sets this attribute in setCursor and clears it in unsetCursor, so it tells whether the
    // control still has a cursor of its own.
    EXPECT_FALSE(w.viewColor->testAttribute(Qt::WA_SetCursor));
    w.pickerClicked(w.textureMColorButton);
    EXPECT_EQ(w.pickTarget, nullptr);
    EXPECT_FALSE(w.textureMColorButton->isSelected());

    openInWindow(w, planeOf(noiseImage(64, 48, 3), srgbProfile()));
    struct Case
    {
        const char* what;
        std::function<void()> end;
        // The control still waiting for a colour after the action, or null when the pick is over.
        QWidget* finalTarget;
        QColor colour;
    };
    const QColor picked(123, 45, 67);
    const Case cases[] = {
        {"colour picked in the image", [&] { emit w.eyeDropper.colorSelected(picked); }, nullptr, picked},
        {"second click cancels", [&] { QTest::mouseClick(w.viewColor, Qt::LeftButton); }, nullptr, start},
        {"the button takes the pick over", [&] { w.pickerClicked(w.textureMColorButton); }, w.textureMColorButton,
         start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves the picked colour behind, and the later ones expect the starting
        // one.
        w.viewColor->setCurColor(start);
        QTest::mouseClick(w.viewColor, Qt::LeftButton);
        EXPECT_EQ(w.pickTarget, w.viewColor);
        EXPECT_EQ(w.viewColor->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(w.mainView->Tool(), &w.eyeDropper);
        // The remembered tool has to stay the hand tool when the button takes the pick over.
        // Remembering the tool active at that moment would store the eyedropper, and the end of
        // the pick would return to that.
        EXPECT_EQ(w.toolBeforePick, &w.handTool);

        c.end();
        EXPECT_EQ(w.pickTarget, c.finalTarget);
        EXPECT_EQ(w.viewColor->curColor(), c.colour);
        EXPECT_FALSE(w.viewColor->testAttribute(Qt::WA_SetCursor));
        if (c.finalTarget) {
            // The button waits with its blinking mark, still over the eyedropper.
            EXPECT_TRUE(w.textureMColorButton->isSelected());
            EXPECT_EQ(w.textureMColorButton->cursor().shape(), Qt::BitmapCursor);
            EXPECT_EQ(w.mainView->Tool(), &w.eyeDropper);
            // Completes the pick that the button took over, so that this case too ends with the
            // hand tool back.
            emit w.eyeDropper.colorSelected(picked);
            EXPECT_EQ(w.textureMColorButton->GetButtonColor(), picked);
            EXPECT_FALSE(w.textureMColorButton->isSelected());
            EXPECT_EQ(w.pickTarget, nullptr);
        }
        EXPECT_EQ(w.mainView->Tool(), &w.handTool);
        EXPECT_EQ(w.toolBeforePick, nullptr);
    }
    // A colour from the eyedropper without a waiting control goes nowhere.
    w.viewColor->setCurColor(start);
    emit w.eyeDropper.colorSelected(picked);
    EXPECT_EQ(w.viewColor->curColor(), start);
}

// Counts the events of one kind that reach a widget past the application's filters.
class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type counted) : type(counted) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type)
            ++count;
        // The event goes on to the widget, so counting does not alter how it is handled.
        return false;
    }
    QEvent::Type type;
    int count = 0;
};

TEST_F(CoveringPanelTest, PickEndsOnOtherInputAndEscapeIsConsumed)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    QTest::mouseClick(w.btnColorSelect, Qt::LeftButton);
    openInWindow(w, planeOf(noiseImage(64, 48, 3), srgbProfile()));
    w.mainView->SetTool(&w.handTool);
    // A widget that is neither the image nor a colour control, so the keys sent to it are plain
    // input from elsewhere in the window.
    QWidget* elsewhere = w.lightFrame;
    EventCounter keys(QEvent::KeyPress);
    elsewhere->installEventFilter(&keys);

    struct Case
    {
        const char* what;
        std::function<void()> act;
        bool ends;
        // The key presses that still reach the widget: a key that ends the pick may be swallowed
        // or passed on.
        int keysPassedOn;
    };
    // Modifier keys and presses on the image or on a colour button leave the pick waiting. Escape
    // ends it and is swallowed (0 passed on), while another key ends it and still reaches the
    // widget (1 passed on). The colour button gets a press without a release, so it is not clicked
    // and does not take the pick over.
    const Case cases[] = {
        {"Shift", [&] { QTest::keyClick(elsewhere, Qt::Key_Shift); }, false, 1},
        {"Control and Alt",
         [&] {
             QTest::keyClick(elsewhere, Qt::Key_Control);
             QTest::keyClick(elsewhere, Qt::Key_Alt);
         },
         false, 2},
        {"press on the image", [&] { QTest::mousePress(w.mainView->ActiveViewport(), Qt::LeftButton); }, false, 0},
        {"press on a colour button", [&] { QTest::mousePress(w.textureMColorButton, Qt::LeftButton); }, false, 0},
        {"Escape", [&] { QTest::keyClick(elsewhere, Qt::Key_Escape); }, true, 0},
        {"another key", [&] { QTest::keyClick(elsewhere, Qt::Key_A); }, true, 1},
        {"press elsewhere", [&] { QTest::mousePress(w.frendlyColor, Qt::LeftButton); }, true, 0},
        {"double click", [&] { QTest::mouseDClick(w.mainView, Qt::LeftButton); }, true, 0},
        {"activation change",
         [&] {
             // Sent straight to the window, so the case does not depend on a window manager
             // changing the active window.
             QEvent change(QEvent::ActivationChange);
             QApplication::sendEvent(&w, &change);
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::mouseClick(w.viewColor, Qt::LeftButton);
        ASSERT_EQ(w.pickTarget, w.viewColor);
        ASSERT_EQ(w.mainView->Tool(), &w.eyeDropper);
        // The counter runs on through the cases, so the difference is compared: after Shift it
        // stands at 1, and Control and Alt take it to 3, which makes 2.
        const int keysBefore = keys.count;
        c.act();
        EXPECT_EQ(w.pickTarget == nullptr, c.ends);
        if (c.ends) {
            EXPECT_EQ(w.mainView->Tool(), &w.handTool);
            EXPECT_FALSE(w.viewColor->testAttribute(Qt::WA_SetCursor));
        } else {
            EXPECT_EQ(w.mainView->Tool(), &w.eyeDropper);
        }
        EXPECT_EQ(keys.count - keysBefore, c.keysPassedOn);
        // A pick left waiting would turn the next case's opening click into a cancel instead of a
        // new start.
        if (w.pickTarget)
            w.pickerClicked(w.pickTarget); // a second click cancels
        ASSERT_EQ(w.mainView->Tool(), &w.handTool);
    }
}

}  // namespace CoveringPanelTestFile
} // namespace
