// The save-option panels of every format, as the records build them: the feature boxes against
// what the document carries and what the user stored, the lost-features word they report, and
// each format's own controls, driven by clicks and keys on the X server.
#include "PanelTestSupport.h"

#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/options/FileSaveOptionsBMP.h"
#include "fileformat/options/FileSaveOptionsJpeg.h"
#include "fileformat/options/FileSaveOptionsNurvo.h"
#include "fileformat/options/FileSaveOptionsPNG.h"
#include "fileformat/options/FileSaveOptionsPSD.h"
#include "fileformat/options/FileSaveOptionsTiff.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Nurvo::Test {
namespace {
namespace SaveOptionsPanelTestFile {

using namespace DataStorage;
using namespace Document::FileFormat;
using Record = SmartPtr<FileSaveOptionsBase>;

// One format: its settings part, how its record is made for a document, and its feature boxes
// with the keys that keep them.
struct Feature
{
    // Object name of the check box, by which part() finds it in the panel.
    const char* box;
    // The same bit is used in two words: the caps handed to the constructor, and record->used,
    // which holds the user's choice.
    eBaseCaps cap;
    // Last piece of the settings path: with part "PNG" and key "UsedAlpha" the value lies at
    // "FileOptions/PNG/UsedAlpha".
    const char* key;
    int lostBit;
};

struct Format
{
    const char* part;
    // Returns a raw pointer that the caller must put into a Record at once, so that the record
    // ends with its scope.
    std::function<FileSaveOptionsBase*(int caps, int lost)> make;
    std::vector<Feature> features;
};

const Feature kAlpha{"chAlpha", CapAlpha, "UsedAlpha", LostAlpha};
const Feature kProfile{"chProfile", CapProfile, "UsedProfile", LostProfile};
const Feature kExif{"chExif", CapExif, "UsedExif", LostExif};
const Feature kLayers{"chLayers", CapLayers, "UsedLayers", LostLayers};

// Builds the table anew for each call; a range-for over the result keeps the temporary alive until
// the loop ends.
std::vector<Format> everyFormat()
{
    // Every record of 8-bit RGB data.
    auto make = [](auto build) {
        // Turns a typed constructor call into the plain int signature of Format::make. This lets
        // records with extra arguments, such as the size for Tiff, sit in one table with the
        // others.
        return [build](int caps, int lost) -> FileSaveOptionsBase* { return build(capsOf(caps), lostOf(lost)); };
    };
    const ColorSpace rgb = ColorSpaceRGB;
    // A row lists just the boxes that can be enabled for its format. BMP has a profile box too,
    // but it stays disabled even when the document has a profile, so listing it would fail the
    // "present" cases.
    return {
        {"BMP", make([=](auto c, auto l) { return new FileSaveOptionsBMP(nullptr, rgb, TypeU8, c, l, true); }),
         {kAlpha}},
        {"Jpeg", make([=](auto c, auto l) { return new FileSaveOptionsJpeg(nullptr, rgb, TypeU8, c, l, true); }),
         {kProfile, kExif}},
        {"PNG", make([=](auto c, auto l) { return new FileSaveOptionsPNG(nullptr, rgb, TypeU8, c, l, true); }),
         {kAlpha, kProfile}},
        {"PSD", make([=](auto c, auto l) { return new FileSaveOptionsPSD(nullptr, rgb, TypeU8, c, l, 1, true); }),
         {kAlpha, kProfile, kExif, kLayers}},
        {"Tiff",
         make([=](auto c, auto l) { return new FileSaveOptionsTiff(nullptr, rgb, TypeU8, {64, 48}, c, l, true); }),
         {kAlpha, kProfile, kExif}},
        {"Nurvo", make([=](auto c, auto l) { return new FileSaveOptionsNurvo(nullptr, rgb, TypeU8, c, l, true); }),
         {kProfile, kExif}},
    };
}

// A document with each feature the table knows. Clearing one cap from it gives a document that
// lacks that feature alone.
const int kEverything = CapSave | CapAlpha | CapProfile | CapExif | CapLayers;

// Runs four combinations per box. Present and stored on: checked, nothing lost. Present and stored
// off: unchecked, with the warning icon and the lost bit. Absent: disabled and unchecked without a
// warning, because a feature the document does not have cannot be lost, while record->used still
// holds the stored choice.
TEST(SaveOptionsPanelTest, FeatureBoxFollowsTheDocumentAndKeepsTheStoredChoice)
{
    for (const Format& format : everyFormat()) {
        for (const Feature& feature : format.features) {
            for (const bool present : {true, false}) {
                for (const bool storedUse : {true, false}) {
                    SCOPED_TRACE(std::string(format.part) + " " + feature.box + (present ? " present" : " absent")
                                 + (storedUse ? ", stored on" : ", stored off"));
                    PanelApp app;
                    // Has to come before the record is made, since the box is checked right after
                    // construction and nothing reloads it later.
                    app.store(format.part, feature.key, storedUse);
                    const int caps = present ? kEverything : (kEverything & ~int(feature.cap));
                    {
                        // The inner block ends the record before the store is read again, so
                        // whatever it writes back on its way out is covered by that last check.
                        Record record(format.make(caps, 0));
                        auto* box = part<QCheckBox>(record->panel, feature.box);
                        ASSERT_NE(box, nullptr);
                        EXPECT_EQ(box->isEnabled(), present);
                        EXPECT_EQ(box->isChecked(), present && storedUse);
                        // The warning marks exactly the enabled, unchecked boxes.
                        EXPECT_EQ(hasIcon(box), present && !storedUse);
                        EXPECT_EQ((record->lost & feature.lostBit) != 0, present && !storedUse);
                        // The panel leaves the stored choice alone, also where it cannot apply.
                        EXPECT_EQ((record->used & feature.cap) != 0, storedUse);
                    }
                    // The telling case is an absent feature stored as on: the box shows unchecked,
                    // yet the store must still say true, or saving one opaque picture would switch
                    // transparency off for the next one.
                    EXPECT_EQ(app.stored(format.part, feature.key).toBool(), storedUse);
                }
            }
        }
    }
}

// Clicks each box off and on again on a shown panel. Every click must send one Attention signal
// carrying the complete lost word, not just the bit that changed, and the second click must bring
// back the exact starting word.
TEST(SaveOptionsPanelTest, FeatureClicksReportTheWholeLostWord)
{
    for (const Format& format : everyFormat()) {
        for (const Feature& feature : format.features) {
            SCOPED_TRACE(std::string(format.part) + " " + feature.box);
            PanelApp app;
            app.store(format.part, feature.key, true);
            // A lost bit the boxes do not own must travel with every report.
            Record record(format.make(kEverything, LostColorSpace));
            auto* box = part<QCheckBox>(record->panel, feature.box);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(showPanel(record->panel));
            // The panel is handled as a plain QWidget, so the signal is named by its text and
            // looked up at run time; a misspelt signature compiles and leaves the spy invalid. The
            // spy starts after the panel is shown, so the counts below cover the clicks alone.
            QSignalSpy attention(record->panel.data(), SIGNAL(Attention(int)));
            // The baseline is read from the record instead of being assumed to be LostColorSpace,
            // because a format may add bits of its own: Jpeg sets LostAlpha from the start when
            // the document has alpha.
            const int before = record->lost;

            click(box);
            EXPECT_FALSE(box->isChecked());
            EXPECT_EQ(record->used & feature.cap, 0);
            // Comparing the whole word proves that the click added its own bit and disturbed no
            // other.
            EXPECT_EQ(record->lost, before | feature.lostBit);
            if (feature.cap == CapLayers) { // layers lost is its own bit, not the caps bit
                EXPECT_EQ(record->lost & CapLayers, before & CapLayers);
            }
            EXPECT_TRUE(hasIcon(box));
            ASSERT_EQ(attention.count(), 1);
            EXPECT_EQ(attention.at(0).at(0).toInt(), record->lost);
            EXPECT_NE(record->lost & LostColorSpace, 0);

            click(box);
            EXPECT_TRUE(box->isChecked());
            EXPECT_NE(record->used & feature.cap, 0);
            EXPECT_EQ(record->lost, before);
            EXPECT_FALSE(hasIcon(box));
            ASSERT_EQ(attention.count(), 2);
            EXPECT_EQ(attention.at(1).at(0).toInt(), before);
        }
    }
}

// Checks how transparency sets the bit depth and how compression and flipping interact, once for
// grey data, where compression is offered, and once for colour data, where it is not.
TEST(SaveOptionsPanelTest, BmpOptions)
{
    struct Case
    {
        ColorSpace space;
        bool storedCompress;
        // Whether the compression box is enabled for this colour space.
        bool compressOffered;
        int bitsWithAlpha;
        int bitsWithoutAlpha;
    };
    // Grey data keeps its 8-bit palette form whatever Transparency says: the writer would
    // otherwise read its rows as colour ones.
    const Case cases[] = {
        {ColorSpaceGray, false, true, 8, 8},
        {ColorSpaceRGB, true, false, 32, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space == ColorSpaceGray ? "grey" : "colour");
        PanelApp app;
        app.store("BMP", "UsedAlpha", true);
        // The colour case stores true although compression is not offered there, to show that a
        // stored choice which cannot apply still comes up unchecked.
        app.store("BMP", "Compress", c.storedCompress);
        app.store("BMP", "Flipped", true);
        SmartPtr<FileSaveOptionsBMP> record(
            new FileSaveOptionsBMP(nullptr, c.space, TypeU8, capsOf(kEverything), {}, true));
        QWidget* panel = record->panel;
        ASSERT_TRUE(showPanel(panel));
        auto* alpha = part<QCheckBox>(panel, "chAlpha");
        auto* profile = part<QCheckBox>(panel, "chProfile");
        auto* compress = part<QCheckBox>(panel, "chCompress");
        auto* flip = part<QCheckBox>(panel, "chFlip");

        // The same text is expected in both cases: this label reads RGB for grey data as well.
        EXPECT_EQ(part<QLabel>(panel, "label")->text(), QStringLiteral("RGB 8 (Alpha)"));
        // BMP files carry no profile, whatever the document has.
        EXPECT_FALSE(profile->isEnabled());
        EXPECT_FALSE(profile->isChecked());
        EXPECT_EQ(compress->isEnabled(), c.compressOffered);
        EXPECT_FALSE(compress->isChecked());
        EXPECT_TRUE(flip->isChecked());

        // The box starts checked from the store, so the first click turns alpha off and the second
        // turns it on. Colour data goes from 32 to 24 bits and back; grey data stays at 8.
        click(alpha);
        EXPECT_EQ(record->bitsPerPixel, c.bitsWithoutAlpha);
        click(alpha);
        EXPECT_EQ(record->bitsPerPixel, c.bitsWithAlpha);

        if (!c.compressOffered) {
            // The box is disabled, so the click must change nothing, and compress stays false
            // although the store held true. The exclusion steps below need a working box, hence
            // the continue.
            click(compress);
            EXPECT_FALSE(record->compress);
            continue;
        }
        // Compression and top-down rows exclude each other, whichever is turned on.
        click(compress);
        // Flipped came up on from the store, so this one click has to switch it off in the record
        // and in its box.
        EXPECT_TRUE(record->compress);
        EXPECT_FALSE(record->flipped);
        EXPECT_FALSE(flip->isChecked());
        // The same rule in the other direction: flipping takes compression away again.
        click(flip);
        EXPECT_TRUE(record->flipped);
        EXPECT_FALSE(record->compress);
        EXPECT_FALSE(compress->isChecked());
        // Turning one off leaves the other alone.
        click(flip);
        EXPECT_FALSE(record->flipped);
        EXPECT_FALSE(record->compress);
    }
    PanelApp app;
    // With no CapAlpha in the document the label drops its "(Alpha)" suffix.
    SmartPtr<FileSaveOptionsBMP> plain(new FileSaveOptionsBMP(nullptr, ColorSpaceRGB, TypeU8, CapSave, {}, true));
    EXPECT_EQ(part<QLabel>(plain->panel, "label")->text(), QStringLiteral("RGB 8"));
}

// The spin box, the slider and the record must agree whichever control is used: typing goes from
// spin box to slider, and the End key from slider to spin box.
TEST(SaveOptionsPanelTest, JpegQualityFollowsTyping)
{
    PanelApp app;
    app.store("Jpeg", "Quality", 40);
    SmartPtr<FileSaveOptionsJpeg> record(
        new FileSaveOptionsJpeg(nullptr, ColorSpaceRGB, TypeU8, capsOf(kEverything), {}, true));
    QWidget* panel = record->panel;
    ASSERT_TRUE(showPanel(panel));
    auto* spin = part<QSpinBox>(panel, "spinBoxQ");
    auto* slider = part<QSlider>(panel, "SliderQ");
    EXPECT_EQ(spin->value(), 40);
    EXPECT_EQ(slider->value(), 40);

    spin->setFocus();
    // Selects the stored 40 so that the typed digits replace it instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("75"));
    EXPECT_EQ(slider->value(), 75);
    EXPECT_EQ(record->quality, 75u);

    // End jumps to the slider's maximum, which also pins the upper limit of the quality at 100.
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(spin->value(), 100);
    EXPECT_EQ(record->quality, 100u);
}

TEST(SaveOptionsPanelTest, JpegDescription)
{
    struct Case
    {
        ColorSpace space;
        int caps;
        const char* text;
    };
    // Lab data is described as RGB here, whereas the PSD and Nurvo panels call it CIE Lab; see
    // LayeredDataDescription.
    const Case cases[] = {
        {ColorSpaceRGB, CapSave | CapAlpha, "RGB 8 (Alpha)"},
        {ColorSpaceGray, CapSave, "Gray 8"},
        {ColorSpaceCMYK, CapSave | CapAlpha, "CMYK 8 (Alpha)"},
        {ColorSpaceLab, CapSave, "RGB 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PanelApp app;
        SmartPtr<FileSaveOptionsJpeg> record(
            new FileSaveOptionsJpeg(nullptr, c.space, TypeU8, capsOf(c.caps), {}, true));
        EXPECT_EQ(part<QLabel>(record->panel, "lbColorSpace")->text(), QLatin1String(c.text));
        // JPEG keeps no transparency: the save dialog is told so from the start.
        EXPECT_EQ((record->lost & LostAlpha) != 0, (c.caps & CapAlpha) != 0);
    }
}

// Checks that the transparency box switches the PNG colour type there and back while the
// description stays the same.
TEST(SaveOptionsPanelTest, PngColourTypeFollowsTransparency)
{
    struct Case
    {
        ColorSpace space;
        ChannelType type;
        const char* text;
        int typeWithAlpha;
        int typeWithoutAlpha;
    };
    // The numbers are PNG colour types, in which alpha adds 4: RGB is 2 or 6 and grey is 0 or 4.
    // Palette data is 3 either way, and its label has no "(Alpha)" although the document carries
    // alpha.
    const Case cases[] = {
        {ColorSpaceRGB, TypeU16, "RGB 16 (Alpha)", 6, 2},
        {ColorSpaceGray, TypeU8, "Gray 8 (Alpha)", 4, 0},
        // Indexed data is written with its palette whatever Transparency says.
        {ColorSpaceIndexed, TypeU8, "Palette 8", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PanelApp app;
        // Stored on, so that the record starts with typeWithAlpha and the first click leads to
        // typeWithoutAlpha.
        app.store("PNG", "UsedAlpha", true);
        SmartPtr<FileSaveOptionsPNG> record(
            new FileSaveOptionsPNG(nullptr, c.space, c.type, capsOf(kEverything), {}, true));
        QWidget* panel = record->panel;
        ASSERT_TRUE(showPanel(panel));
        auto* label = part<QLabel>(panel, "label");
        EXPECT_EQ(label->text(), QLatin1String(c.text));
        EXPECT_EQ(record->colorType, c.typeWithAlpha);

        click(part<QCheckBox>(panel, "chAlpha"));
        EXPECT_EQ(record->colorType, c.typeWithoutAlpha);
        // The description tells what the data is, not how it will be written.
        EXPECT_EQ(label->text(), QLatin1String(c.text));
        click(part<QCheckBox>(panel, "chAlpha"));
        EXPECT_EQ(record->colorType, c.typeWithAlpha);
    }
    PanelApp app;
    SmartPtr<FileSaveOptionsPNG> plain(new FileSaveOptionsPNG(nullptr, ColorSpaceGray, TypeU8, CapSave, {}, true));
    EXPECT_EQ(part<QLabel>(plain->panel, "label")->text(), QStringLiteral("Gray 8"));
}

// Changes each PNG control, then ends the record and reads the store to see that the final state
// was written back.
TEST(SaveOptionsPanelTest, PngFormatOptions)
{
    PanelApp app;
    app.store("PNG", "Compression", 2);
    // Interlaced starts off and Resolution on, so one click on each tests both directions, and
    // neither final value can be mistaken for the stored one.
    app.store("PNG", "Interlaced", false);
    app.store("PNG", "Resolution", true);
    {
        // The record must end before the store is checked, while the PanelApp has to outlive it;
        // hence the inner block.
        SmartPtr<FileSaveOptionsPNG> record(new FileSaveOptionsPNG(nullptr, ColorSpaceRGB, TypeU8, CapSave, {}, true));
        QWidget* panel = record->panel;
        ASSERT_TRUE(showPanel(panel));
        auto* spin = part<QSpinBox>(panel, "spinBoxCompr");
        auto* slider = part<QSlider>(panel, "SliderCompr");
        EXPECT_EQ(spin->value(), 2);
        EXPECT_EQ(slider->value(), 2);
        QSignalSpy attention(panel, SIGNAL(Attention(int)));

        // Goes to the maximum of 9 first, so that the 4 typed next is a real change for the slider
        // as well as for the spin box.
        QTest::keyClick(slider, Qt::Key_End);
        EXPECT_EQ(spin->value(), 9);
        EXPECT_EQ(record->compression, 9);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("4"));
        EXPECT_EQ(slider->value(), 4);
        EXPECT_EQ(record->compression, 4);

        click(part<QCheckBox>(panel, "chInterlaced"));
        click(part<QCheckBox>(panel, "chResolution"));
        EXPECT_TRUE(record->interlaced);
        EXPECT_FALSE(record->writeResolution);
        // These settings lose nothing from the document, so none of them may raise Attention.
        EXPECT_EQ(attention.count(), 0);
    }
    // The last state is the next save's default.
    EXPECT_EQ(app.stored("PNG", "Compression").toInt(), 4);
    EXPECT_TRUE(app.stored("PNG", "Interlaced").toBool());
    EXPECT_FALSE(app.stored("PNG", "Resolution").toBool());
}

// One expected text is checked against both the PSD and the Nurvo panel, so their wording has to
// stay the same.
TEST(SaveOptionsPanelTest, LayeredDataDescription)
{
    struct Case
    {
        ColorSpace space;
        ChannelType type;
        int caps;
        const char* text;
    };
    // The number follows the channel type: TypeU8 gives 8, TypeU16 gives 16 and TypeF32 gives 32.
    // Indexed data is described as RGB here, whereas the PNG panel calls it Palette.
    const Case cases[] = {
        {ColorSpaceGray, TypeU16, CapSave | CapAlpha, "Gray 16 (Alpha)"},
        {ColorSpaceCMYK, TypeU8, CapSave, "CMYK 8"},
        {ColorSpaceLab, TypeF32, CapSave, "CIE Lab 32"},
        {ColorSpaceIndexed, TypeU8, CapSave | CapAlpha, "RGB 8 (Alpha)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PanelApp app;
        SmartPtr<FileSaveOptionsPSD> psd(new FileSaveOptionsPSD(nullptr, c.space, c.type, capsOf(c.caps), {}, 1, true));
        SmartPtr<FileSaveOptionsNurvo> nurvo(
            new FileSaveOptionsNurvo(nullptr, c.space, c.type, capsOf(c.caps), {}, true));
        EXPECT_EQ(part<QLabel>(psd->panel, "label")->text(), QLatin1String(c.text));
        EXPECT_EQ(part<QLabel>(nurvo->panel, "label")->text(), QLatin1String(c.text));
    }
}

// Collects the texts of each format's panel and looks them up in the English catalogue, so a text
// added or reworded in a form without a matching entry fails here.
TEST(SaveOptionsPanelTest, EveryTextIsInTheEnglishCatalogue)
{
    PanelApp app;
    QTranslator catalogue;
    // The catalogue is asked directly and not installed, so loading it does not translate the
    // panels whose texts serve as lookup keys.
    ASSERT_TRUE(catalogue.load(QStringLiteral(":/translate/Translations/nurvolib_en.qm")));
    for (const Format& format : everyFormat()) {
        Record record(format.make(CapSave, 0));
        QWidget* panel = record->panel;
        // The form names the widget after its translation context.
        const QByteArray context = panel->objectName().toLatin1();
        // The lookup below depends on this name. Stopping here tells a renamed form apart from a
        // long list of missing texts.
        ASSERT_TRUE(context.startsWith("SaveOptions") && context.endsWith("Class")) << context.constData();
        QStringList texts;
        // findChildren searches the whole tree, so controls nested in group boxes are included,
        // and the base class covers check boxes and radio buttons alike.
        for (const QAbstractButton* b : panel->findChildren<QAbstractButton*>())
            texts << b->text();
        for (const QGroupBox* g : panel->findChildren<QGroupBox*>())
            texts << g->title();
        for (const QLabel* l : panel->findChildren<QLabel*>()) {
            if (!l->font().bold()) // the bold label describes the data, in no language
                texts << l->text();
        }
        // Guards against an empty pass: with no texts found, the loop below would check nothing
        // and still succeed.
        ASSERT_GE(texts.size(), 3) << context.constData();
        for (const QString& text : texts) {
            SCOPED_TRACE(context.constData() + (" \"" + text.toStdString() + "\""));
            // A missing entry comes back as an empty string; a translation equal to its source
            // text is accepted.
            EXPECT_FALSE(catalogue.translate(context.constData(), text.toUtf8().constData()).isEmpty());
        }
    }
}

// Pins the ownership rule: a record deletes its panel when it ends, unless the panel has been
// given a parent, which then owns it.
TEST(SaveOptionsPanelTest, RecordDeletesOnlyAnOrphanPanel)
{
    PanelApp app;
    // A QPointer becomes null when its widget is deleted and does not keep it alive, so it can be
    // asked after the record has ended.
    QPointer<QWidget> orphan;
    {
        SmartPtr<FileSaveOptionsPNG> record(new FileSaveOptionsPNG(nullptr, ColorSpaceRGB, TypeU8, CapSave, {}, true));
        orphan = record->panel;
        ASSERT_FALSE(orphan.isNull());
        EXPECT_EQ(orphan->parentWidget(), nullptr);
        // Has to be taken inside the block, while the record still keeps the panel alive.
        keepPicture(orphan, QStringLiteral("SaveOptionsPNG"));
    }
    EXPECT_TRUE(orphan.isNull());

    // Declared outside the block so that it outlives the record. A host that ended first would
    // delete its child panel itself and prove nothing about the record.
    QWidget host;
    QPointer<QWidget> adopted;
    {
        SmartPtr<FileSaveOptionsTiff> record(
            new FileSaveOptionsTiff(nullptr, ColorSpaceRGB, TypeU8, {64, 48}, CapSave, {}, true));
        adopted = record->panel;
        // From here on the host owns the panel, as a dialog would that takes it into its layout.
        adopted->setParent(&host);
    }
    // The panel is still there after its record; the host deletes it at the end of the test.
    EXPECT_FALSE(adopted.isNull());
}

}  // namespace SaveOptionsPanelTestFile
} // namespace
} // namespace Nurvo::Test
