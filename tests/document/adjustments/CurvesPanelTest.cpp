// The Curves panel with real events over a work space: the channel list of each colour space, the
// curve box and the range slider writing the document, the modes, the presets list (saving,
// overwriting, deleting across panels, refused names, an unwritable file), the life of the panel,
// and the histogram behind the curves.
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adj_CurvesUI.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/CurvesPresets.h"
#include "document/adjustments/gui/CurvesWidget.h"
#include "gui/params/RangeGradientSlider.h"
#include "services/settings/SettingsXML.h"

#include "document/panels/PropertyPanelTestSupport.h"
#include "gui/params/GuiTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Nurvo::Test {
namespace {

using namespace Nurvo::DataStorage;
using Document::Adj_CurvesUI;
using Document::AdjustLayer;
using Document::Adjustment_Curves;
using Document::CurvesPresets;
using GUI::CurvesWidget;
using Pt = Nurvo::Detail::PointT<float>;

const QString kStep = QStringLiteral("Adjustment Property");

// Sets the points alone and leaves the other fields of the CurvesParam at their defaults, so the
// tests describe a spline curve by its points in the 0 to 1 range.
CurvesParam spline(std::vector<Pt> points)
{
    CurvesParam p;
    p.points = std::move(points);
    return p;
}

// Builds a document of two layers: the adjustment layer with id 2, which holds the curves, and a
// 96 x 64 raster layer with id 1. Both get the same channel set, because the panel's channel list
// follows the colour space.
shared_ptr<DocumentData> documentOver(const CurvesMap& curves, const ChannelSet& channels = rgba())
{
    // The raw pointer is filled first and then handed to a shared_ptr in SetAdjustment, which owns
    // it from there on.
    auto* adjustment = new Adjustment_Curves;
    adjustment->curves = curves;
    shared_ptr<AdjustLayer> layer(new AdjustLayer());
    // Session and documentCurves find the adjustment layer by this id, so the number must stay the
    // same in all three places.
    layer->SetId(2);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetAdjustment(shared_ptr<Document::Adjustment>(adjustment));
    layer->SetBlendChannels(channels);
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    return documentWith(SizeT<int>(96, 64),
                        {layer, rasterLayer(1, PointT<int>(0, 0), SizeT<int>(96, 64), TypeU8, 1.0f, channels)}, TypeU8,
                        channels);
}

// Opens a document in its own work space, makes the panel of layer 2 and starts it as a user would
// get it. The panel is a parentless widget owned by the unique_ptr. Members are destroyed in
// reverse order, so the panel goes before the work space it was started on.
struct Session
{
    WorkSpace ws;
    std::unique_ptr<Adj_CurvesUI> panel;
    // Kept only to compare addresses after the panel has closed; it is not dereferenced.
    const DocumentData* startDocument = nullptr;
    std::size_t startSteps = 0;

    explicit Session(const shared_ptr<DocumentData>& doc)
    {
        openIn(ws, doc);
        startDocument = ws.Document().get();
        // Opening the document may already have made steps, so newSteps counts from this number
        // and not from zero.
        startSteps = stepNames(ws).size();
        QWidget* made = ws.Document()->GetLayer(2)->MakePropertyUI(nullptr);
        panel.reset(qobject_cast<Adj_CurvesUI*>(made));
        EXPECT_NE(panel, nullptr);
        // The gtest ASSERT macros return from a function and can't be used in a constructor. A
        // widget of the wrong type is therefore deleted by hand and panel stays null, which is why
        // each test begins with ASSERT_TRUE on it.
        if (!panel) {
            delete made;
            return;
        }
        // The height is the size hint but at least 420: a hint of 380 gives 420, a hint of 500
        // stays 500.
        panel->resize(320, std::max(420, panel->sizeHint().height()));
        panel->show();
        panel->start(&ws);
        panel->show();
        // The drags compute their positions from the laid-out size of the curve box, so the window
        // has to be on screen before the first one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        QApplication::processEvents();
    }

    // Looks the layer up in the current document at each call, since an edit can put another
    // document in the work space. The reference belongs to the adjustment found at that moment, so
    // take it after the edit to be checked. The casts are unchecked and rely on layer 2 being the
    // one made by documentOver.
    const CurvesMap& documentCurves() const
    {
        const auto* layer = static_cast<const AdjustLayer*>(ws.Document()->GetLayer(2).get());
        return static_cast<const Adjustment_Curves*>(layer->GetAdjustment().get())->curves;
    }
    int newSteps() const { return int(stepNames(ws).size()) - int(startSteps); }

    // Finds a child widget by its object name and type; the names below must match those the panel
    // gives its widgets.
    template <class T>
    T* get(const char* name)
    {
        return child<T>(*panel, name);
    }
    QComboBox* presets() { return get<QComboBox>("cbPresets"); }
    QComboBox* channels() { return get<QComboBox>("cbChannel"); }
    CurvesWidget* box() { return get<CurvesWidget>("curveBox"); }
    QToolButton* action() { return get<QToolButton>("bnCustomAction"); }

    // The curve box position of curve column X, row Y.
    QPoint at(int X, int Y)
    {
        const int fw = box()->frameWidth();
        return QPoint(X + fw, box()->height() - 1 - Y - fw);
    }
    // Adds a point by a real drag in the curve box: from the diagonal at column X up by dy rows.
    void bend(int X, int dy)
    {
        // The press has to land on the curve, so its present row at column X is read from the box.
        // X indexes the values without a check and must be a column inside the curve area. A
        // negative dy pulls the curve down.
        const int Y = box()->values(box()->ActiveCurve())[std::size_t(X)];
        hoverMove(box(), at(X, Y));
        QTest::mousePress(box(), Qt::LeftButton, Qt::NoModifier, at(X, Y));
        dragMove(box(), at(X, Y + dy));
        QTest::mouseRelease(box(), Qt::LeftButton, Qt::NoModifier, at(X, Y + dy));
        QApplication::processEvents();
    }
    // Entries without text are kept as empty strings, so the expected lists also fix where the
    // gaps between the groups of presets stand.
    QStringList presetTexts()
    {
        QStringList t;
        for (int i = 0; i < presets()->count(); ++i)
            t << presets()->itemText(i);
        return t;
    }
    // Saves the panel's curves under `name` through the button and the combo box's line edit.
    void saveAs(const QString& name)
    {
        ASSERT_EQ(panel->customMode(), Adj_CurvesUI::SaveAction);
        QTest::mouseClick(action(), Qt::LeftButton);
        ASSERT_TRUE(presets()->isEditable());
        QLineEdit* edit = presets()->lineEdit();
        ASSERT_NE(edit, nullptr);
        // Selects whatever text the editor starts with, so that the typed name replaces it and
        // isn't added to it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
};

// Closes the next modal message box and keeps its text, once the box's own event loop runs (a
// box closed while it is still being shown would leave that loop running for ever).
struct ModalAnswer
{
    QString text;
    QTimer timer;
    // Taken before the box opens. Outside an event loop the level is 0 and a box run with exec
    // raises it to 1, so only a higher level shows that the box's own loop is running.
    int level = QThread::currentThread()->loopLevel();
    int answered = 0;
    ModalAnswer()
    {
        timer.setInterval(10);
        // The lambda captures this without a context object; that holds because the timer is a
        // member and its connection ends with it.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks that find no visible message box, or one whose loop hasn't started, do
            // nothing, and the timer tries again 10 ms later.
            if (!box || !box->isVisible() || QThread::currentThread()->loopLevel() <= level)
                return;
            text = box->text();
            // Counted so that a test can ask for exactly one box, not just for some text.
            ++answered;
            box->accept();
        });
        timer.start();
    }
};

// Writes a presets file directly, without a shared store, with RGB as the colour space of each
// preset. It has to run before the first panel of a test, since a store reads the files when it is
// made.
void writeUserPresets(const std::vector<std::pair<QString, CurvesMap>>& presets, bool factory = false)
{
    const QString path = factory ? CurvesPresets::factoryFile() : CurvesPresets::userFile();
    // Removed first so that no element of an earlier file is left beside the new ones.
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).path());
    CurvesPresets::Preset writer;
    SettingsXML s(path);
    s.beginGroup(QStringLiteral("CurvesPreset"));
    s.beginWriteArray(QStringLiteral("presets"), int(presets.size()));
    for (std::size_t i = 0; i < presets.size(); ++i) {
        s.setArrayIndex(int(i));
        s.setValue(QStringLiteral("Name"), presets[i].first);
        writer.colorSpace = ColorSpaceRGB;
        writer.params = presets[i].second;
        // The preset's own Save writes its part of the element, so only the name and the array
        // around it are spelled out here.
        writer.Save(s);
    }
    s.endArray();
    s.endGroup();
}

// The button is found by its visible text, so this depends on the untranslated label. The first
// match is clicked; no match is a failure that doesn't stop the test.
void clickDefaultsOf(QWidget& panel)
{
    for (QPushButton* button : panel.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Defaults")) {
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no Defaults button";
}

// A missing file is no error here. QFile::remove doesn't take away a folder, so a test that puts
// one at such a path must remove it itself.
void noPresets()
{
    QFile::remove(CurvesPresets::factoryFile());
    QFile::remove(CurvesPresets::userFile());
}

// The presets files are cleared on both sides of a test, so a panel neither finds presets left by
// another test nor leaves its own behind.
class CurvesPanelTest : public PropertyPanelTest
{
protected:
    void SetUp() override { noPresets(); }
    void TearDown() override { noPresets(); }
};

// RGB has a composite entry for ChannelNone ahead of its three channels, while Lab and Gray start
// directly with a channel of their own. Alpha is in each set but gets no item.
TEST_F(CurvesPanelTest, ChannelsOfEachColourSpace)
{
    struct Case
    {
        const char* name;
        ChannelSet channels;
        QStringList items;
        std::vector<int> indexes;
        Channel current;
    };
    const Case cases[] = {
        {"RGB", rgba(), {"RGB", "Red", "Green", "Blue"}, {0, 1, 2, 3}, ChannelNone},
        {"Lab", ChannelSet{L, A, B, Alpha}, {"L", "A", "B"}, {0, 1, 2}, L},
        {"Gray", ChannelSet{Gray, Alpha}, {"Gray"}, {0}, Gray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(documentOver({}, c.channels));
        ASSERT_TRUE(s.panel);
        QStringList items;
        std::vector<int> indexes;
        for (int i = 0; i < s.channels()->count(); ++i) {
            items << s.channels()->itemText(i);
            // The item data holds the channel as an integer, and curveIndex turns it into the
            // place of its curve. In RGB the composite is 0, so Red is 1; in Lab, L is already 0.
            indexes.push_back(s.panel->curveIndex(Channel(s.channels()->itemData(i).toInt())));
        }
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(indexes, c.indexes);
        EXPECT_EQ(s.panel->currentChannel(), c.current);
        EXPECT_EQ(s.channels()->currentIndex(), 0);
        EXPECT_EQ(s.panel->customMode(), Adj_CurvesUI::NoAction);
        EXPECT_EQ(s.presets()->currentIndex(), 0) << "empty curves are the Default preset";
        s.panel->accept(false);
    }
}

// A real drag in the curve box and the range slider reach the document; the life of the panel.
TEST_F(CurvesPanelTest, EditsReachTheDocumentAndTheLifeOfThePanel)
{
    struct Case
    {
        const char* what;
        // An ASSERT inside such a function leaves only the function; the checks after accept still
        // run.
        std::function<void(Session&)> edit;
        bool ok;
        // Expected new steps after closing: 0 both for a cancelled edit and for an accepted one
        // that ends where it began.
        int steps;
    };
    const Case cases[] = {
        {"no change, accepted", [](Session&) {}, true, 0},
        {"a bent composite, accepted",
         [](Session& s) {
             s.bend(64, 40);
             const CurvesMap& d = s.documentCurves();
             ASSERT_EQ(d.size(), 4u) << "the composite with an entry for each channel";
             // The two end points and the one added by the drag.
             EXPECT_EQ(d.at(ChannelNone).points.size(), 3u);
             EXPECT_TRUE(d.at(Red).isIdentity());
             EXPECT_EQ(s.panel->customMode(), Adj_CurvesUI::SaveAction);
             // The last item is Custom, which stands for curves that match no preset.
             EXPECT_EQ(s.presets()->currentIndex(), s.presets()->count() - 1);
         },
         true, 1},
        {"a bent Red, cancelled",
         [](Session& s) {
             s.channels()->setCurrentIndex(1);
             s.bend(128, -30);
             // Editing a single channel stores that channel alone, unlike the composite edit above
             // with its four entries.
             EXPECT_EQ(s.documentCurves().size(), 1u);
             EXPECT_TRUE(s.documentCurves().count(Red));
         },
         false, 0},
        {"bent and bent back, accepted",
         [](Session& s) {
             s.channels()->setCurrentIndex(2);
             s.bend(100, 30);
             ASSERT_FALSE(s.documentCurves().empty());
             // The added point dragged out below the area: the curve is the identity again.
             const int X = 100, Y = s.box()->values(s.box()->ActiveCurve())[100];
             hoverMove(s.box(), s.at(X, Y));
             QTest::mousePress(s.box(), Qt::LeftButton, Qt::NoModifier, s.at(X, Y));
             dragMove(s.box(), s.at(X, -5));
             QTest::mouseRelease(s.box(), Qt::LeftButton, Qt::NoModifier, s.at(X, -5));
             EXPECT_TRUE(s.documentCurves().empty());
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(documentOver({}));
        ASSERT_TRUE(s.panel);
        // The transaction is open from the start of the panel, before any edit, and accept has to
        // end it for true and false alike.
        EXPECT_TRUE(s.ws.InTransaction());
        EXPECT_EQ(s.ws.BusyMode(), 18);
        c.edit(s);
        s.panel->accept(c.ok);
        EXPECT_FALSE(s.ws.InTransaction());
        EXPECT_EQ(s.newSteps(), c.steps);
        // Without a new step the very same document object must be back, not just an equal one.
        // With a step, the composite kept up to date during the edits is compared with a fresh
        // one, and an empty string means no difference.
        if (c.steps == 0)
            EXPECT_EQ(s.ws.Document().get(), s.startDocument);
        else
            EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    }
}

TEST_F(CurvesPanelTest, ModesSliderAndDefaults)
{
    // Only Green is edited, from 0.1 on the x axis with a middle point at 0.5, so both the first
    // channel shown and the left slider handle differ from their defaults.
    Session s(documentOver({{Green, spline({{0.1f, 0}, {0.5f, 0.6f}, {1, 1}})}}));
    ASSERT_TRUE(s.panel);
    EXPECT_EQ(s.panel->currentChannel(), Green) << "the first edited channel";
    auto* slider = s.get<GUI::RangeGradientSlider>("slRange");
    ASSERT_EQ(slider->Points(), 2);
    EXPECT_FLOAT_EQ(slider->getPos(0), 0.1f);

    // The slider's left handle dragged past the middle point snaps back to what the curve took.
    const auto xOf = [&](float pos) { return int(std::lround(pos * (slider->width() - 1))); };
    // One pixel to the right of the handle's position and close to the lower edge of the slider,
    // so that the press takes hold of the left handle.
    const QPoint grab(xOf(slider->getPos(0)) + 1, slider->height() - 3);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, grab);
    // A first move to 0.3 is still left of the middle point at 0.5; the second, to 0.9, would pass
    // it.
    dragMove(slider, QPoint(xOf(0.3f), grab.y()));
    dragMove(slider, QPoint(xOf(0.9f), grab.y()));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(xOf(0.9f), grab.y()));
    const CurvesParam& green = s.panel->parameters().at(Green);
    // The curve stops the end point 0.01 short of its neighbour: 0.5 - 0.01 = 0.49. The panel, the
    // slider and the document must agree on that value, not on the 0.9 of the mouse.
    EXPECT_NEAR(green.points.front().x, 0.49f, 1e-5f);
    EXPECT_NEAR(slider->getPos(0), 0.49f, 1e-5f);
    EXPECT_NEAR(s.documentCurves().at(Green).points.front().x, 0.49f, 1e-5f);

    // Pen mode: no handles, the slider and the eyedroppers off, smoothing on.
    QTest::mouseClick(s.get<QToolButton>("btnPenMode"), Qt::LeftButton);
    EXPECT_EQ(slider->Points(), 0);
    EXPECT_FALSE(slider->isEnabled());
    for (const char* name : {"btnBlackPoint", "btnGrayPoint", "btnWhitePoint", "btnAddPoint"})
        EXPECT_FALSE(s.get<QToolButton>(name)->isEnabled()) << name;
    EXPECT_TRUE(s.get<QPushButton>("btnSmooth")->isEnabled());
    EXPECT_FALSE(s.panel->parameters().at(Green).splineMode);
    EXPECT_FALSE(s.documentCurves().at(Green).splineMode);
    // The drawn curve holds one sample for each column inside the frame of the curve box, so its
    // length depends on the present size of the box.
    EXPECT_EQ(s.documentCurves().at(Green).curve.size(), std::size_t(s.box()->innerWidth()));
    // Back to splines: the handles and buttons return.
    QTest::mouseClick(s.get<QToolButton>("btnSplineMode"), Qt::LeftButton);
    EXPECT_EQ(slider->Points(), 2);
    EXPECT_TRUE(s.get<QToolButton>("btnGrayPoint")->isEnabled());

    // Defaults: empty curves, the channel kept.
    clickDefaultsOf(*s.panel);
    EXPECT_TRUE(s.panel->parameters().empty());
    EXPECT_TRUE(s.documentCurves().empty());
    EXPECT_EQ(s.panel->currentChannel(), Green);
    EXPECT_EQ(s.presets()->currentIndex(), 0);
    saveForReview(grabOf(*s.panel), QStringLiteral("Adj_CurvesUI"));
    s.panel->accept(true);
    // The panel began with a Green curve and ends with none, so accepting makes a step although
    // the result is the default.
    EXPECT_EQ(s.newSteps(), 1) << "the curves differ from those at the start";
}

// Two panels are open at once on separate work spaces, and each change that b makes to the presets
// must also show in a.
TEST_F(CurvesPanelTest, PresetsSavedSelectedOverwrittenAndDeletedEverywhere)
{
    const CurvesMap lift{{ChannelNone, spline({{0, 0}, {0.5f, 0.6f}, {1, 1}})}};
    const CurvesMap mine{{Red, spline({{0.2f, 0}, {1, 1}})}};
    writeUserPresets({{QStringLiteral("Lift"), lift}}, true);
    writeUserPresets({{QStringLiteral("Mine"), mine}});

    // Curves equal to a user preset select it, ready to be deleted.
    Session a(documentOver(mine));
    ASSERT_TRUE(a.panel);
    EXPECT_EQ(a.presets()->currentText(), QStringLiteral("Mine"));
    EXPECT_EQ(a.panel->customMode(), Adj_CurvesUI::DeleteAction);
    EXPECT_EQ(a.action()->toolTip(), QStringLiteral("Delete custom preset"));
    EXPECT_TRUE(a.action()->isEnabled());
    EXPECT_EQ(a.presetTexts(), (QStringList{"Default", "", "Lift", "Mine", "", "Custom"}));

    // A factory preset's visible name: saved as Lift1, then Lift2.
    Session b(documentOver({}));
    ASSERT_TRUE(b.panel);
    b.bend(64, 30);
    b.saveAs(QStringLiteral("Lift"));
    EXPECT_EQ(b.presets()->currentText(), QStringLiteral("Lift1"));
    EXPECT_EQ(b.panel->customMode(), Adj_CurvesUI::DeleteAction);
    // After saving, the curves match the new preset and the button deletes. Another bend takes
    // them away from it, so that saveAs finds the button saving again.
    b.bend(190, -20);
    b.saveAs(QStringLiteral("Lift"));
    EXPECT_EQ(b.presets()->currentText(), QStringLiteral("Lift2"));
    {
        // Made directly and not through acquire, so it reads the files afresh and shows what was
        // written, not what the panels hold in memory. The factory preset has a dot before its
        // name as its key.
        CurvesPresets onDisk;
        EXPECT_TRUE(onDisk.presets().count(QStringLiteral("Lift1")));
        EXPECT_TRUE(onDisk.presets().count(QStringLiteral("Lift2")));
        EXPECT_TRUE(nearlyEqual(onDisk.presets().at(QStringLiteral(".Lift"))->params, lift));
    }
    EXPECT_TRUE(a.presetTexts().contains(QStringLiteral("Lift2"))) << "the other panel lists it";

    // A user preset's name overwrites it where it stands.
    b.bend(128, 25);
    b.saveAs(QStringLiteral("Mine"));
    EXPECT_EQ(b.presets()->currentText(), QStringLiteral("Mine"));
    {
        CurvesPresets onDisk;
        // The store leaves identity channels out of the file, so the panel's curves are normalized
        // for RGB and stripped of identity entries before they are compared with what was read
        // back.
        CurvesMap normalized = b.panel->parameters();
        Document::NormalizeCurvesParams(ChannelSet{Red, Green, Blue}, normalized);
        for (auto it = normalized.begin(); it != normalized.end();)
            it = it->second.isIdentity() ? normalized.erase(it) : std::next(it);
        EXPECT_TRUE(nearlyEqual(onDisk.presets().at(QStringLiteral("Mine"))->params, normalized));
    }

    // Deleting Mine in b: a, where it was selected, shows Custom.
    ASSERT_EQ(b.panel->customMode(), Adj_CurvesUI::DeleteAction);
    QTest::mouseClick(b.action(), Qt::LeftButton);
    EXPECT_FALSE(b.presetTexts().contains(QStringLiteral("Mine")));
    EXPECT_FALSE(a.presetTexts().contains(QStringLiteral("Mine")));
    EXPECT_EQ(a.presets()->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(a.panel->customMode(), Adj_CurvesUI::NoAction);

    // Choosing a factory preset: its curves, not deletable.
    const int lift1 = b.presets()->findText(QStringLiteral("Lift"));
    b.presets()->setCurrentIndex(lift1);
    // QComboBox emits activated only for a choice by the user and not for setCurrentIndex, so the
    // signal is sent by hand.
    emit b.presets()->activated(lift1);
    EXPECT_TRUE(nearlyEqual(b.panel->parameters(), lift));
    EXPECT_EQ(b.panel->customMode(), Adj_CurvesUI::DeleteAction);
    // A factory preset keeps the delete button in view but disabled; for the user preset in the
    // first panel the same mode had it enabled.
    EXPECT_FALSE(b.action()->isEnabled());
    a.panel->accept(false);
    b.panel->accept(false);
}

// A refused name must leave the editor open and write nothing; a failed write must still keep the
// preset in the list.
TEST_F(CurvesPanelTest, RefusedNamesAndAnUnwritableFile)
{
    Session s(documentOver({}));
    ASSERT_TRUE(s.panel);
    s.bend(64, 30);
    // Default and Custom are fixed entries of the list, and a leading dot marks the keys of
    // factory presets, so a user preset can have none of these names.
    for (const char* name : {"Default", "Custom", ".Hidden"}) {
        SCOPED_TRACE(name);
        ModalAnswer answer;
        s.saveAs(QLatin1String(name));
        EXPECT_EQ(answer.answered, 1);
        EXPECT_EQ(answer.text, QStringLiteral("Preset name \"%1\" reservied").arg(QLatin1String(name)));
        EXPECT_EQ(s.panel->customMode(), Adj_CurvesUI::CancelSaveAction) << "editing goes on";
        // Escape ends the editing.
        QTest::keyClick(s.presets(), Qt::Key_Escape);
        // Lets queued events run before the combo box is checked, as leaving the editor needn't be
        // finished when the key press returns.
        QTest::qWait(0);
        QApplication::processEvents();
        EXPECT_FALSE(s.presets()->isEditable());
        EXPECT_EQ(s.panel->customMode(), Adj_CurvesUI::SaveAction);
    }
    {
        CurvesPresets onDisk;
        EXPECT_TRUE(onDisk.presets().empty());
    }

    // A folder where the user file should be: the preset is kept and the failure reported.
    ASSERT_TRUE(QDir().mkpath(CurvesPresets::userFile()));
    {
        ModalAnswer answer;
        s.saveAs(QStringLiteral("Kept"));
        // The report may come after saveAs has returned, so the count is polled for up to 10
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered == 1, 10000);
        EXPECT_TRUE(answer.text.contains(QDir::toNativeSeparators(CurvesPresets::userFile())))
            << answer.text.toStdString();
    }
    EXPECT_EQ(s.presets()->currentText(), QStringLiteral("Kept"));
    s.panel->accept(false);
    // A store with unsaved changes writes again when it goes, so the panel is destroyed while the
    // folder still blocks the path. The folder is then removed here because TearDown removes only
    // files.
    s.panel.reset();
    QDir(CurvesPresets::userFile()).removeRecursively();
}

// Enlarges the panel and checks in the drawn pixels that the histogram has followed the curve box
// to its new width.
TEST_F(CurvesPanelTest, HistogramFollowsTheCurveBoxSize)
{
    Session s(documentOver({}));
    ASSERT_TRUE(s.panel);
    const int fw = s.box()->frameWidth();
    EXPECT_EQ(s.box()->innerWidth(), s.box()->width() - 2 * fw);
    const QSize before = s.box()->size();
    QSignalSpy resized(s.box(), &CurvesWidget::Resized);
    s.panel->resize(s.panel->width() + 120, s.panel->height() + 120);
    // QSignalSpy::wait waits for a further signal, so it would run into its timeout if the resize
    // had already arrived during the call above.
    if (resized.count() == 0) {
        ASSERT_TRUE(resized.wait(10000));
    }
    QApplication::processEvents();
    EXPECT_NE(s.box()->size(), before);
    // The histogram's columns reach the box's bottom row across the new width.
    const QImage shown = s.box()->grab().toImage();
    int coloured = 0;
    for (int x = fw; x < shown.width() - fw; ++x) {
        // The lowest row inside the frame, where a histogram column of any height shows its
        // colour.
        const QColor c = shown.pixelColor(x, shown.height() - fw - 1);
        // Leaves out the white background and dark pixels, whose lightness on the scale of 0 to
        // 255 is 100 or less.
        if (c != QColor(Qt::white) && c.lightness() > 100)
            ++coloured;
    }
    // More than half of the columns must be coloured: with an inner width of 300, at least 151.
    EXPECT_GT(coloured, s.box()->innerWidth() / 2);
    s.panel->accept(false);
}

} // namespace
} // namespace Nurvo::Test
