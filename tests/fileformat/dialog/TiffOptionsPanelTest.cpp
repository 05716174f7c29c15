// The TIFF save-option panel: which compressions the data may use, the JPEG rules it keeps in
// the record (interleaved pixels, strips of a multiple of 16 rows, no alpha to write), and the
// stored choices it shows, driven by clicks on the X server.
#include "PanelTestSupport.h"

#include "fileformat/options/FileSaveOptionsTiff.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace Nurvo::Test {
namespace {
namespace TiffOptionsPanelTestFile {

using namespace DataStorage;
using namespace Document::FileFormat;
using Record = SmartPtr<FileSaveOptionsTiff>;

Record makeRecord(ColorSpace space, ChannelType type, int caps, int width = 64)
{
    return Record(new FileSaveOptionsTiff(nullptr, space, type, {width, 48}, capsOf(caps), {}, true));
}

QRadioButton* radio(const Record& record, const char* name)
{
    return part<QRadioButton>(record->panel, name);
}

// Each case looks at the JPEG button twice, as constructed and after Transparency is off. 8-bit
// data with alpha written starts without JPEG and gains it by the click; 16-bit data never gets
// it, with or without alpha.
TEST(TiffOptionsPanelTest, JpegOnlyForEightBitDataWithoutAlphaToWrite)
{
    struct Case
    {
        const char* name;
        ChannelType type;
        bool alphaInDocument;
        // The stored choice alone does not bar JPEG: the first case stores true, but its document
        // has no alpha to write.
        bool alphaStored;
        bool jpegAtStart;
        bool jpegWithoutAlpha; // after Transparency is unchecked (when it can be)
    };
    const Case cases[] = {
        {"8-bit, no alpha", TypeU8, false, true, true, true},
        {"8-bit, alpha written", TypeU8, true, true, false, true},
        {"8-bit, alpha dropped", TypeU8, true, false, true, true},
        {"16-bit, alpha written", TypeU16, true, true, false, false},
        {"16-bit, no alpha", TypeU16, false, true, false, false},
        {"float, alpha written", TypeF32, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelApp app;
        app.store("Tiff", "UsedAlpha", c.alphaStored);
        const int caps = c.alphaInDocument ? (CapSave | CapAlpha) : CapSave;
        Record record = makeRecord(ColorSpaceRGB, c.type, caps);
        ASSERT_TRUE(showPanel(record->panel));
        EXPECT_EQ(radio(record, "radioButtonJPEG")->isEnabled(), c.jpegAtStart);
        EXPECT_EQ((record->compressionMask & 0x10) != 0, c.jpegAtStart);
        auto* alpha = part<QCheckBox>(record->panel, "chAlpha");
        // A click toggles, so clicking an unchecked box would turn alpha on instead of off.
        if (alpha->isChecked())
            click(alpha);
        EXPECT_EQ(radio(record, "radioButtonJPEG")->isEnabled(), c.jpegWithoutAlpha);
        // Bit 0x10 stands for JPEG and the other four bits stay set: 0x0F without it, 0x1F with
        // it.
        EXPECT_EQ(record->compressionMask, c.jpegWithoutAlpha ? 0x1F : 0x0F);
    }
}

// Follows one record through a chain of clicks, each step starting from the state the last one
// left: JPEG forces its rules on the layout, then Transparency makes JPEG impossible and lifts
// them again.
TEST(TiffOptionsPanelTest, ChoosingJpegAndThenTransparency)
{
    PanelApp app;
    app.store("Tiff", "UsedAlpha", false);
    // Per-channel storage is the opposite of what JPEG needs, so the change to 1 after the click
    // can be seen.
    app.store("Tiff", "Planar", 2);
    Record record = makeRecord(ColorSpaceRGB, TypeU8, CapSave | CapAlpha);
    QWidget* panel = record->panel;
    ASSERT_TRUE(showPanel(panel));
    auto* contig = radio(record, "radioButtonContig");
    auto* planar = radio(record, "radioButtonPlanar");
    auto* quality = part<QGroupBox>(panel, "groupBox_5");
    ASSERT_TRUE(planar->isChecked());
    // 20 is not a multiple of 16, so the JPEG click has to bring it down to 16.
    ASSERT_EQ(record->rowsPerStrip, 20);
    EXPECT_FALSE(quality->isEnabled());

    click(radio(record, "radioButtonJPEG"));
    EXPECT_EQ(record->compression, 7);
    EXPECT_EQ(record->planar, 1);
    EXPECT_TRUE(contig->isChecked());
    EXPECT_FALSE(planar->isEnabled());
    EXPECT_EQ(record->rowsPerStrip, 16);
    EXPECT_EQ(record->minRowsPerStrip, 16);
    EXPECT_TRUE(quality->isEnabled());
    keepPicture(panel, QStringLiteral("SaveOptionsTiff-jpeg"));

    // Set up after the JPEG click, so that it counts only what the Transparency click emits. The
    // string form of the signal is needed because panel is a plain QWidget pointer, whose class
    // has no Attention.
    QSignalSpy attention(panel, SIGNAL(Attention(int)));
    click(part<QCheckBox>(panel, "chAlpha"));
    // JPEG cannot stay chosen once alpha is written, so the choice moves to Deflate, and the
    // limits on layout and strips go with it.
    EXPECT_TRUE(radio(record, "radioButtonDeflate")->isChecked());
    EXPECT_EQ(record->compression, 8);
    EXPECT_FALSE(radio(record, "radioButtonJPEG")->isEnabled());
    EXPECT_FALSE(radio(record, "radioButtonJPEG")->isChecked());
    EXPECT_TRUE(planar->isEnabled());
    EXPECT_FALSE(quality->isEnabled());
    EXPECT_EQ(record->minRowsPerStrip, 1);
    EXPECT_EQ(record->compressionMask, 0x0F);
    // Must stop the test on failure, since at(0) below needs an entry.
    ASSERT_EQ(attention.count(), 1);
    EXPECT_EQ(attention.at(0).at(0).toInt(), record->lost);
    // Alpha is now written, so it no longer counts among the lost features.
    EXPECT_EQ(record->lost & LostAlpha, 0);

    // Interleaved stays until the user picks "Per channel".
    EXPECT_EQ(record->planar, 1);
    click(planar);
    EXPECT_EQ(record->planar, 2);
    // With JPEG (7) and Deflate (8) above, these clicks complete the five compression codes.
    click(radio(record, "radioButtonLZW"));
    EXPECT_EQ(record->compression, 5);
    click(radio(record, "radioButtonPB"));
    EXPECT_EQ(record->compression, 32773);
    click(radio(record, "radioButtonNone"));
    EXPECT_EQ(record->compression, 1);
}

// The panel is not shown or clicked here, so the state checked comes from construction alone. A
// stored JPEG that the data rules out falls back to None, unlike the move to Deflate when
// Transparency is clicked.
TEST(TiffOptionsPanelTest, StoredChoicesAtConstruction)
{
    struct Case
    {
        const char* name;
        ChannelType type;
        int caps;
        int storedCompression;
        int storedPlanar;
        const char* checked;
        int compression;
        // What the record ends up with, not what was stored: the third case stores 2 and expects
        // 1, because JPEG needs interleaved pixels.
        int planar;
        bool perChannelChecked;
        bool qualityEnabled;
        int rowsPerStrip;
    };
    const int plain = CapSave;
    const int alpha = CapSave | CapAlpha;
    const Case cases[] = {
        {"JPEG on 16-bit data", TypeU16, plain, 7, 2, "radioButtonNone", 1, 2, true, false, 20},
        {"JPEG with alpha written", TypeU8, alpha, 7, 1, "radioButtonNone", 1, 1, false, false, 20},
        {"JPEG on 8-bit data", TypeU8, plain, 7, 2, "radioButtonJPEG", 7, 1, false, true, 16},
        {"LZW, per channel", TypeU8, plain, 5, 2, "radioButtonLZW", 5, 2, true, false, 20},
        {"Deflate", TypeU16, alpha, 8, 1, "radioButtonDeflate", 8, 1, false, false, 20},
        {"PackBits", TypeF32, plain, 32773, 1, "radioButtonPB", 32773, 1, false, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelApp app;
        // The same for each case, so only CapAlpha decides whether there is alpha to write.
        app.store("Tiff", "UsedAlpha", true);
        app.store("Tiff", "Compression", c.storedCompression);
        app.store("Tiff", "Planar", c.storedPlanar);
        Record record = makeRecord(ColorSpaceRGB, c.type, c.caps);
        EXPECT_TRUE(radio(record, c.checked)->isChecked());
        EXPECT_EQ(record->compression, c.compression);
        EXPECT_EQ(record->planar, c.planar);
        EXPECT_EQ(radio(record, "radioButtonPlanar")->isChecked(), c.perChannelChecked);
        EXPECT_EQ(radio(record, "radioButtonPlanar")->isEnabled(), c.compression != 7);
        EXPECT_EQ(part<QGroupBox>(record->panel, "groupBox_5")->isEnabled(), c.qualityEnabled);
        EXPECT_EQ(record->rowsPerStrip, c.rowsPerStrip);
    }
}

// The two values are the letters II and MM in ASCII, as the button names have them.
TEST(TiffOptionsPanelTest, ByteOrder)
{
    for (const int stored : {0x4949, 0x4D4D}) {
        // The trace prints decimal numbers: 18761 for 0x4949 and 19789 for 0x4D4D.
        SCOPED_TRACE(stored);
        PanelApp app;
        app.store("Tiff", "Format", stored);
        Record record = makeRecord(ColorSpaceRGB, TypeU8, CapSave);
        ASSERT_TRUE(showPanel(record->panel));
        auto* intel = radio(record, "radioButtonII");
        auto* motorola = radio(record, "radioButtonMM");
        EXPECT_EQ(motorola->isChecked(), stored == 0x4D4D);
        EXPECT_EQ(intel->isChecked(), stored == 0x4949);
        EXPECT_EQ(motorola->text(), QStringLiteral("Motorola (MSB)"));
        EXPECT_EQ(intel->text(), QStringLiteral("Intel (LSB)"));

        // When 0x4D4D was stored this button is already checked, and the click must leave it so.
        // The Intel click after it changes the order in both rounds.
        click(motorola);
        EXPECT_EQ(record->byteOrder, 0x4D4D);
        click(intel);
        EXPECT_EQ(record->byteOrder, 0x4949);
    }
}

TEST(TiffOptionsPanelTest, QualityAndDescription)
{
    struct Case
    {
        ColorSpace space;
        ChannelType type;
        int caps;
        QVariant storedQuality; // none: the record's own default
        int quality;
        const char* text;
    };
    const Case cases[] = {
        {ColorSpaceGray, TypeU8, CapSave | CapAlpha, {}, 100, "Gray 8 (Alpha)"},
        {ColorSpaceRGB, TypeU16, CapSave, 60, 60, "RGB 16"},
        {ColorSpaceCMYK, TypeU8, CapSave, {}, 100, "CMYK 8"},
        {ColorSpaceLab, TypeF32, CapSave | CapAlpha, 5, 5, "CIE Lab 32 (Alpha)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PanelApp app;
        // An empty QVariant is not valid, so nothing is stored and the record's default of 100
        // must show.
        if (c.storedQuality.isValid())
            app.store("Tiff", "Quality", c.storedQuality);
        Record record = makeRecord(c.space, c.type, c.caps);
        QWidget* panel = record->panel;
        EXPECT_EQ(part<QSpinBox>(panel, "spinBoxQ")->value(), c.quality);
        EXPECT_EQ(part<QSlider>(panel, "SliderQ")->value(), c.quality);
        EXPECT_EQ(record->quality, unsigned(c.quality));
        EXPECT_EQ(part<QLabel>(panel, "LabelCS")->text(), QLatin1String(c.text));
        // The division and the layers stay as the record set them: never shown.
        ASSERT_TRUE(showPanel(panel));
        // isVisible is false for the children of a hidden window, so these checks mean something
        // only after showPanel.
        EXPECT_FALSE(part<QGroupBox>(panel, "groupBox_7")->isVisible());
        EXPECT_FALSE(part<QCheckBox>(panel, "chLayers")->isVisible());
    }
}

// Strips are offered under JPEG only if at least one multiple of 16 rows fits below the limit: 18
// rows leave room for 16, 13 rows for none. JPEG itself stays chosen in both cases.
TEST(TiffOptionsPanelTest, StripsUnderJpeg)
{
    struct Case
    {
        const char* name;
        int width;
        int maxRows;
        bool stripsOffered;
    };
    // 33554432 bytes a strip, four 8-bit samples a pixel (alpha counts even when absent).
    const Case cases[] = {
        {"narrow", 64, 320, true},
        {"18 rows fit", 460000, 18, true},
        {"13 rows fit", 600000, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelApp app;
        app.store("Tiff", "Compression", 7);
        Record record = makeRecord(ColorSpaceRGB, TypeU8, CapSave, c.width);
        ASSERT_EQ(record->maxRowsPerStrip, c.maxRows);
        EXPECT_EQ(record->compression, 7);
        EXPECT_EQ(radio(record, "radioButtonS")->isEnabled(), c.stripsOffered);
        // With a limit of 13 no row count could pass the three checks below. With 18 only 16 does.
        if (c.stripsOffered) {
            EXPECT_EQ(record->rowsPerStrip % 16, 0);
            EXPECT_GE(record->rowsPerStrip, 16);
            EXPECT_LE(record->rowsPerStrip, record->maxRowsPerStrip);
        }
    }
}

}  // namespace TiffOptionsPanelTestFile
} // namespace
} // namespace Nurvo::Test
