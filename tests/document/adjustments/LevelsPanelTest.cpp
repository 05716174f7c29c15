// The Levels panel on a real work space, driven by real mouse and key events: the channel list
// of each colour space, what a started panel selects, the handles and spin boxes, the undo steps
// a session leaves, presets saved, refused, applied and shared between two panels, an unwritable
// presets file, the histogram after a resize and in CMYK, and the auto correction.
#include "LevelsPanelTestSupport.h"

#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/ACCOptionsDlg.h"
#include "document/scenegraph/SceneGraph.h"
#include "gui/params/RangeGradientSlider.h"
#include "services/settings/AppSettingsStore.h"
#include "style/themes/StyleManager.h"

#include "gui/dialogs/ModalHelper.h"
#include "gui/params/GuiTestSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Nurvo::Test {
namespace {

using namespace Nurvo::DataStorage;
using Document::LevelsPresets;
using GUI::RangeGradientSlider;

// Each test starts with no factory and no user presets. A test that needs some calls presetFiles
// again before it opens a session: the first list holds the factory presets, the second the user's
// own.
class LevelsPanelTest : public PropertyPanelTest
{
protected:
    void SetUp() override { presetFiles({}, {}); }
};

// The text of the next message box, which is closed with OK.
std::shared_ptr<QString> answerMessage()
{
    // The string is shared with the handler because the box opens only after this function has
    // returned. The caller reads it once the action that raised the box is done, and it stays
    // empty if no box came.
    auto text = std::make_shared<QString>();
    // The handler has to be in place before the action that opens the box, since a modal box holds
    // up the caller until something closes it.
    onModal([text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        *text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    return text;
}

// Pixel x of a slider position, where a press catches the handle without offset.
int sliderX(const RangeGradientSlider* s, float position)
{
    // q is the margin at each end of the bar, 4 pixels times the style scale, and length is the
    // distance in pixels from position 0 to position 1. At scale 1 a slider 211 wide has q = 4 and
    // length = 202, so position 0.5 lies at pixel 4 + 101 = 105.
    const int q = int(std::lround(4 * Style::StyleManager::StyleScale()));
    const int length = s->width() - 1 - 2 * q;
    return q + int(std::lround(length * double(position)));
}

// The same length that sliderX works with. The two formulas have to change together, or the check
// for a bar divisible by four no longer says anything about where sliderX lands.
int barLength(const RangeGradientSlider* s)
{
    return s->width() - 1 - 2 * int(std::lround(4 * Style::StyleManager::StyleScale()));
}

// Drags handle `handle` to pixel x in single-pixel steps and releases it there.
void dragHandle(RangeGradientSlider* s, int handle, int x)
{
    const int y = s->height() / 2;
    // The press goes to where the handle stands now, so a test can drag the same handle several
    // times without knowing where the last drag left it.
    int at = sliderX(s, s->getPos(handle));
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(at, y));
    // Walking pixel by pixel makes the slider report the positions in between, which the test of
    // the pushed white handle depends on. If the handle already stands at x, no move is sent, only
    // the press and the release.
    while (at != x) {
        at += x > at ? 1 : -1;
        dragMove(s, QPoint(at, y));
    }
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QApplication::processEvents();
}

// Serves both QSpinBox and QDoubleSpinBox. The old text is selected first so that the typed text
// replaces it, and Return commits the value as a user would.
template <class Box>
void typeInto(Box* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
}

// The button is found by its visible text, so the match needs the exact word. The result is null
// when no button carries it.
QPushButton* defaultsButton(QWidget& panel)
{
    for (QPushButton* b : panel.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Defaults"))
            return b;
    return nullptr;
}

// Starts naming a preset and types `name` into the list's field, ending with Return.
void saveAs(LevelsSession& s, const QString& name)
{
    // There must be an unsaved change before this is called, because the action button starts
    // naming only from SaveMode. A failed assertion here leaves just this helper, and the calling
    // test goes on.
    ASSERT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::SaveMode);
    click(s.get<QToolButton>("bnCustomAction"));
    ASSERT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::NamingMode);
    // A combo box has a line edit only while it is editable, so the field is fetched after the
    // click that starts the naming.
    QLineEdit* edit = s.presets()->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(s.presets(), name);
    QTest::keyClick(s.presets(), Qt::Key_Return);
    QApplication::processEvents();
}

// Separators count as items and appear here as empty strings, so the expected lists also fix where
// the separators stand.
std::vector<QString> itemTexts(QComboBox* box)
{
    std::vector<QString> out;
    for (int i = 0; i < box->count(); ++i)
        out.push_back(box->itemText(i));
    return out;
}

TEST_F(LevelsPanelTest, ChannelListAndGreyPointFollowTheColourSpace)
{
    struct Case
    {
        ColorSpace space;
        std::vector<QString> texts;
        // The item data are the channels' enum values: 0 is the composite, 1 Gray, 2 to 4 Red,
        // Green and Blue, 5 to 8 the four inks, 9 to 11 L, A and B.
        std::vector<int> data;
        Channel first;
        bool grey;
    };
    // RGB and CMYK begin with a composite entry and offer the grey point. Lab and Gray have no
    // composite, so their first entry is a real channel, and the grey point button is disabled.
    const Case cases[] = {
        {ColorSpaceRGB, {"RGB", "Red", "Green", "Blue"}, {0, 2, 3, 4}, ChannelNone, true},
        {ColorSpaceCMYK, {"CMYK", "Cyan", "Magenta", "Yellow", "Black"}, {0, 5, 6, 7, 8}, ChannelNone, true},
        {ColorSpaceLab, {"L", "A", "B"}, {9, 10, 11}, L, false},
        {ColorSpaceGray, {"Gray"}, {1}, Gray, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front().toStdString());
        LevelsSession s(levelsDocument(c.space));
        ASSERT_TRUE(s.panel);
        auto* box = s.get<QComboBox>("cbChannel");
        EXPECT_EQ(itemTexts(box), c.texts);
        std::vector<int> data;
        for (int i = 0; i < box->count(); ++i)
            data.push_back(box->itemData(i).toInt());
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_EQ(s.panel->currentChannel(), c.first);
        EXPECT_EQ(s.get<QToolButton>("btnGrayPoint")->isEnabled(), c.grey);
        saveForReview(grabOf(*s.panel), QStringLiteral("Adj_LevelsUI_%1").arg(c.texts.front()));
        s.panel->accept(false);
    }
}

TEST_F(LevelsPanelTest, StartSelectsTheChannelAndThePresetOfTheMap)
{
    // The same map is stored as a preset and given to a document, so the panel has to recognise
    // the preset by comparing parameters, as the document passes no preset name.
    const LevelsMap warm{{Red, lp(0.1f, 0.9f, 1.2f, 0, 1)}, {Blue, lp(0, 0.8f, 1, 0, 1)}};
    presetFiles({}, {{"Warm", warm}});
    struct Case
    {
        const char* what;
        LevelsMap map;
        Channel channel;
        QString preset;
        Adj_LevelsUI::eCustomPresetMode mode;
    };
    // The channel follows channel order and not the order written here: with nothing but
    // identities Green (3) wins over Blue (4), though Blue is listed first. An entry that changes
    // something wins over an identity. A map that matches no preset shows "Custom" in DefaultMode
    // and not in SaveMode, since nothing has been edited yet.
    const Case cases[] = {
        {"only Green", {{Green, lp(0.2f, 1, 1, 0, 1)}}, Green, "Custom", Adj_LevelsUI::DefaultMode},
        {"identity Blue before Green", {{Blue, lp(0, 1, 1, 0, 1)}, {Green, lp(0, 1, 2, 0, 1)}}, Green, "Custom",
         Adj_LevelsUI::DefaultMode},
        {"all identity", {{Blue, lp(0, 1, 1, 0, 1)}, {Green, lp(0, 1, 1, 0, 1)}}, Green, "Custom",
         Adj_LevelsUI::DefaultMode},
        {"the preset Warm", warm, Red, "Warm", Adj_LevelsUI::DeleteMode},
        {"empty", {}, ChannelNone, "Default", Adj_LevelsUI::DefaultMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelsSession s(levelsDocument(ColorSpaceRGB, c.map));
        ASSERT_TRUE(s.panel);
        EXPECT_EQ(s.panel->currentChannel(), c.channel);
        EXPECT_EQ(s.get<QComboBox>("cbChannel")->currentData().toInt(), int(c.channel));
        EXPECT_EQ(s.presetKey(), c.preset);
        EXPECT_EQ(s.panel->customPresetMode(), c.mode);
        auto* action = s.get<QToolButton>("bnCustomAction");
        // None of these cases starts in SaveMode, so the action button can be enabled only for the
        // user preset, which it would delete.
        EXPECT_EQ(action->isEnabled(), c.mode == Adj_LevelsUI::DeleteMode);
        // A channel without an entry in the map is shown with the identity values of a default
        // LevelsParam.
        const LevelsParam shown = c.map.count(c.channel) ? c.map.at(c.channel) : LevelsParam();
        // The boxes count in 255ths while the map holds 0 to 1: the case "only Green" has 0.2,
        // which is shown as 51.
        EXPECT_EQ(s.get<QSpinBox>("srcDark")->value(), std::lround(shown.SrcDark * 255));
        EXPECT_NEAR(s.get<QDoubleSpinBox>("srcGamma")->value(), shown.Gamma, 0.005);
        s.panel->accept(false);
    }
}

TEST_F(LevelsPanelTest, TheList)
{
    // Two factory presets, one of them for CMYK, and one user preset, so that the list mixes both
    // origins and both colour spaces in an RGB document.
    presetFiles({{"Soft", {{ChannelNone, lp(0.05f, 0.95f, 1, 0, 1)}}},
                 {"Ink", {{Cyan, lp(0.1f, 1, 1, 0, 1)}}, ColorSpaceCMYK}},
                {{"Warm", {{Red, lp(0.1f, 1, 1, 0, 1)}}}});
    LevelsSession s(levelsDocument(ColorSpaceRGB));
    ASSERT_TRUE(s.panel);
    QComboBox* box = s.presets();
    // Factory and user presets form one block sorted by name between two separators. The first
    // separator takes index 1, so the presets begin at index 2.
    const std::vector<QString> texts{"Default", "", "Ink", "Soft", "Warm", "", "Custom"};
    EXPECT_EQ(itemTexts(box), texts);
    // A factory preset's key has a leading dot that its text does not show, while a user preset's
    // key is the plain name. This keeps the two kinds apart even when they share a name.
    EXPECT_EQ(box->itemData(2).toString(), ".Ink");
    EXPECT_EQ(box->itemData(4).toString(), "Warm");
    // The CMYK preset is drawn as disabled text, the others plainly.
    EXPECT_EQ(box->itemData(2, Qt::ForegroundRole).value<QBrush>(),
              box->palette().brush(QPalette::Disabled, QPalette::WindowText));
    EXPECT_FALSE(box->itemData(3, Qt::ForegroundRole).isValid());
    // A user preset chosen can be deleted; a factory one chosen after it is applied, but cannot.
    box->setCurrentIndex(4);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the test sends the signal itself.
    emit box->activated(4);
    EXPECT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::DeleteMode);
    EXPECT_TRUE(s.get<QToolButton>("bnCustomAction")->isEnabled());
    EXPECT_EQ(s.panel->currentChannel(), Red);
    box->setCurrentIndex(3);
    emit box->activated(3);
    // The mode is DeleteMode for a factory preset too. Only the disabled button tells it from a
    // user preset, so code that reads the mode alone cannot know whether deleting is allowed.
    EXPECT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::DeleteMode);
    EXPECT_FALSE(s.get<QToolButton>("bnCustomAction")->isEnabled());
    EXPECT_TRUE(nearlyEqual(s.panel->parameters(), {{ChannelNone, lp(0.05f, 0.95f, 1, 0, 1)}}));
    // The applied preset has an entry for the composite only, so the panel leaves Red, which the
    // preset before had selected.
    EXPECT_EQ(s.panel->currentChannel(), ChannelNone);
    // What reaches the document holds the composite with an entry for every channel.
    EXPECT_EQ(s.applied().size(), 4u);
    s.panel->accept(false);
}

TEST_F(LevelsPanelTest, InputHandlesKeepTheirGapAndGiveTheGamma)
{
    LevelsSession s(levelsDocument(ColorSpaceRGB));
    ASSERT_TRUE(s.panel);
    auto* in = s.get<RangeGradientSlider>("sliderIn");
    // A bar length divisible by four puts the quarter on a pixel.
    for (int w = s.panel->width(); barLength(in) % 4 != 0 && w < s.panel->width() + 8; ++w) {
        s.panel->resize(w + 1, s.panel->height());
        QApplication::processEvents();
    }
    // If a quarter of the bar fell between two pixels, the drag would end slightly beside 0.25 and
    // the gamma would miss 2 by more than the tolerance below.
    ASSERT_EQ(barLength(in) % 4, 0);
    struct Case
    {
        const char* what;
        float at;
        float gamma;
    };
    // With black at 0 and white at 1 the expected gamma fits log(position) / log(0.5): 0.25 gives
    // 2 and the centre gives 1. At the two ends the formula has no usable value, and the gamma
    // stops at its limits of 10 and 0.1.
    const Case cases[] = {{"a quarter", 0.25f, 2.0f}, {"black point", 0.0f, 10.0f}, {"white point", 1.0f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Handle 0 is the black point, 1 the grey and 2 the white.
        dragHandle(in, 1, sliderX(in, c.at));
        EXPECT_NEAR(s.panel->parameters().at(ChannelNone).Gamma, c.gamma, 1e-4);
        // The box holds 0.1 to 9.9.
        EXPECT_NEAR(s.get<QDoubleSpinBox>("srcGamma")->value(), std::min(c.gamma, 9.9f), 0.005);
        EXPECT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::SaveMode);
        EXPECT_EQ(s.presetKey(), "Custom");
    }
    // Gamma 1 again from its box: the grey handle is centred.
    typeInto(s.get<QDoubleSpinBox>("srcGamma"), QStringLiteral("1"));
    EXPECT_NEAR(in->getPos(1), 0.5f, 1e-5);
    EXPECT_NEAR(s.panel->parameters().at(ChannelNone).Gamma, 1.0f, 1e-5);

    // The black point typed as 128 stores 128/255; the white handle dragged onto it is pushed on
    // to 0.01 beyond where it was dropped, and that is what SrcLight receives.
    typeInto(s.get<QSpinBox>("srcDark"), QStringLiteral("128"));
    EXPECT_FLOAT_EQ(in->getPos(0), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(s.panel->parameters().at(ChannelNone).SrcDark, 128.0f / 255.0f);
    // The spy is connected after the panel has made its own connections, so it hears each signal
    // after the panel has reacted to it. The order of the recorded moves rests on this.
    QSignalSpy moves(in, SIGNAL(valueChanged(int, float)));
    // Pixel 0 lies far to the left of the black handle, so the drag runs into it and the gap rule
    // has to act.
    dragHandle(in, 2, 0);
    const float dark = 128.0f / 255.0f;
    int pushes = 0;
    // The push is signalled inside the drop's own signal, so the spy hears it first.
    for (int i = 1; i < moves.count(); ++i) {
        const float p = moves[i][1].toFloat();
        // Picks the drops of the white handle that came closer than 0.01 to the black point. With
        // black at 0.502 a drop at 0.505 counts, and the entry recorded before it must be the push
        // to 0.515.
        if (moves[i][0].toInt() == 2 && p - dark < 0.01f) {
            ++pushes;
            EXPECT_EQ(moves[i - 1][0].toInt(), 2);
            EXPECT_FLOAT_EQ(moves[i - 1][1].toFloat(), std::min(p + 0.01f, 1.0f));
        }
    }
    // Without this check the loop would also pass if no drop had ever come close enough to be
    // pushed.
    EXPECT_GT(pushes, 0);
    const LevelsParam e = s.panel->parameters().at(ChannelNone);
    EXPECT_FLOAT_EQ(e.SrcLight, in->getPos(2));
    // The small allowance is for float rounding. A drop less than 0.01 beyond the black point,
    // pushed on by 0.01, ends less than 0.02 away, so the limit of 0.03 below shows that the
    // handle stayed beside the black point.
    EXPECT_GE(e.SrcLight - e.SrcDark, 0.01f - 1e-6f);
    EXPECT_LT(e.SrcLight - e.SrcDark, 0.03f);
    EXPECT_EQ(s.get<QSpinBox>("srcLight")->value(), std::lround(e.SrcLight * 255));
    // Output handles may cross: an inverted ramp.
    auto* out = s.get<RangeGradientSlider>("sliderOut");
    // The exact comparisons below hold only where a quarter and three quarters of this bar fall on
    // whole pixels too, as was arranged for the input slider.
    dragHandle(out, 0, sliderX(out, 0.75f));
    dragHandle(out, 1, sliderX(out, 0.25f));
    EXPECT_FLOAT_EQ(s.panel->parameters().at(ChannelNone).DstDark, 0.75f);
    EXPECT_FLOAT_EQ(s.panel->parameters().at(ChannelNone).DstLight, 0.25f);
    // 0.75 * 255 is 191.25, shown as 191, and 0.25 * 255 is 63.75, shown as 64.
    EXPECT_EQ(s.get<QSpinBox>("dstDark")->value(), 191);
    EXPECT_EQ(s.get<QSpinBox>("dstLight")->value(), 64);
    saveForReview(grabOf(*s.panel), QStringLiteral("Adj_LevelsUI_handles"));
    s.panel->accept(false);
}

TEST_F(LevelsPanelTest, SessionsLeaveOneUndoStepForARealChange)
{
    struct Case
    {
        const char* what;
        // Run twice in each case: once in the open session and once more after accept, when it
        // must have no effect on the undo steps.
        std::function<void(LevelsSession&)> edit;
        bool ok;
        int steps;
    };
    // A step is left only if the session is accepted and its result differs from the start. Moving
    // a value and bringing it back counts as no change, whether by typing 0 or through Defaults.
    const Case cases[] = {
        {"no change, accepted", [](LevelsSession&) {}, true, 0},
        {"black point 40 and back to 0, accepted",
         [](LevelsSession& s) {
             typeInto(s.get<QSpinBox>("srcDark"), QStringLiteral("40"));
             typeInto(s.get<QSpinBox>("srcDark"), QStringLiteral("0"));
         },
         true, 0},
        {"black point 40, accepted", [](LevelsSession& s) { typeInto(s.get<QSpinBox>("srcDark"), "40"); }, true, 1},
        {"red white point 200, accepted",
         [](LevelsSession& s) {
             // Index 1 in an RGB document is Red, so the edit goes to a single channel and not to
             // the composite.
             s.get<QComboBox>("cbChannel")->setCurrentIndex(1);
             typeInto(s.get<QSpinBox>("srcLight"), QStringLiteral("200"));
         },
         true, 1},
        {"black point 40, refused", [](LevelsSession& s) { typeInto(s.get<QSpinBox>("srcDark"), "40"); }, false, 0},
        {"black point 40, then Defaults",
         [](LevelsSession& s) {
             typeInto(s.get<QSpinBox>("srcDark"), QStringLiteral("40"));
             click(defaultsButton(*s.panel));
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelsSession s(levelsDocument(ColorSpaceRGB));
        ASSERT_TRUE(s.panel);
        const std::string before = composite(s.ws);
        c.edit(s);
        s.panel->accept(c.ok);
        EXPECT_FALSE(s.ws.InTransaction());
        EXPECT_EQ(s.newSteps(), c.steps);
        if (c.steps) {
            EXPECT_EQ(stepNames(s.ws).back(), QStringLiteral("Adjustment Property"));
        }
        // The composite must differ exactly when a step was made. For the refused session this
        // means that the edits already shown in the document have been taken back.
        EXPECT_EQ(composite(s.ws) != before, c.steps > 0);
        // A closed panel writes nothing more.
        c.edit(s);
        EXPECT_EQ(s.newSteps(), c.steps);
    }
}

// Every typed step installs a fresh copy of the adjustment while the scene graph's worker may be
// evaluating the one before: the composite the edits end with is the one composed from scratch.
TEST_F(LevelsPanelTest, EditsWhileTheWorkerEvaluates)
{
    // The image is large so that an evaluation lasts long enough to overlap with the edits, which
    // the count of evaluations below requires.
    const SizeT<int> size(1400, 900);
    WorkSpace ws;
    StandInViewport view;
    view.view = RectT<int>(size);
    ws.SceneGraph().SetImageViewport(&view);
    openIn(ws, levelsDocument(ColorSpaceRGB, {}, TypeU8, {}, size));
    auto& graph = ws.SceneGraph();
    // The edits start from a graph at rest, so a job seen during the loop was caused by the edits
    // and not by opening the document.
    ASSERT_TRUE(waitUntil([&] { return graph.State() == 4 && !graph.JobInProcessing(); }));
    // The panel is made without a parent, so the unique_ptr is its only owner and has to delete
    // it.
    std::unique_ptr<Adj_LevelsUI> panel(
        qobject_cast<Adj_LevelsUI*>(ws.Document()->GetLayer(2)->MakePropertyUI(nullptr)));
    ASSERT_NE(panel, nullptr);
    panel->show();
    panel->start(&ws);
    auto* box = child<QSpinBox>(*panel, "srcDark");
    box->setFocus();
    int evaluations = 0;
    for (int i = 0; i < 40; ++i) {
        // Two steps up and one down, over and over: 27 up and 13 down in 40 rounds. The value goes
        // 1, 2, 1, 2, 3, 2 and so on, never back to 0, so every round is a real change and the
        // black point ends above 0.
        QTest::keyClick(box, i % 3 == 2 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        // Counts the rounds that end with a job still running, which are the ones where the next
        // edit meets a working evaluation.
        evaluations += graph.JobInProcessing() ? 1 : 0;
    }
    ASSERT_TRUE(waitUntil([&] { return graph.State() == 4 && !graph.JobInProcessing(); }));
    EXPECT_GT(evaluations, 0) << "the worker never ran during the edits";
    EXPECT_GT(panel->parameters().at(ChannelNone).SrcDark, 0.0f);
    // An empty string means that the two composites agree; otherwise the text is printed with the
    // failure.
    EXPECT_EQ(sameCompositeAsFresh(ws), "");
    panel->accept(true);
    EXPECT_EQ(stepNames(ws).back(), QStringLiteral("Adjustment Property"));
    panel.reset();
    // The graph holds a pointer to the local viewport, which is declared after the work space and
    // so destroyed before it. It has to be detached here, or the pointer would outlive its target.
    ws.SceneGraph().SetImageViewport(nullptr);
}

TEST(NormalizeLevelsParams, CompositeFansOutElseIdentitiesGo)
{
    const LevelsParam id;
    const LevelsParam x = lp(0.2f, 1, 1, 0, 1);
    struct Case
    {
        const char* what;
        ChannelSet channels;
        LevelsMap in, out;
    };
    const ChannelSet rgb{Red, Green, Blue};
    // With no channels given the map stays as it is. A composite that changes something is kept,
    // and each given channel without an entry gets an identity: composite and Green become
    // composite, Red, Green and Blue. Otherwise the identity entries are removed, the composite's
    // included, and the map may end up empty.
    const Case cases[] = {
        {"no channels", ChannelSet(), {{ChannelNone, id}, {Red, id}}, {{ChannelNone, id}, {Red, id}}},
        {"composite fans out",
         rgb,
         {{ChannelNone, x}, {Green, x}},
         {{ChannelNone, x}, {Red, id}, {Green, x}, {Blue, id}}},
        {"identity composite goes", rgb, {{ChannelNone, id}, {Green, x}}, {{Green, x}}},
        {"identity entries go", rgb, {{Red, id}, {Blue, id}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The function changes the map in place, so it works on a copy of the case's input.
        LevelsMap m = c.in;
        Document::NormalizeLevelsParams(c.channels, m);
        EXPECT_TRUE(nearlyEqual(m, c.out));
    }
}

TEST_F(LevelsPanelTest, SavingPresetsThroughThePanel)
{
    const LevelsMap warm{{Red, lp(0.1f, 1, 1, 0, 1)}};
    presetFiles({{"Soft", {{ChannelNone, lp(0.05f, 0.95f, 1, 0, 1)}}}}, {{"Warm", warm}});
    struct Case
    {
        const char* what;
        QString typed;
        QString stored;  // the key made or replaced, empty when nothing is stored
        QString refused; // the message shown, the field left open
    };
    // A user preset is replaced under its own name, but a factory name is not taken over: "Soft"
    // is stored as "Soft1". "Default" and "Custom" are fixed entries of the list, and a leading
    // dot marks factory keys, so these names are refused.
    const Case cases[] = {
        {"a new name", "Mine", "Mine", ""},
        {"Warm replaced in place", "Warm", "Warm", ""},
        {"the factory Soft", "Soft", "Soft1", ""},
        {"Default", "Default", "", "Preset name \"Default\" reservied"},
        {"Custom", "Custom", "", "Preset name \"Custom\" reservied"},
        {"a leading dot", ".Soft", "", "Preset name \".Soft\" reservied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelsSession s(levelsDocument(ColorSpaceRGB));
        ASSERT_TRUE(s.panel);
        // An edit is needed first, as saveAs expects the panel in SaveMode. It also gives the
        // stored preset parameters that differ from those of Soft and Warm.
        typeInto(s.get<QSpinBox>("srcDark"), QStringLiteral("20"));
        const LevelsMap working = s.panel->parameters();
        const std::size_t before = LevelsPresets::acquire()->presets().size();
        // A handler is set only where a message is expected. It has to be set before saveAs, which
        // does not return while the box is open.
        auto message = c.refused.isEmpty() ? std::make_shared<QString>() : answerMessage();
        saveAs(s, c.typed);
        SmartPtr<LevelsPresets> store = LevelsPresets::acquire();
        if (!c.refused.isEmpty()) {
            EXPECT_EQ(*message, c.refused);
            EXPECT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::NamingMode);
            EXPECT_TRUE(s.presets()->isEditable());
            EXPECT_EQ(store->presets().size(), before);
            click(s.get<QToolButton>("bnCustomAction"));
        } else {
            ASSERT_TRUE(store->presets().count(c.stored));
            EXPECT_TRUE(nearlyEqual(store->presets().at(c.stored)->params, working));
            EXPECT_EQ(store->presets().at(c.stored)->colorSpace, int(ColorSpaceRGB));
            // Replacing Warm leaves the two presets at two, while Mine and Soft1 each make three.
            EXPECT_EQ(store->presets().size(), before + (c.stored == "Warm" ? 0 : 1));
            EXPECT_EQ(s.presetKey(), c.stored);
            EXPECT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::DeleteMode);
            EXPECT_FALSE(s.presets()->isEditable());
            // The list reads as rebuilt from the store, and the user file already holds it.
            std::vector<QString> keys;
            // Separators carry no data, so skipping empty keys leaves just the entries that can be
            // chosen.
            for (int i = 0; i < s.presets()->count(); ++i)
                if (!s.presets()->itemData(i).toString().isEmpty())
                    keys.push_back(s.presets()->itemData(i).toString());
            std::vector<QString> expect{"Default"};
            for (const auto& entry : store->presets())
                expect.push_back(entry.first);
            expect.push_back("Custom");
            EXPECT_EQ(keys, expect);
            // A store built here reads the files anew instead of sharing the one the panel uses,
            // so finding the key proves that it was already written.
            LevelsPresets reread;
            EXPECT_TRUE(reread.presets().count(c.stored));
        }
        // The working map is the same, and nothing more reached the document.
        EXPECT_TRUE(nearlyEqual(s.panel->parameters(), working));
        LevelsPresets::release(store);
        s.panel->accept(false);
        // Puts both files back for the next case, as this one may have added a preset or replaced
        // Warm.
        presetFiles({{"Soft", {{ChannelNone, lp(0.05f, 0.95f, 1, 0, 1)}}}}, {{"Warm", warm}});
    }
}

TEST_F(LevelsPanelTest, NothingToSaveIncompatibleAndEscape)
{
    presetFiles({}, {{"Ink", {{Cyan, lp(0.1f, 1, 1, 0, 1)}}, ColorSpaceCMYK}});
    LevelsSession s(levelsDocument(ColorSpaceRGB));
    ASSERT_TRUE(s.panel);
    // Black point 20 and back: the composite entry is the identity, there is nothing to save.
    typeInto(s.get<QSpinBox>("srcDark"), QStringLiteral("20"));
    typeInto(s.get<QSpinBox>("srcDark"), QStringLiteral("0"));
    // The panel's own map keeps the composite entry even though it is now an identity, so a map
    // that is not empty does not mean there is something to save.
    ASSERT_EQ(s.panel->parameters().size(), 1u);
    saveAs(s, QStringLiteral("Nothing"));
    EXPECT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::DefaultMode);
    EXPECT_FALSE(s.presets()->isEditable());
    EXPECT_EQ(LevelsPresets().presets().count(QStringLiteral("Nothing")), 0u);

    // Escape while naming: back to "Custom", the list plain again.
    typeInto(s.get<QSpinBox>("srcDark"), QStringLiteral("30"));
    click(s.get<QToolButton>("bnCustomAction"));
    ASSERT_TRUE(s.presets()->isEditable());
    QTest::keyClick(s.presets(), Qt::Key_Escape);
    // The list may become plain only after a later event, so the check is repeated until it holds
    // or the time runs out.
    QTRY_VERIFY(!s.presets()->isEditable());
    EXPECT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::SaveMode);
    EXPECT_EQ(s.presetKey(), "Custom");

    // A CMYK preset in an RGB document: the message, "Custom" without saving, the map kept.
    const LevelsMap working = s.panel->parameters();
    auto message = answerMessage();
    // Index 2 is Ink, the only preset, after "Default" and the separator.
    s.presets()->setCurrentIndex(2);
    emit s.presets()->activated(2);
    EXPECT_EQ(*message, QStringLiteral("Incompatible Color Space"));
    EXPECT_EQ(s.presetKey(), "Custom");
    // The map still holds the typed black point, but the mode is DefaultMode and not SaveMode, so
    // a refused preset also takes away the offer to save until something else changes it.
    EXPECT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::DefaultMode);
    EXPECT_TRUE(nearlyEqual(s.panel->parameters(), working));
    s.panel->accept(false);
}

TEST_F(LevelsPanelTest, PresetChangesReachTheOtherPanel)
{
    presetFiles({}, {{"Warm", {{Red, lp(0.1f, 1, 1, 0, 1)}}}, {"Cool", {{Blue, lp(0.1f, 1, 1, 0, 1)}}}});
    LevelsSession a(levelsDocument(ColorSpaceRGB));
    // This document's map equals the preset Warm, so the second panel starts with Warm selected
    // and has something to lose when the first one deletes it.
    LevelsSession b(levelsDocument(ColorSpaceRGB, {{Red, lp(0.1f, 1, 1, 0, 1)}}));
    ASSERT_TRUE(a.panel && b.panel);
    ASSERT_EQ(b.presetKey(), "Warm");
    // Added in a: b's list is rebuilt and keeps Warm.
    typeInto(a.get<QSpinBox>("srcDark"), QStringLiteral("20"));
    saveAs(a, QStringLiteral("Added"));
    // findData gives -1 for a key that is not in the list; the checks after the deletion rely on
    // the same value.
    EXPECT_NE(b.presets()->findData(QStringLiteral("Added")), -1);
    EXPECT_EQ(b.presetKey(), "Warm");
    EXPECT_EQ(b.panel->customPresetMode(), Adj_LevelsUI::DeleteMode);
    // Warm deleted in a: b shows "Custom" with nothing to save, its map kept.
    a.presets()->setCurrentIndex(a.presets()->findData(QStringLiteral("Warm")));
    emit a.presets()->activated(a.presets()->currentIndex());
    ASSERT_EQ(a.panel->customPresetMode(), Adj_LevelsUI::DeleteMode);
    // In DeleteMode the action button deletes the selected preset, the same button that starts the
    // naming in SaveMode.
    click(a.get<QToolButton>("bnCustomAction"));
    EXPECT_EQ(a.presetKey(), "Custom");
    EXPECT_EQ(a.presets()->findData(QStringLiteral("Warm")), -1);
    EXPECT_EQ(b.presets()->findData(QStringLiteral("Warm")), -1);
    EXPECT_EQ(b.presetKey(), "Custom");
    EXPECT_EQ(b.panel->customPresetMode(), Adj_LevelsUI::DefaultMode);
    EXPECT_TRUE(nearlyEqual(b.panel->parameters(), {{Red, lp(0.1f, 1, 1, 0, 1)}}));
    // Gone from the user file at once.
    EXPECT_EQ(LevelsPresets().presets().count(QStringLiteral("Warm")), 0u);
    a.panel->accept(false);
    b.panel->accept(false);
}

TEST_F(LevelsPanelTest, AnUnwritablePresetsFileIsReportedAndTheStoreKeepsThePreset)
{
    // A folder where the file should be: nothing can replace it.
    QFile::remove(LevelsPresets::userFile());
    // The file was removed first because a folder cannot be made at a path that a file occupies.
    ASSERT_TRUE(QDir().mkpath(LevelsPresets::userFile()));
    {
        // The inner block ends the session and deletes the panel before the folder is removed.
        LevelsSession s(levelsDocument(ColorSpaceRGB));
        ASSERT_TRUE(s.panel);
        typeInto(s.get<QSpinBox>("srcDark"), QStringLiteral("20"));
        auto message = answerMessage();
        saveAs(s, QStringLiteral("Kept"));
        EXPECT_TRUE(message->contains(QDir::toNativeSeparators(LevelsPresets::userFile()))) << message->toStdString();
        SmartPtr<LevelsPresets> store = LevelsPresets::acquire();
        EXPECT_EQ(store->presets().count(QStringLiteral("Kept")), 1u);
        // The store stays marked as changed because it now holds a preset that the file does not.
        EXPECT_TRUE(store->isChanged());
        EXPECT_EQ(s.presetKey(), "Kept");
        // Deleting it fails to write as well, and says so.
        message = answerMessage();
        // The handler before this answered one box only, so a new one was set for the message of
        // the deletion.
        click(s.get<QToolButton>("bnCustomAction"));
        EXPECT_FALSE(message->isEmpty());
        // The preset leaves the store in memory even though the file could not be written.
        EXPECT_EQ(store->presets().count(QStringLiteral("Kept")), 0u);
        LevelsPresets::release(store);
        s.panel->accept(false);
    }
    // The path has to be free again, or later tests could not write their user presets there.
    QDir(LevelsPresets::userFile()).removeRecursively();
}

// A plane of `space` whose colour channels hold `levels` (0..1) everywhere, opaque.
SharedPtr<PixelPlane> uniformPlane(ColorSpace space, const std::vector<float>& levels, SizeT<int> size)
{
    SharedPtr<PixelPlane> plane(new PixelPlane(channelsOf(space), TypeU8, size, {}));
    std::size_t i = 0;
    for (Channel c : channelsOf(space)) {
        // The index moves on only for colour channels, so `levels` has no entry for alpha and must
        // have one for each other channel, in the order of the channel set. A level of 0.2 is
        // stored as 51.
        const unsigned char v = c == Alpha ? 255 : (unsigned char)std::lround(levels.at(i++) * 255);
        plane->channelReadWrite(c)->fillRect(RectT<int>(size), &v);
    }
    return plane;
}

// The middle of the columns a histogram of one value draws (one bin, widened by the resampling).
double columnOf(const QImage& image)
{
    // Only the bottom row is searched, since a bin that holds anything reaches it however low its
    // column is. Without a black pixel both ends stay at -1 and the check below fails.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, image.height() - 1) == qRgb(0, 0, 0)) {
            first = first < 0 ? x : first;
            last = x;
        }
    EXPECT_GE(first, 0);
    // Limits the spread from the first to the last black pixel, so a second column elsewhere fails
    // too. At a width of 256 the spread must be less than 6 pixels.
    EXPECT_LT(last - first, image.width() / 64 + 2);
    return (first + last) / 2.0;
}

TEST_F(LevelsPanelTest, HistogramsRedrawAtTheNewSizeAndCmykIsMirrored)
{
    struct Case
    {
        ColorSpace space;
        std::vector<float> levels;
        Channel channel;
        double expectAt; // where the column of `channel` stands, as a share of the width
    };
    // In RGB a channel's column stands at its level. In CMYK it stands at one minus the ink: cyan
    // 0.9 at 0.1 and magenta 0.1 at 0.9.
    const Case cases[] = {
        {ColorSpaceRGB, {0.9f, 0.1f, 0.5f}, Red, 0.9},
        {ColorSpaceRGB, {0.9f, 0.1f, 0.5f}, Green, 0.1},
        {ColorSpaceCMYK, {0.9f, 0.1f, 0.5f, 0.0f}, Cyan, 0.1},
        {ColorSpaceCMYK, {0.9f, 0.1f, 0.5f, 0.0f}, Magenta, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(channelName(c.channel));
        LevelsSession s(levelsDocument(c.space, {}, TypeU8, uniformPlane(c.space, c.levels, SizeT<int>(96, 64))));
        ASSERT_TRUE(s.panel);
        auto* view = s.get<QLabel>("lblHistView");
        auto* channels = s.get<QComboBox>("cbChannel");
        // The histogram fills the label without its frame. This is a function because the size has
        // to be measured again after the resize.
        const auto content = [view] {
            return QSize(view->width() - 2 * view->frameWidth(), view->height() - 2 * view->frameWidth());
        };
        // Every channel drawn once, at the size the view has.
        for (int i = 0; i < channels->count(); ++i)
            channels->setCurrentIndex(i);
        EXPECT_EQ(s.panel->histogramImages().size(), std::size_t(channels->count()));
        s.panel->resize(s.panel->width() + 120, s.panel->height() + 60);
        // The resize drops the images of all channels and draws only the shown one again. This
        // happens some time after the resize, so the test waits for it.
        QTRY_COMPARE(s.panel->histogramImages().size(), std::size_t(1));
        const QSize size = content();
        // Goes through every channel so that each image is made at the new size, then returns to
        // the channel under test, whose image is by then already kept.
        channels->setCurrentIndex(channels->findData(int(c.channel)));
        for (int i = 0; i < channels->count(); ++i)
            channels->setCurrentIndex(i);
        channels->setCurrentIndex(channels->findData(int(c.channel)));
        ASSERT_EQ(s.panel->histogramImages().size(), std::size_t(channels->count()));
        for (const auto& [ch, image] : s.panel->histogramImages())
            EXPECT_EQ(image.size(), size) << channelName(ch);
        const QImage shown = view->pixmap(Qt::ReturnByValue).toImage();
        EXPECT_EQ(shown.size(), size);
        // The allowance is one hundredth of the width plus 2 pixels, so 5 pixels at a width of
        // 300. It covers the rounding to bins and the resampling.
        EXPECT_NEAR(columnOf(shown), c.expectAt * size.width(), size.width() / 100.0 + 2);
        saveForReview(grabOf(*s.panel), QStringLiteral("Adj_LevelsUI_histogram_%1").arg(channelName(c.channel)));
        s.panel->accept(false);
    }
}

TEST_F(LevelsPanelTest, AutoAndItsOptionsDialog)
{
    // Red spread over 0.2..0.8 in two halves, green and blue flat.
    SharedPtr<PixelPlane> plane = uniformPlane(ColorSpaceRGB, {0.2f, 0.5f, 0.5f}, SizeT<int>(96, 64));
    // 204 is 0.8 * 255. It fills the right half of Red, while the left half stays at 51.
    const unsigned char high = 204;
    plane->channelReadWrite(Red)->fillRect(RectT<int>(48, 0, 96, 64), &high);
    {
        // Settings saved earlier would change what the Auto button does, so they are removed
        // before the panel is opened.
        AppSettingsStore store;
        store->remove(QStringLiteral("Filters/Parameters/Levels"));
    }
    LevelsSession s(levelsDocument(ColorSpaceRGB, {}, TypeU8, plane));
    ASSERT_TRUE(s.panel);
    QSignalSpy updates(s.panel.get(), SIGNAL(DefferedUpdate()));
    click(s.get<QPushButton>("btnAuto"));
    // The settings' default: each channel its own range.
    const LevelsMap& m = s.panel->parameters();
    ASSERT_TRUE(m.count(Red));
    // The range found runs from the lower edge of the first filled bin to the upper edge of the
    // last, in 256ths: 51 / 256 for the value 51 and (204 + 1) / 256 for the value 204.
    EXPECT_NEAR(m.at(Red).SrcDark, 51.0f / 256, 0.01f);
    EXPECT_NEAR(m.at(Red).SrcLight, 205.0f / 256, 0.01f);
    // Each channel gets its own entry, so there is none for the composite.
    EXPECT_EQ(m.count(ChannelNone), 0u);
    EXPECT_EQ(s.panel->customPresetMode(), Adj_LevelsUI::SaveMode);
    EXPECT_GE(updates.count(), 1);
    EXPECT_TRUE(nearlyEqual(s.applied(), m));

    // The options dialog, cancelled: the map as it was before it opened.
    const LevelsMap kept = m;
    onModal([](QWidget* modal) {
        ASSERT_NE(qobject_cast<Document::ACCOptionsDlg*>(modal), nullptr);
        saveForReview(modal->grab().toImage(), QStringLiteral("Adj_LevelsUI_options"));
        // The choice is switched before cancelling, so the dialog closes with a setting other than
        // the one it opened with, and the panel and the document must still show the old result.
        modal->findChild<QRadioButton*>(QStringLiteral("rbMonochromatic"))->click();
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    click(s.get<QPushButton>("btnAutoOptions"));
    EXPECT_TRUE(nearlyEqual(s.panel->parameters(), kept));
    EXPECT_TRUE(nearlyEqual(s.applied(), kept));

    // Accepted with one range for all and saved as defaults: written to the settings.
    onModal([](QWidget* modal) {
        modal->findChild<QRadioButton*>(QStringLiteral("rbMonochromatic"))->click();
        modal->findChild<QCheckBox*>(QStringLiteral("cbSaveAsDefaults"))->click();
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    click(s.get<QPushButton>("btnAutoOptions"));
    // One range for all gives flat Green the same black point as Red, where separate ranges would
    // set each channel by its own values.
    EXPECT_NEAR(s.panel->parameters().at(Green).SrcDark, s.panel->parameters().at(Red).SrcDark, 1e-6);
    {
        AppSettingsStore store;
        EXPECT_EQ(store->value(QStringLiteral("Filters/Parameters/Levels/Auto/Algorithm")).toInt(), 1);
    }
    s.panel->accept(true);
    // The automatic correction, the cancelled dialog and the accepted one together leave a single
    // undo step.
    EXPECT_EQ(s.newSteps(), 1);
}

} // namespace
} // namespace Nurvo::Test
