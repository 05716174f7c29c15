// The smoothing run on rows as a decoder hands them over gives the bytes of the smoothing of
// the whole plane and of the Lab copy made from it; what the stream cannot take sends the Lab
// copy the plain way, and a cancel or a load that stops early ends it with its workers joined.
#include "app/engine/SmoothingStream.h"
#include "app/engine/SourcePreparation.h"
#include "app/engine/Transcate_PP.h"

#include "app/engine/SmoothingFixtures.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using Nurvo::Test::Image;
namespace Fx = Nurvo::Test;

namespace {

// The image as the load has it: its colour channels, an opaque alpha, the sRGB profile.
PixelPlane loadedPlane(const Image& image)
{
    const ChannelSet colour = Fx::channelsFor(image.channels);
    ChannelSet all = ChannelSet::standardChannels(colour.colorSpace(), true);
    PixelPlane plane(all, TypeU8, SizeT<int>(image.width, image.height), PixelPlane::ProfilePtr());
    setData(plane, RectT<int>(plane.size()), image.bytes.data(), unsigned(image.width * image.channels),
            PixelFormat(colour, TypeU8));
    const unsigned char opaque = 255;
    plane.channelWriteOnly(Alpha)->fillRect(RectT<int>(plane.size()), &opaque);
    if (image.channels == 3)
        plane.setProfile(ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")));
    return plane;
}

// The same with the standard profile of its colour space, which a JPEG load gives it.
PixelPlane withStandardProfile(const PixelPlane& plane, int channels)
{
    PixelPlane named(plane);
    const char* names[] = {"*Gray22", "*sRGB", "*sRGB", "*CMYK"};
    named.setProfile(ManagerCMM_Profile()->Get(QLatin1String(names[channels - 1])));
    return named;
}

// Hands the image's rows over as a reader does, `band` rows a call (the last call fewer);
// `upTo` rows at most; `profile` is the one the reader names.
void feed(SmoothingStream& stream, const Image& image, int band, int upTo = -1,
          const PixelPlane::ProfilePtr& profile = PixelPlane::ProfilePtr())
{
    const ChannelSet colour = Fx::channelsFor(image.channels);
    stream.begin(PixelFormat(colour, TypeU8), SizeT<int>(image.width, image.height), profile);
    const int end = upTo < 0 ? image.height : upTo;
    const std::size_t rowBytes = std::size_t(image.width) * image.channels;
    for (int first = 0; first < end; first += band) {
        const int count = std::min(band, end - first);
        // A row stride wider than the row, as a decoder's buffer may have.
        std::vector<unsigned char> rows(std::size_t(count) * (rowBytes + 5), 0xA5);
        for (int r = 0; r < count; ++r)
            std::copy_n(image.bytes.data() + std::size_t(first + r) * rowBytes, rowBytes,
                        rows.data() + std::size_t(r) * (rowBytes + 5));
        stream.rows(first, count, rows.data(), rowBytes + 5);
    }
}

Image colourOf(const PixelPlane& plane, int channels)
{
    return Fx::imageFrom(plane, Fx::channelsFor(channels));
}

// The source's Lab copy, made through the stream when one is given.
PixelPlane labCopy(const PixelPlane& source, SmoothingStream* stream = nullptr)
{
    PixelPlane lab;
    EXPECT_TRUE(makeSrcLab(source, lab, nullptr, stream));
    return lab;
}

std::vector<unsigned char> labCopyBytes(const PixelPlane& source, SmoothingStream* stream = nullptr)
{
    return Fx::imageFrom(labCopy(source, stream), ChannelSet::standardChannels(ColorSpaceLab, false)).bytes;
}

class CancelledProgress : public ProgressData
{
public:
    CancelledProgress() { cancel(); }
};

TEST(SmoothingStreamTest, BandsHandedOverGiveTheBytesOfTheWholePlanesSmoothingAndLabCopy)
{
    struct Case
    {
        int width, height, channels, band, threads;
    };
    // Images of one band and of several (256 rows, fewer when a band's rows are wide), rows
    // handed over one at a time and in odd bands.
    const Case cases[] = {{1, 1, 3, 1, 1},      {13, 7, 1, 3, 2},     {301, 517, 3, 64, 2}, {257, 263, 4, 37, 3},
                          {70, 600, 3, 1, 2},   {2001, 270, 3, 16, 2}, {12000, 203, 3, 59, 2}};
    unsigned seed = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.channels) +
                     " bands of " + std::to_string(c.band) + ", threads " + std::to_string(c.threads));
        const Image image = Fx::structuredImage(c.width, c.height, c.channels, seed++);
        const PixelPlane source = loadedPlane(image);

        const std::vector<unsigned char> plainLab = labCopyBytes(source);

        SmoothingStream stream(c.threads);
        feed(stream, image, c.band);
        ASSERT_TRUE(stream.takes(source.pixelFormat(FilterColor), source.size()));
        PixelPlane smoothed(source);
        ASSERT_TRUE(stream.finish(smoothed, nullptr));
        EXPECT_EQ(colourOf(smoothed, c.channels).bytes, Fx::literalSmoothing(image).bytes);
        // The alpha stays the source's.
        EXPECT_EQ(smoothed.channelReadOnly(Alpha), source.channelReadOnly(Alpha));

        SmoothingStream again(c.threads);
        feed(again, image, c.band);
        EXPECT_EQ(labCopyBytes(source, &again), plainLab);

        // Told the rows' profile, the stream converts each band it smoothed: the Lab copy is
        // still the plain road's, channels, profile and bytes.
        const PixelPlane named = withStandardProfile(source, c.channels);
        const PixelPlane plainNamed = labCopy(named);
        SmoothingStream converting(c.threads);
        feed(converting, image, c.band, -1, named.profile());
        ASSERT_TRUE(converting.convertsFrom(named.profile()));
        const PixelPlane streamed = labCopy(named, &converting);
        EXPECT_EQ(streamed.channelSet(FilterAll), plainNamed.channelSet(FilterAll));
        EXPECT_EQ(streamed.profile(), plainNamed.profile());
        EXPECT_EQ(Fx::imageFrom(streamed, ChannelSet::standardChannels(ColorSpaceLab, false)).bytes,
                  Fx::imageFrom(plainNamed, ChannelSet::standardChannels(ColorSpaceLab, false)).bytes);
    }
}

// The stream converts runs of equal smoothed pixels once and rows of few repeats whole: bands
// of noise, of flat colour and of both in one row give the plain road's Lab copy.
TEST(SmoothingStreamTest, RowsOfFewAndOfManyRepeatsGiveThePlainLabCopy)
{
    for (int channels : {1, 3, 4}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        Image image{301, 700, channels, std::vector<unsigned char>(std::size_t(301) * 700 * channels)};
        std::mt19937 random(31);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                for (int c = 0; c < channels; ++c) {
                    const int kind = (y / 90) % 3; // noise, flat steps, half and half
                    const bool noisy = kind == 0 || (kind == 2 && x < 150);
                    image.at(x, y, c) = noisy ? static_cast<unsigned char>(random())
                                              : static_cast<unsigned char>(40 * c + x / 60 * 9 + y / 90 * 5);
                }
        const PixelPlane source = withStandardProfile(loadedPlane(image), channels);
        const std::vector<unsigned char> plainLab = labCopyBytes(source);
        SmoothingStream stream(2);
        feed(stream, image, 64, -1, source.profile());
        ASSERT_TRUE(stream.convertsFrom(source.profile()));
        EXPECT_EQ(labCopyBytes(source, &stream), plainLab);
    }
}

// A stream converts from the profile object it was told; a source that carries another one
// by the time of the copy (a profile the format manager replaced) gets its own conversion.
TEST(SmoothingStreamTest, ASourceInAnotherProfileThanTheOneNamedIsConvertedThePlainWay)
{
    const Image image = Fx::structuredImage(120, 530, 3, 21);
    const PixelPlane source = withStandardProfile(loadedPlane(image), 3);
    PixelPlane other(source);
    const PixelPlane::ProfilePtr adobe(new CMM::cProfile);
    ASSERT_TRUE(adobe->Load(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc")));
    other.setProfile(adobe);
    const std::vector<unsigned char> otherLab = labCopyBytes(other);
    // The fixture shows the fault: the two profiles give other Lab copies.
    ASSERT_NE(otherLab, labCopyBytes(source));

    SmoothingStream stream(2);
    feed(stream, image, 64, -1, source.profile());
    EXPECT_FALSE(stream.convertsFrom(other.profile()));
    EXPECT_EQ(labCopyBytes(other, &stream), otherLab);
}

// Whatever the stream could not take, the Lab copy is still the plain one.
TEST(SmoothingStreamTest, WhatTheStreamCannotTakeLeavesTheLabCopyToThePlainRoad)
{
    const Image image = Fx::structuredImage(90, 530, 3, 9);
    const PixelPlane source = loadedPlane(image);
    const PixelFormat format = source.pixelFormat(FilterColor);
    const std::size_t rowBytes = std::size_t(image.width) * 3;
    const std::vector<unsigned char> plainLab = labCopyBytes(source);

    enum Way { RowsStopEarly, RowsOutOfOrder, SecondImage, SixteenBits, OtherSize, Nothing };
    struct Case
    {
        const char* what;
        Way way;
    };
    const Case cases[] = {{"the rows stop early (a load that failed)", RowsStopEarly},
                          {"a band skipped", RowsOutOfOrder},
                          {"a second image begun", SecondImage},
                          {"16-bit rows", SixteenBits},
                          {"rows of another size", OtherSize},
                          {"no rows at all", Nothing}};
    // Each also with the profile named, when the stream would make the Lab copy itself.
    for (const Case& c : cases)
        for (const PixelPlane::ProfilePtr& told : {PixelPlane::ProfilePtr(), source.profile()}) {
        SCOPED_TRACE(std::string(c.what) + (told ? ", profile named" : ""));
        SmoothingStream stream(2);
        switch (c.way) {
        case RowsStopEarly: feed(stream, image, 64, 300, told); break;
        case RowsOutOfOrder:
            stream.begin(format, source.size(), told);
            stream.rows(0, 10, image.bytes.data(), rowBytes);
            stream.rows(20, 10, image.bytes.data() + 20 * rowBytes, rowBytes);
            break;
        case SecondImage:
            feed(stream, image, 64, -1, told);
            stream.begin(format, source.size(), told);
            break;
        case SixteenBits: stream.begin(PixelFormat(format.channels(), TypeU16), source.size(), told); break;
        case OtherSize: feed(stream, Fx::structuredImage(90, 529, 3, 9), 64, -1, told); break;
        case Nothing: break;
        }
        EXPECT_FALSE(stream.takes(format, source.size()));
        EXPECT_EQ(labCopyBytes(source, &stream), plainLab);
    }
}

// Transparent pixels are painted white before the smoothing: rows handed over before that
// are not what is smoothed.
TEST(SmoothingStreamTest, ASourceWithTransparentPixelsIsSmoothedThePlainWay)
{
    const Image image = Fx::structuredImage(40, 30, 3, 11);
    PixelPlane source = loadedPlane(image);
    const unsigned char clear = 0;
    source.channelWriteOnly(Alpha)->fillRect(RectT<int>(0, 0, 20, 30), &clear);
    const std::vector<unsigned char> plainLab = labCopyBytes(source);

    for (const PixelPlane::ProfilePtr& told : {PixelPlane::ProfilePtr(), source.profile()}) {
        SmoothingStream stream(2);
        feed(stream, image, 8, -1, told);
        EXPECT_EQ(labCopyBytes(source, &stream), plainLab);
    }
}

TEST(SmoothingStreamTest, ACancelEndsTheCopyAndKeepsThePreviousOne)
{
    const Image image = Fx::structuredImage(300, 1100, 3, 12);
    const PixelPlane source = loadedPlane(image);
    PixelPlane lab;
    ASSERT_TRUE(makeSrcLab(source, lab, nullptr));
    const std::vector<unsigned char> before = Fx::imageFrom(lab, ChannelSet::standardChannels(ColorSpaceLab, false)).bytes;

    CancelledProgress progress;
    {
        SmoothingStream stream(2);
        feed(stream, image, 64);
        PixelPlane smoothed(source);
        EXPECT_FALSE(stream.finish(smoothed, &progress));
        EXPECT_EQ(smoothed.channelReadOnly(Red), source.channelReadOnly(Red));
        // The workers are gone: the stream takes nothing more.
        EXPECT_FALSE(stream.takes(source.pixelFormat(FilterColor), source.size()));
    }
    for (const PixelPlane::ProfilePtr& told : {PixelPlane::ProfilePtr(), source.profile()}) {
        SmoothingStream stream(2);
        feed(stream, image, 64, -1, told);
        PixelPlane other = lab;
        EXPECT_FALSE(makeSrcLab(source, other, &progress, &stream));
        EXPECT_EQ(Fx::imageFrom(other, ChannelSet::standardChannels(ColorSpaceLab, false)).bytes, before);
    }
}

// A load that ends early (a decode error, a cancel) drops the stream with workers still
// waiting for rows or still smoothing; dropping it joins them.
TEST(SmoothingStreamTest, DroppingTheStreamAtAnyPointJoinsItsWorkers)
{
    const Image image = Fx::structuredImage(500, 900, 3, 13);
    for (int upTo : {0, 1, 262, 263, 600, 900})
        for (const char* profile : {"", "*sRGB"}) {
            SCOPED_TRACE(std::to_string(upTo) + " rows " + profile);
            SmoothingStream stream(3);
            feed(stream, image, 32, upTo, *profile ? ManagerCMM_Profile()->Get(QLatin1String(profile)) : nullptr);
        }
}

} // namespace
