// The Pentax reader's sensor rows: every coding, one and several strips, the crop margins,
// the levels from the histograms, data that end early and files the rows cannot serve.
#include "PefTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/TestDevices.h"
#include "fileformat/codecs/BaseCodec.h"

#include <gtest/gtest.h>

using namespace RawKit;
using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;

namespace {
namespace PefReadImageTestFile {

// Passes rows through the reader's own codec and counts its resets.
class CountingCodec : public Codecs::BaseCodec
{
public:
    // The wrapper shares ownership of the inner codec, so the codec the reader made stays alive
    // while the wrapper stands in its place.
    CountingCodec(BaseReadWrite* stream, std::shared_ptr<Codecs::BaseCodec> inner)
        : BaseCodec(stream), inner_(std::move(inner))
    {
    }
    void Reset() override
    {
        // The inner codec does the decoding, so the reset must still reach it; counting alone
        // would leave it unaware that a strip begins.
        ++resets;
        inner_->Reset();
    }
    using BaseCodec::DecodeRow;
    // Overriding this one overload would hide the base's others, hence the using line above.
    int DecodeRow(unsigned short* row, int count) override { return inner_->DecodeRow(row, count); }
    int resets = 0;

private:
    std::shared_ptr<Codecs::BaseCodec> inner_;
};

// The plane's red, green and blue, row by row.
std::vector<uint16_t> rgbOf(const PixelPlane& plane)
{
    const int w = plane.size().width, h = plane.size().height;
    std::vector<uint16_t> out(std::size_t(w) * h * 3);
    // The stride is in bytes: three channels of two bytes make 6 a pixel, so a row of 70 pixels
    // takes 420.
    getData(plane, {0, 0, w, h}, out.data(), unsigned(w * 6),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16));
    return out;
}

// What the reader must deliver: the samples of the active area, each in its colour's channel.
std::vector<uint16_t> expectedOf(const PefFile& f, uint32_t top, uint32_t left, uint32_t width, uint32_t height,
                                 uint32_t rowsRead)
{
    // The loop stops at rowsRead, so later rows keep this 0, as the reader must leave them when
    // data end early.
    std::vector<uint16_t> out(std::size_t(width) * height * 3, 0);
    for (uint32_t j = 0; j < std::min(height, rowsRead); ++j)
        for (uint32_t k = 0; k < width; ++k) {
            // The pattern's phase counts from the sensor's corner, not from the crop's. With top
            // 28 and left 58, both even, the first output sample uses cfa[0]; an odd margin would
            // start on another cell.
            const int code = f.cfa[((top + j) % 2) * 2 + (left + k) % 2];
            // Code 3 folds into channel 1, green, so the output has three channels whatever the
            // pattern's codes.
            const int colour = code == 3 ? 1 : code;
            // The target index steps by the cropped width, the source index by the full sensor
            // width; mixing them would shear the picture.
            out[(std::size_t(j) * width + k) * 3 + std::size_t(colour)] = f.samples[std::size_t(top + j) * f.width + left + k];
        }
    return out;
}

struct Read
{
    PixelPlane plane;
    int resets = 0;
};

// Reads with the counting codec in place. The reader's own SetCodec must run first, since GetCodec
// then hands over the codec to wrap; the qualified call installs the wrapper through the base
// class. An exception from ReadImage passes through to the caller.
Read readImage(OpenedPef& o, ProgressData* progress = nullptr)
{
    o.pef->SetCodec();
    auto counting = std::make_shared<CountingCodec>(o.pef.get(), o.pef->GetCodec());
    o.pef->BaseReadWrite::SetCodec(counting);
    Read r;
    o.pef->ReadImage(r.plane, progress);
    r.resets = counting->resets;
    return r;
}

TEST(PefReadImageTest, SamplesOfEveryCodingAndStripLayout)
{
    struct Case
    {
        unsigned compression;
        // 0 puts all 72 rows into one strip.
        unsigned rowsPerStrip;
        bool littleEndian;
        // With a model the 128 x 72 sensor is cropped to 128 - 58 = 70 columns and 72 - 28 - 12 =
        // 32 rows; without one it is delivered whole.
        std::optional<uint32_t> modelId;
        std::vector<int> cfa;
    };
    const Case cases[] = {
        {65535, 0, true, {}, {0, 1, 1, 2}},       {65535, 0, false, 78370, {1, 0, 2, 1}},
        {65535, 16, true, 78370, {0, 1, 1, 2}},   {65535, 7, false, {}, {2, 1, 1, 0}},
        {32773, 0, false, {}, {0, 1, 1, 2}},      {32773, 10, true, 78370, {1, 2, 0, 1}},
        {1, 0, true, 78370, {0, 1, 1, 2}},        {1, 9, false, {}, {1, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        // The case index is the seed, so cases differ in their samples but repeat exactly from run
        // to run.
        PefFile f = randomPef(128, 72, unsigned(&c - cases));
        f.compression = c.compression;
        f.rowsPerStrip = c.rowsPerStrip;
        f.littleEndian = c.littleEndian;
        f.modelId = c.modelId;
        f.cfa = c.cfa;
        f.black = {64, 64, 64};
        OpenedPef o(writePef(f));
        ASSERT_TRUE(o.read);
        const bool cropped = c.modelId.has_value(); // top 28, left 58, bottom 12
        const uint32_t top = cropped ? 28 : 0, left = cropped ? 58 : 0;
        const uint32_t width = cropped ? 70 : 128, height = cropped ? 32 : 72;
        const Read r = readImage(o);
        ASSERT_EQ(r.plane.size().width, int(width));
        ASSERT_EQ(r.plane.size().height, int(height));
        EXPECT_EQ(r.plane.colorChannelType(), TypeU16);
        EXPECT_TRUE(rgbOf(r.plane) == expectedOf(f, top, left, width, height, height));
        const unsigned perStrip = c.rowsPerStrip ? c.rowsPerStrip : 72;
        // One reset a strip, rounded up, and only for strips down to the last active row. Cropped
        // with 16 rows a strip: (28 + 32 + 15) / 16 = 4, though all 72 rows fill 5 strips.
        // Uncropped with 7: 78 / 7 = 11.
        EXPECT_EQ(r.resets, int((top + height + perStrip - 1) / perStrip));
        EXPECT_EQ(o.pef->blackLevels, (std::vector<uint16_t>{64, 64, 64}));
    }
}

// Black levels where 1/256 of a colour's expected sites lie, and the automatic neutral from the
// histograms' tops, also when the data end part way.
TEST(PefReadImageTest, LevelsFromTheHistograms)
{
    struct Case
    {
        bool makerNoteBlack;
        int cut; // bytes cut from the end of the file
    };
    for (const Case& c : {Case{false, 0}, Case{true, 0}, Case{false, 1500}}) {
        SCOPED_TRACE(c.cut);
        PefFile f = randomPef(64, 48);
        f.compression = 1;
        const uint16_t low[3] = {200, 300, 400}, high[3] = {2000, 4300, 1300};
        for (uint32_t y = 0; y < f.height; ++y)
            for (uint32_t x = 0; x < f.width; ++x) {
                const int colour = f.cfa[(y % 2) * 2 + x % 2];
                // Blocks of 2 x 2 alternate like a chessboard, so half of each colour's sites hold
                // its low level. That is far above 1/256, and the black level must come out as
                // exactly that low value.
                f.samples[y * f.width + x] = ((x / 2 + y / 2) % 2) ? high[colour] : low[colour];
            }
        if (c.makerNoteBlack)
            f.black = {10, 20, 30};
        QByteArray bytes = writePef(f);
        bytes.chop(c.cut);
        OpenedPef o(bytes);
        ASSERT_TRUE(o.read);
        const Read r = readImage(o);
        // A row takes 128 bytes and a partial one does not count: (6144 - 1500) / 128 gives 36 of
        // the 48 rows.
        const uint32_t rowsRead = uint32_t((64 * 48 * 2 - c.cut) / (64 * 2));
        EXPECT_TRUE(rgbOf(r.plane) == expectedOf(f, 0, 0, 64, 48, rowsRead));
        const std::vector<uint16_t> black = c.makerNoteBlack ? std::vector<uint16_t>{10, 20, 30}
                                                             : std::vector<uint16_t>{200, 300, 400};
        EXPECT_EQ(o.pef->blackLevels, black);
        ASSERT_EQ(o.pef->autoNeutral.size(), 3u);
        // Neutral is each colour's range above black relative to green's. With histogram blacks
        // green spans 4000, so red is 1800 / 4000 = 0.45 and blue 900 / 4000 = 0.225; with the
        // maker note's blacks red is 1990 / 4280, about 0.465.
        const double g = high[1] - black[1];
        EXPECT_NEAR(o.pef->autoNeutral[0], (high[0] - black[0]) / g, 1e-3);
        EXPECT_NEAR(o.pef->autoNeutral[1], 1.0, 1e-3);
        EXPECT_NEAR(o.pef->autoNeutral[2], (high[2] - black[2]) / g, 1e-3);
    }
}

// Data that end early keep the rows read, the rest zero, and mark the read incomplete; data
// that hold no row of the image (ending in the top margin, or no strip listed) are a damaged
// file, not a black picture.
TEST(PefReadImageTest, DataThatEndEarly)
{
    struct Case
    {
        const char* name;
        int cut;
        int listedStrips;
        // Counts output rows, after the top margin of 28. Data for 34 sensor rows leave 6; two
        // strips of 16 leave 32 - 28 = 4; 20 sensor rows end inside the margin and leave none.
        uint32_t rowsRead;
    };
    const Case cases[] = {
        {"inside the top margin", 128 * 2 * (72 - 20), -1, 0},
        {"after six output rows", 128 * 2 * (72 - 34), -1, 6},
        {"fewer strips listed than the rows need", 0, 2, 2 * 16 - 28},
        {"no strips listed", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PefFile f = randomPef(128, 72);
        f.compression = 1;
        f.modelId = 78370;
        f.rowsPerStrip = 16;
        f.listedStrips = c.listedStrips;
        QByteArray bytes = writePef(f);
        bytes.chop(c.cut);
        OpenedPef o(bytes);
        ASSERT_TRUE(o.read);
        if (c.rowsRead == 0) {
            try {
                readImage(o);
                ADD_FAILURE() << "read";
            } catch (const FileFormatError& e) {
                EXPECT_EQ(e.Text(), "Damaged file!");
            }
            continue;
        }
        const Read r = readImage(o);
        EXPECT_TRUE(rgbOf(r.plane) == expectedOf(f, 28, 58, 70, 32, c.rowsRead));
        EXPECT_FALSE(o.pef->blackLevels.empty());
        // A shortened picture is returned without an exception, so this flag is what tells the
        // caller that rows are missing.
        EXPECT_FALSE(o.pef->dataComplete);
    }
}

TEST(PefReadImageTest, FilesTheRowsCannotServe)
{
    struct Case
    {
        const char* name;
        std::vector<int> cfa;
        std::optional<uint32_t> modelId;
        uint32_t width;
        bool cancel;
        const char* error;
    };
    const Case cases[] = {
        {"no colour pattern", {}, {}, 64, false, "Damaged file!"},
        {"margins as wide as the sensor", {0, 1, 1, 2}, 77010, 176, false, "Damaged file!"},
        {"cancelled", {0, 1, 1, 2}, {}, 64, true, "Canceled by user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PefFile f = randomPef(c.width, 48);
        f.cfa = c.cfa;
        f.modelId = c.modelId;
        OpenedPef o(writePef(f));
        ASSERT_TRUE(o.read);
        ProgressData progress;
        // Cancelling before the read starts makes the outcome independent of timing.
        if (c.cancel)
            progress.cancel();
        PixelPlane plane;
        EXPECT_EQ(Nurvo::Test::errorOf([&] { readImage(o, &progress); }), c.error);
        // The depth must be back at 0 although the read ended in an exception; otherwise the
        // caller's progress object would stay isolated.
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
}

}  // namespace PefReadImageTestFile
} // namespace
