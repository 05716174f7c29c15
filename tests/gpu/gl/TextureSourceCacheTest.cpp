// The texture source cache: texture formats, direct reads and colour-converted, cached tiles,
// checked against a per-pixel reference built on the transform's 16-bit evaluator.
#include "common/MessageCapture.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/cmm/cManagerCMM_XForm.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/gl/TextureSourceCache.h"
#include "gpu/gl/TextureXForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::DataStorage;
using Nurvo::Test::MessageCapture;
using Entry = cTextureGrid::sCacheEntry;

namespace {

SmartPtr<CMM::cProfile> Profile(const char* name)
{
    // Takes a starred name such as *sRGB or the path of an ICC file. The result can be null when
    // the file is not installed, which the first test asserts against.
    return ManagerCMM_Profile()->Get(QString::fromLatin1(name));
}

// A monitor profile other than any source's.
SmartPtr<CMM::cProfile> Monitor()
{
    // It has to differ from *sRGB: with equal profiles the entry reads directly (mode 0), and the
    // conversion tests would have nothing to convert.
    return Profile("/usr/share/color/icc/colord/AdobeRGB1998.icc");
}

// Samples of one pixel as doubles in the level's id order; the generator writes them typed.
struct Level
{
    PixelFormat format;
    SizeT<int> size;
    // Rows follow each other without padding, so pixel i starts at i x pixelSize.
    std::vector<unsigned char> bytes;
};

// Fills the level sample by sample, alpha included. The generator's sequence is fixed by its seed,
// so a failing pixel fails again on the next run.
Level MakeLevel(const ChannelSet& set, ChannelType type, SizeT<int> size, unsigned seed)
{
    Level l{PixelFormat(set, type), size, {}};
    l.bytes.resize(size_t(size.width) * size.height * l.format.pixelSize);
    std::mt19937 rng(seed);
    // Counts samples and not pixels: the byte count divided by the size of one sample.
    for (size_t i = 0; i < l.bytes.size() / size_t(elementSize(type)); ++i) {
        unsigned char* at = l.bytes.data() + i * size_t(elementSize(type));
        switch (type) {
        case TypeU8: *at = static_cast<unsigned char>(rng()); break;
        case TypeU16: {
            const std::uint16_t v = static_cast<std::uint16_t>(rng());
            std::memcpy(at, &v, 2);
            break;
        }
        // Other types are written as 4-byte floats, which fits TypeF32. The remainder runs from 0
        // to 1399, so the values run from -0.2 to 1.199.
        default: {
            // Out-of-range floats too: widening clamps them (Lab's colour words excepted).
            const float v = float(int(rng() % 1400) - 200) / 1000.0f;
            std::memcpy(at, &v, 4);
            break;
        }
        }
    }
    return l;
}

// Returns the stored number unscaled: 0 to 255, 0 to 65535 or the float itself. Widen therefore
// needs the sample's type as well. The copies through memcpy avoid reading a typed value at an
// unaligned address.
double SampleAt(const Level& l, int pixel, int position)
{
    const unsigned char* at = l.bytes.data() + size_t(pixel) * l.format.pixelSize + l.format.offsetAt(position);
    switch (l.format.typeAt(position)) {
    case TypeU8: return *at;
    case TypeU16: {
        std::uint16_t v;
        std::memcpy(&v, at, 2);
        return v;
    }
    default: {
        float v;
        std::memcpy(&v, at, 4);
        return v;
    }
    }
}

// The widening of a sample to the evaluator's 16-bit word.
std::uint16_t Widen(double v, ChannelType type, bool labColour)
{
    // Lab colours scale to 65280 at full range and other samples to 65535: an 8-bit 255 becomes
    // 255 x 256 = 65280 or 255 x 257 = 65535. Alpha takes the second way, even beside Lab.
    switch (type) {
    case TypeU8: return std::uint16_t(labColour ? v * 256 : v * 257);
    case TypeU16: return labColour ? std::uint16_t(std::lround(v * 65280.0 / 65535.0)) : std::uint16_t(v);
    default: {
        // Negative values become 0 and large ones stop at 65535. For Lab a float slightly above 1
        // passes beyond 65280: 1.002 gives 65411.
        const double x = float(v) * (labColour ? 65280.0f : 65535.0f);
        const double r = x < 0 ? 0 : std::floor(x + 0.5);
        return std::uint16_t(std::min(r, 65535.0));
    }
    }
}

unsigned char Narrow(std::uint16_t w)
{
    // Undoes the widening by 257 exactly, since v x 257 + 127 divides back to v. Between two such
    // words the result steps up at a remainder of 130: 32768 gives 127 and 32769 gives 128.
    return static_cast<unsigned char>((unsigned(w) + 127) / 257);
}

// B, G, R(, A) of one pixel through the transform, sample by sample as the texture processors do.
std::vector<unsigned char> Reference(const CMM::cXForm& xform, const Level& l, int pixel, const ChannelSet& hidden,
                                     bool lab)
{
    // Words that no channel fills stay 0 for the evaluator.
    std::uint16_t in[CMM::cXForm::kVectorSize] = {}, out[CMM::cXForm::kVectorSize] = {};
    int colour = 0;
    std::uint16_t alpha = 0xFFFF;
    bool hasAlpha = false;
    // Alpha is taken out of the sequence, so the colour words stay adjacent wherever alpha is
    // stored. It goes round the transform and is just widened and narrowed.
    for (int p = 0; p < l.format.count; ++p) {
        const Channel c = l.format.channelAt(p);
        const ChannelType t = l.format.typeAt(p);
        if (c == Alpha) {
            alpha = Widen(SampleAt(l, pixel, p), t, false);
            hasAlpha = true;
            continue;
        }
        double v = SampleAt(l, pixel, p);
        // The Lab values are chosen to widen to the middle. For a and b, 128 x 256, 32896 x 256 /
        // 257 and 32768 / 65280 x 65280 all give 32768. L becomes 32768 from 8 bits and 32640 from
        // 16 bits or float.
        if (hidden.contains(c)) {
            // Hidden channels: zero, or L = 50 with a = b = 0 for Lab.
            v = !lab ? 0 : t == TypeU8 ? 128 : t == TypeU16 ? (c == L ? 32767 : 32896)
                                                              : (c == L ? 0.5 : 32768.0 / 65280.0);
        }
        in[colour++] = Widen(v, t, lab);
    }
    // A single colour sample is repeated, so that three equal words enter the transform.
    if (colour == 1)
        in[1] = in[2] = in[0];
    xform.Eval(in, out);
    // The transform answers in the order R, G, B and the texture stores B, G, R. Without alpha the
    // result has three bytes, and callers compare just that many.
    std::vector<unsigned char> px{Narrow(out[2]), Narrow(out[1]), Narrow(out[0])};
    if (hasAlpha)
        px.push_back(Narrow(alpha));
    return px;
}

// Keeps the source samples beside the pyramid, so the expected values come from the samples and
// not from what the pyramid returns.
struct PyramidFixture
{
    std::unique_ptr<DataPyramid> pyramid;
    Level level;
};

PyramidFixture MakePyramid(const ChannelSet& set, ChannelType type, SizeT<int> size, const SmartPtr<CMM::cProfile>& profile,
                           unsigned seed = 7)
{
    // Both parts are built from the same set and type, so the level's layout is the one setData is
    // told to read.
    PyramidFixture f{std::make_unique<DataPyramid>(PixelFormat(set, type), size, profile), MakeLevel(set, type, size, seed)};
    setData(*f.pyramid, RectT<int>(size), f.level.bytes.data(), unsigned(size.width * f.level.format.pixelSize),
            f.level.format);
    f.pyramid->NotifyChanges();
    return f;
}

std::vector<unsigned char> Read(Entry& e, const RectT<int>& rect, int bpp)
{
    // The 0xA5 filling makes bytes that GetData leaves alone recognisable.
    std::vector<unsigned char> out(size_t(rect.width()) * rect.height() * bpp, 0xA5);
    // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(e.GetData(0, rect, out.data(), unsigned(rect.width() * bpp)));
    return out;
}

TEST(TextureSourceCacheTest, ConvertedLevelsEqualTheEvaluatorReference)
{
    const SmartPtr<CMM::cProfile> monitor = Monitor();
    ASSERT_TRUE(monitor) << "colord-data provides the monitor profile";
    struct Space
    {
        const char* name;
        ChannelSet colours;
        const char* profile;
        bool lab;
    };
    const Space spaces[] = {{"RGB", {Red, Green, Blue}, "*sRGB", false},
                            {"Lab", {L, A, B}, "*Lab", true},
                            {"CMYK", {Cyan, Magenta, Yellow, Black}, "*CMYK", false}};
    // 131 = 2 x 64 + 3 and 70 = 64 + 6, so the 64 x 64 conversion tiles are cut short at both far
    // edges.
    const SizeT<int> size(131, 70);
    for (const Space& s : spaces)
        for (ChannelType type : {TypeU8, TypeU16, TypeF32})
            for (bool alpha : {false, true}) {
                SCOPED_TRACE(testing::Message() << s.name << " type " << type << (alpha ? " with alpha" : ""));
                ChannelSet set = s.colours;
                if (alpha)
                    set.addChannel(Alpha);
                const PyramidFixture f = MakePyramid(set, type, size, Profile(s.profile));
                // The view is given without Alpha. The entry still finds it in the pyramid, which
                // decides between TexBGRA8 and TexBGRX8.
                Entry entry(f.pyramid.get(), s.colours, monitor);
                ASSERT_EQ(entry.TextureFormat(), alpha ? TexBGRA8 : TexBGRX8);
                ASSERT_EQ(entry.Mode(), 1);
                const unsigned out = alpha ? kTextureWordBGRA : kTextureWordBGR;
                // The reference transform is requested with the entry's own input word and the
                // matching output word. Another packing would compare two different conversions.
                const SmartPtr<CMM::cXForm> xform =
                    ManagerCMM_XForm()->Get(Profile(s.profile), entry.InputWord(), monitor, out, {},
                                            CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1),
                                            QFlags<CMM::eXForm_Flags>(QFlag(-1)));
                ASSERT_TRUE(xform);
                // Starting at (3, 2) makes the read begin inside a tile and span several of them.
                const RectT<int> rect(3, 2, 131, 70);
                const std::vector<unsigned char> got = Read(entry, rect, 4);
                // At most five differing pixels are reported for each combination.
                int mismatches = 0;
                for (int y = rect.y0; y < rect.y1 && mismatches < 5; ++y)
                    for (int x = rect.x0; x < rect.x1 && mismatches < 5; ++x) {
                        const std::vector<unsigned char> want = Reference(*xform, f.level, y * size.width + x, {}, s.lab);
                        // The buffer starts at the rectangle's corner and is 128 pixels wide,
                        // while the level is 131 wide. Pixel (3, 3) is at byte 512 of the buffer
                        // but is pixel 3 x 131 + 3 = 396 of the level.
                        const unsigned char* p = got.data() + ((y - rect.y0) * size_t(rect.width()) + (x - rect.x0)) * 4;
                        const std::vector<unsigned char> have(p, p + want.size());
                        if (have != want) {
                            ++mismatches;
                            ADD_FAILURE() << "pixel " << x << "," << y;
                        }
                        if (!alpha && p[3] != 0xA5)
                            ADD_FAILURE() << "the fourth byte of a 6 texture is left alone";
                    }
            }
}

TEST(TextureSourceCacheTest, HiddenChannelsEnterTheConversionNeutral)
{
    const SmartPtr<CMM::cProfile> monitor = Monitor();
    struct Case
    {
        const char* name;
        ChannelSet all, shown;
        const char* profile;
        bool lab;
    };
    const Case cases[] = {{"Red and Green of RGB", {Red, Green, Blue}, {Red, Green}, "*sRGB", false},
                          {"a and b of Lab", {L, A, B}, {A, B}, "*Lab", true}};
    for (const Case& c : cases)
        for (ChannelType type : {TypeU8, TypeU16}) {
            SCOPED_TRACE(testing::Message() << c.name << " type " << type);
            const PyramidFixture f = MakePyramid(c.all, type, {70, 40}, Profile(c.profile));
            // Hiding a channel does not turn the view into a direct one: the profiles still
            // differ, so the mode stays 1.
            Entry entry(f.pyramid.get(), c.shown, monitor);
            ASSERT_EQ(entry.Mode(), 1);
            const SmartPtr<CMM::cXForm> xform = ManagerCMM_XForm()->Get(
                Profile(c.profile), entry.InputWord(), monitor, kTextureWordBGR, {}, CMM::icRenderingIntent(-1),
                CMM::icRenderingIntent(-1), QFlags<CMM::eXForm_Flags>(QFlag(-1)));
            // What is left is Blue in the first case and L in the second; Reference replaces those
            // samples with the neutral value.
            ChannelSet hidden = c.all;
            hidden -= c.shown;
            const std::vector<unsigned char> got = Read(entry, RectT<int>(0, 0, 70, 40), 4);
            // 37 has no common factor with the width of 70, so the 76 checked pixels move through
            // the columns instead of staying in a few.
            for (int i = 0; i < 70 * 40; i += 37) {
                const std::vector<unsigned char> want = Reference(*xform, f.level, i, hidden, c.lab);
                EXPECT_EQ(std::vector<unsigned char>(got.begin() + 4 * i, got.begin() + 4 * i + 3), want) << "pixel " << i;
            }
        }
}

TEST(TextureSourceCacheTest, DirectViews)
{
    const SmartPtr<CMM::cProfile> srgb = Profile("*sRGB");
    struct Case
    {
        const char* name;
        ChannelSet all;
        ChannelType type;
        ChannelSet shown;
        // Null means that there is no profile to convert to.
        SmartPtr<CMM::cProfile> monitor;
        eTexFormat format;
        int bpp;
        // The texture bytes of one pixel from its samples in id order.
        std::function<std::vector<unsigned char>(const std::vector<double>&)> expect;
    };
    // Cuts off the fraction, and its argument must already lie between 0 and 255, because
    // converting a double outside the target's range is undefined.
    auto u8 = [](double v) { return static_cast<unsigned char>(v); };
    const Case cases[] = {
        {"RGB on the same profile", {Red, Green, Blue}, TypeU8, {Red, Green, Blue}, srgb, TexBGRX8, 4,
         [&](const std::vector<double>& s) { return std::vector<unsigned char>{u8(s[2]), u8(s[1]), u8(s[0])}; }},
        {"RGB without a monitor profile", {Red, Green, Blue, Alpha}, TypeU8, {Red, Green, Blue}, nullptr, TexBGRA8, 4,
         [&](const std::vector<double>& s) { return std::vector<unsigned char>{u8(s[2]), u8(s[1]), u8(s[0]), u8(s[3])}; }},
        {"Red and Green only: blue 0", {Red, Green, Blue}, TypeU8, {Red, Green}, srgb, TexBGRX8, 4,
         [&](const std::vector<double>& s) { return std::vector<unsigned char>{0, u8(s[1]), u8(s[0])}; }},
        {"Cyan only, 8-bit", {Cyan, Magenta, Yellow, Black}, TypeU8, {Cyan}, srgb, TexLuminance8, 1,
         [&](const std::vector<double>& s) { return std::vector<unsigned char>{u8(255 - s[0])}; }},
        {"Cyan only, 16-bit", {Cyan, Magenta, Yellow, Black}, TypeU16, {Cyan}, srgb, TexLuminance8, 1,
         [&](const std::vector<double>& s) {
             // Ink is shown as brightness, so the sample is inverted before it is narrowed: 0
             // gives 65662 / 257 = 255, and 65535 gives 127 / 257 = 0.
             return std::vector<unsigned char>{u8((65535 - unsigned(s[0]) + 127) / 257)};
         }},
        {"Cyan only, float, with alpha", {Cyan, Magenta, Yellow, Black, Alpha}, TypeF32, {Cyan}, srgb, TexLumAlpha8, 2,
         [&](const std::vector<double>& s) {
             // The samples go past 0 and 1, so the result is clamped before the cast: -0.2 gives
             // 306 and becomes 255, 1.199 gives about -51 and becomes 0.
             const double c = std::round((1.0 - s[0]) * 255.0);
             // Alpha is clamped before scaling and is not inverted.
             const double a = std::round(std::clamp(float(s[4]), 0.0f, 1.0f) * 255);
             return std::vector<unsigned char>{u8(std::clamp(c, 0.0, 255.0)), u8(a)};
         }},
        {"CMYK without colour management: no stale bytes", {Cyan, Magenta, Yellow, Black}, TypeU8,
         {Cyan, Magenta, Yellow, Black}, nullptr, TexBGRX8, 4,
         [&](const std::vector<double>&) { return std::vector<unsigned char>{0, 0, 0}; }},
        {"Gray", {Gray}, TypeU8, {Gray}, srgb, TexLuminance8, 1,
         [&](const std::vector<double>& s) { return std::vector<unsigned char>{u8(s[0])}; }},
        {"Mask alone", {Mask}, TypeU8, {}, srgb, TexAlpha8, 1,
         [&](const std::vector<double>& s) { return std::vector<unsigned char>{u8(s[0])}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile has to fit the colour channels of the set. A mask has none and takes *sRGB.
        const PyramidFixture f = MakePyramid(c.all, c.type, {67, 65}, c.all.contains(Gray) ? Profile("*Gray22")
                                                                      : c.all.contains(Cyan) ? Profile("*CMYK")
                                                                                              : srgb);
        Entry entry(f.pyramid.get(), c.shown, c.monitor);
        ASSERT_EQ(entry.TextureFormat(), c.format);
        // Mode 0 reads straight from the pyramid. It holds for equal profiles, for a missing
        // monitor profile and for the views of one channel.
        EXPECT_EQ(entry.Mode(), 0);
        // Single-channel views skip colour management altogether.
        EXPECT_EQ(entry.InputWord() == 0, c.bpp < 4);
        const std::vector<unsigned char> got = Read(entry, RectT<int>(0, 0, 67, 65), c.bpp);
        for (int i = 0; i < 67 * 65; i += 13) {
            // The samples are collected in id order, so s[2] is blue in an RGB set and s[3] is
            // alpha in an RGBA set.
            std::vector<double> samples;
            for (int p = 0; p < f.level.format.count; ++p)
                samples.push_back(SampleAt(f.level, i, p));
            const std::vector<unsigned char> want = c.expect(samples);
            // The expected pixel decides how many bytes are compared. For TexBGRX8 that is three,
            // and the fourth is not looked at.
            EXPECT_EQ(std::vector<unsigned char>(got.begin() + c.bpp * i, got.begin() + c.bpp * i + int(want.size())), want)
                << "pixel " << i;
        }
    }
}

TEST(TextureSourceCacheTest, SpecialChannelsAndUnsupportedSets)
{
    const SmartPtr<CMM::cProfile> srgb = Profile("*sRGB");
    struct Case
    {
        const char* name;
        ChannelSet all;
        eTexFormat format;
        bool message;
    };
    // The view below holds colour channels only, so a format with alpha or mask has to come from
    // the pyramid's own set.
    const Case cases[] = {
        {"Alpha beside Mask keeps Alpha", {Red, Green, Blue, Alpha, Mask}, TexBGRA8, false},
        {"Mask beside colour without Alpha", {Red, Green, Blue, Mask}, TexBGRX8, false},
        {"Mask and Selection keep Mask", {Mask, Selection}, TexAlpha8, false},
        {"colour channels of no space", {Red, Cyan}, TexNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PyramidFixture f = MakePyramid(c.all, TypeU8, {40, 30}, srgb);
        // Has to exist before the entry, so that a message raised while the entry is being set up
        // is captured too.
        MessageCapture messages;
        Entry entry(f.pyramid.get(), c.all.filter(FilterColor), Monitor());
        EXPECT_EQ(entry.TextureFormat(), c.format);
        EXPECT_EQ(messages.Messages(), c.message ? QStringList{"Unsupported channel set format\n"} : QStringList{});
        // Four bytes per pixel and a stride of 40 x 4 = 160 are enough for the widest format;
        // single-byte formats fill just the start of a row.
        std::vector<unsigned char> buffer(40 * 30 * 4);
        // Without a texture format GetData reports failure, so a caller can tell that the buffer
        // holds no image.
        EXPECT_EQ(entry.GetData(0, RectT<int>(0, 0, 40, 30), buffer.data(), 160), c.format != TexNone);
    }
}

TEST(TextureSourceCacheTest, TilesConvertOnceAndAgainOnlyWhereChanged)
{
    // 200 x 150 pixels take 4 x 3 tiles of 64 x 64, with partial ones at the right and bottom.
    const SizeT<int> size(200, 150);
    PyramidFixture f = MakePyramid({Red, Green, Blue, Alpha}, TypeU8, size, Profile("*sRGB"));
    Entry entry(f.pyramid.get(), {Red, Green, Blue}, Monitor());
    ASSERT_EQ(entry.Mode(), 1);
    const RectT<int> all(size);
    Read(entry, all, 4);
    // Counts the pixels that hold data: the partial edge tiles add their own size, not 64 x 64.
    EXPECT_EQ(entry.ConvertedPixels(), std::uint64_t(200 * 150));
    Read(entry, all, 4);
    EXPECT_EQ(entry.ConvertedPixels(), std::uint64_t(200 * 150)) << "a converted tile is kept";

    // A change of a few pixels dirties their 64 x 64 tile only; the same stamp twice marks once.
    QObject::connect(f.pyramid.get(), &DataPyramid::Updated, [&](int) {
        // The number the signal passes is ignored and a fixed stamp used, so the second call
        // repeats a stamp the entry has already seen.
        entry.SourcePartialDirty(5);
        entry.SourcePartialDirty(5);
    });
    const unsigned char pixel[4] = {1, 2, 3, 255};
    // Columns 70 to 74 and rows 10 to 11 lie within the tile from (64, 0) to (128, 64). One tile
    // is converted again, adding 4096 to the 30000 pixels.
    fill(*f.pyramid, RectT<int>(70, 10, 75, 12), pixel, PixelFormat::qrgbaFormat());
    f.pyramid->NotifyChanges();
    EXPECT_EQ(entry.Stamp(), 5);
    const std::vector<unsigned char> got = Read(entry, all, 4);
    EXPECT_EQ(entry.ConvertedPixels(), std::uint64_t(200 * 150 + 64 * 64));
    // The changed pixels are shown converted like their neighbours of the same colour.
    const std::vector<unsigned char> again = Read(entry, RectT<int>(70, 10, 71, 11), 4);
    // Pixel (70, 10) starts at byte (10 x 200 + 70) x 4 = 8280 of the full read. A read of that
    // pixel alone must give the same four bytes.
    EXPECT_EQ(std::vector<unsigned char>(got.begin() + (10 * 200 + 70) * 4, got.begin() + (10 * 200 + 71) * 4), again);

    // Uniform tiles convert one pixel each and stay uniform.
    const unsigned char grey[4] = {90, 90, 90, 255};
    // The level stays empty here because no reference is computed from samples.
    PyramidFixture u{std::make_unique<DataPyramid>(PixelFormat::qrgbaFormat(), size, Profile("*sRGB")), {}};
    fill(*u.pyramid, all, grey, PixelFormat::qrgbaFormat());
    Entry uniform(u.pyramid.get(), {Red, Green, Blue}, Monitor());
    const std::vector<unsigned char> flat = Read(uniform, all, 4);
    EXPECT_EQ(uniform.ConvertedPixels(), std::uint64_t(4 * 3)) << "one pixel per 64 x 64 tile";
    // Comparing with the first pixel shows that the tiles agree with each other too, not merely
    // within themselves.
    for (size_t i = 0; i < flat.size(); i += 4)
        ASSERT_EQ(std::vector<unsigned char>(flat.begin() + i, flat.begin() + i + 4),
                  std::vector<unsigned char>(flat.begin(), flat.begin() + 4));
}

TEST(TextureSourceCacheTest, PalettedImagesConvertOnlyThePalette)
{
    auto palette = DataPyramid::PalettePtr(new DataPalette());
    // Entry i is opaque and has its own colour: entry 15 is 0xFFE1C3A5. The channels do not carry
    // into each other, as the largest product is 15 x 15 = 225.
    for (int i = 0; i < 16; ++i)
        palette->setColor(std::uint8_t(i), 0xFF000000u | unsigned(i * 0x0F0D0B));
    palette->setCount(16);
    DataPyramid pyramid(palette, SizeT<int>(100, 80), Profile("*sRGB"));
    std::vector<unsigned char> indices(100 * 80);
    // A row has 100 pixels and 100 % 16 = 4, so the pattern shifts by four entries from row to row
    // and a wrong stride would show.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<unsigned char>(i % 16);
    setData(pyramid, RectT<int>(0, 0, 100, 80), indices.data(), 100, PixelFormat(ChannelSet{Indexed}, TypeU8));
    const SmartPtr<CMM::cProfile> monitor = Monitor();
    Entry entry(&pyramid, {Indexed}, monitor);
    ASSERT_EQ(entry.TextureFormat(), TexBGRA8);
    // Mode 2 converts the palette's entries and looks the pixels up in the result.
    ASSERT_EQ(entry.Mode(), 2);
    const std::vector<unsigned char> got = Read(entry, RectT<int>(0, 0, 100, 80), 4);
    // 16 colours are converted for 8000 pixels.
    EXPECT_EQ(entry.ConvertedPixels(), 16u);
    const SmartPtr<CMM::cXForm> xform = ManagerCMM_XForm()->Get(
        Profile("*sRGB"), kTextureWordBGRA, monitor, kTextureWordBGRA, {}, CMM::icRenderingIntent(-1),
        CMM::icRenderingIntent(-1), QFlags<CMM::eXForm_Flags>(QFlag(-1)));
    ASSERT_TRUE(xform);
    // A step of 7 shares no factor with 16, so the checked pixels use each palette entry.
    for (int i = 0; i < 100 * 80; i += 7) {
        const std::uint32_t colour = palette->color(indices[size_t(i)]);
        std::uint16_t in[CMM::cXForm::kVectorSize] = {}, out[CMM::cXForm::kVectorSize] = {};
        // The packed colour has red in bits 16 to 23, and the evaluator expects red first. The
        // factor 257 spreads 0 to 255 over the full 16 bits.
        in[0] = std::uint16_t(((colour >> 16) & 0xFF) * 257);
        in[1] = std::uint16_t(((colour >> 8) & 0xFF) * 257);
        in[2] = std::uint16_t((colour & 0xFF) * 257);
        xform->Eval(in, out);
        // Alpha is the constant 255 because the palette was filled with opaque colours.
        const std::vector<unsigned char> want{Narrow(out[2]), Narrow(out[1]), Narrow(out[0]), 255};
        EXPECT_EQ(std::vector<unsigned char>(got.begin() + 4 * i, got.begin() + 4 * i + 4), want) << i;
    }
}

TEST(TextureXFormTest, WideningAndNarrowingOfTheProcessors)
{
    // An RGB-to-RGB transform on one profile evaluates as the identity on these words.
    const SmartPtr<CMM::cProfile> srgb = Profile("*sRGB");
    const SmartPtr<CMM::cXForm> xform = ManagerCMM_XForm()->Get(srgb, 393370, srgb, kTextureWordBGRA, {},
                                                                 CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1),
                                                                 QFlags<CMM::eXForm_Flags>(QFlag(-1)));
    ASSERT_TRUE(xform);
    std::uint16_t in[CMM::cXForm::kVectorSize] = {65535, 0, 32768}, out[CMM::cXForm::kVectorSize] = {};
    xform->Eval(in, out);
    // The bytes expected below hold only if the transform leaves these three words unchanged.
    // Where it does not, the test is skipped instead of failing over the profile.
    if (out[0] != 65535 || out[1] != 0 || out[2] != 32768)
        GTEST_SKIP() << "this profile pair is no identity";
    const SmartPtr<CMM::cProcessing> processor = GetXFormForTextures(xform);
    ASSERT_TRUE(processor);
    // Four words, with alpha last. The transform does not change it, so it tests the narrowing
    // alone.
    const std::uint16_t pixel[4] = {65535, 0, 32768, 65535};
    unsigned char bgra[4] = {};
    processor->Do(pixel, bgra, 1);
    // The words come back reversed and narrowed: blue is (32768 + 127) / 257 = 127, green 0, red
    // 255, then alpha 255. The parentheses keep the commas of the list from splitting the macro's
    // arguments.
    EXPECT_EQ(std::vector<unsigned char>(bgra, bgra + 4), (std::vector<unsigned char>{127, 0, 255, 255}));
}

} // namespace
