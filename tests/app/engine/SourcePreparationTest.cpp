/*
 * Runs makeSrcLab on small generated images and compares the Lab plane it yields with a reference
 * built in two steps: the literal smoothing, then the colour engine's copy into Lab. Sources are
 * built from the same bytes at three sample depths, with or without alpha, so results can be
 * compared across depths byte for byte. Progress is observed through a recording subclass, which
 * can also cancel at a chosen step. The failure cases start from a small marked Lab plane and
 * check that it comes back untouched. The buffer limit is shared state, so the test that lowers it
 * must also restore it.
 */
#include "app/engine/MegatileProcessing.h"
#include "app/engine/SourcePreparation.h"

#include "app/engine/SmoothingFixtures.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using Nurvo::Test::Image;
namespace Fx = Nurvo::Test;

namespace {

// The helpers index interleaved samples by these sets: the three colours come first and alpha,
// where present, is fourth.
const ChannelSet kRGB = ChannelSet::standardChannels(ColorSpaceRGB, false);
const ChannelSet kRGBA = ChannelSet::standardChannels(ColorSpaceRGB, true);
const ChannelSet kLab = ChannelSet::standardChannels(ColorSpaceLab, false);

// Sources and the reference plane take their profile from here, so a difference in the Lab bytes
// cannot come from differing profiles.
PixelPlane::ProfilePtr srgb()
{
    return ManagerCMM_Profile()->Get(QStringLiteral("*sRGB"));
}

// The image's RGB as an sRGB plane of `type`, samples scaled exactly (v * 257, v / 255).
PixelPlane rgbPlane(const Image& image, ChannelType type, const std::vector<unsigned char>* alpha = nullptr)
{
    // The image must have three channels; a given alpha needs one byte per pixel in row order, and
    // without it the plane has no alpha channel at all.
    const ChannelSet set = alpha ? kRGBA : kRGB;
    PixelPlane plane(set, type, SizeT<int>(image.width, image.height), srgb());
    const std::size_t pixels = std::size_t(image.width) * image.height;
    const int n = alpha ? 4 : 3;
    const RectT<int> whole(plane.size());
    if (type == TypeU8) {
        std::vector<std::uint8_t> data(pixels * n);
        for (std::size_t i = 0; i < pixels; ++i)
            for (int c = 0; c < n; ++c)
                data[i * n + c] = c < 3 ? image.bytes[i * 3 + c] : (*alpha)[i];
        // The stride is in bytes, so the deeper branches multiply the samples per row by 2 and 4.
        setData(plane, whole, data.data(), unsigned(image.width * n), PixelFormat(set, type));
    } else if (type == TypeU16) {
        // Multiplying by 257 repeats the byte in both halves: 255 becomes 65535 and 128 becomes
        // 32896, so scaling back to eight bits can return the exact byte.
        std::vector<std::uint16_t> data(pixels * n);
        for (std::size_t i = 0; i < pixels; ++i)
            for (int c = 0; c < n; ++c)
                data[i * n + c] = std::uint16_t((c < 3 ? image.bytes[i * 3 + c] : (*alpha)[i]) * 257);
        setData(plane, whole, data.data(), unsigned(image.width * n * 2), PixelFormat(set, type));
    } else {
        std::vector<float> data(pixels * n);
        for (std::size_t i = 0; i < pixels; ++i)
            for (int c = 0; c < n; ++c)
                data[i * n + c] = float(c < 3 ? image.bytes[i * 3 + c] : (*alpha)[i]) / 255.0f;
        setData(plane, whole, data.data(), unsigned(image.width * n * 4), PixelFormat(set, type));
    }
    return plane;
}

Image labBytes(const PixelPlane& lab)
{
    // Requesting the plane through kLab gives bytes in the order L, a, b, which the pixel checks
    // index as 0, 1, 2.
    return Fx::imageFrom(lab, kLab);
}

// Reference: the literal smoothing of the RGB bytes, then the colour engine's copy into Lab.
Image expectedLab(const Image& rgb)
{
    // Smoothing comes before the conversion because its distance limit applies to RGB differences;
    // smoothing the Lab bytes would select other neighbours.
    const Image smoothed = Fx::literalSmoothing(rgb);
    PixelPlane plane(kRGB, TypeU8, SizeT<int>(rgb.width, rgb.height), srgb());
    setData(plane, RectT<int>(plane.size()), smoothed.bytes.data(), unsigned(rgb.width * 3), PixelFormat(kRGB, TypeU8));
    PixelPlane lab(kLab, TypeU8, plane.size(), PixelPlane::ProfilePtr());
    copy(lab, plane, RectT<int>(plane.size()), PointT<int>(0, 0));
    return labBytes(lab);
}

// Records (estimate, value) at every step and cancels at step `cancelAt` (never for 0).
class RecordingProgress : public ProgressData
{
public:
    // The estimate tells which stage a step belongs to, as stages announce different step counts;
    // the value is the overall progress after that step.
    struct Step
    {
        int estimate;
        double value;
    };

    explicit RecordingProgress(int cancelAt = 0) : cancelAt_(cancelAt) {}

    // Forwards to the counted overload, so a step reported either way is recorded in the same
    // place.
    void addDone() override { addDone(1); }
    void addDone(int steps) override
    {
        // The base counts the step first, so the recorded value includes it.
        ProgressData::addDone(steps);
        // Steps may be reported from several threads; the lock covers both the append and the size
        // that decides the cancel.
        std::lock_guard<std::mutex> lock(mutex_);
        // The parameter hides the member of the same name, hence the explicit this.
        this->steps.push_back({estimate(), value()});
        if (cancelAt_ > 0 && int(this->steps.size()) >= cancelAt_)
            cancel();
    }

    std::vector<Step> steps;

private:
    int cancelAt_;
    std::mutex mutex_;
};

// At 3 x 2 this matches no source size used here, so a replaced plane shows up by its size as well
// as by its bytes.
PixelPlane previousLab()
{
    PixelPlane lab(kLab, TypeU8, SizeT<int>(3, 2), PixelPlane::ProfilePtr());
    const unsigned char marker[3] = {1, 2, 3};
    fill(lab, RectT<int>(lab.size()), marker, PixelFormat(kLab, TypeU8));
    return lab;
}

// The bytes run 1, 2, 3 per pixel, so index 4 must hold 1 + 4 % 3 = 2. A failed size check leaves
// this helper but not the calling test.
void expectPreviousLab(const PixelPlane& lab)
{
    ASSERT_EQ(lab.width(), 3);
    ASSERT_EQ(lab.height(), 2);
    const Image bytes = labBytes(lab);
    for (std::size_t i = 0; i < bytes.bytes.size(); ++i)
        EXPECT_EQ(bytes.bytes[i], 1 + i % 3);
}

TEST(SourcePreparationTest, LabCopyIsTheSmoothedImageInLab)
{
    const Image rgb = Fx::structuredImage(160, 90, 3, 11);
    PixelPlane lab;
    ASSERT_TRUE(makeSrcLab(rgbPlane(rgb, TypeU8), lab, nullptr));
    EXPECT_EQ(lab.channelSet(FilterAll), kLab);
    EXPECT_EQ(lab.channelType(ChannelNone), TypeU8);
    EXPECT_EQ(lab.size(), SizeT<int>(160, 90));
    EXPECT_EQ(labBytes(lab).bytes, expectedLab(rgb).bytes);
}

// An empty source counts as success and replaces the old copy, unlike a cancel; starting from a 3
// x 2 plane makes an untouched result fail.
TEST(SourcePreparationTest, EmptySourceGivesEmptyLabCopy)
{
    PixelPlane lab = previousLab();
    ASSERT_TRUE(makeSrcLab(PixelPlane(kRGBA, TypeU16, SizeT<int>(0, 0), srgb()), lab, nullptr));
    EXPECT_EQ(lab.size(), SizeT<int>(0, 0));
}

TEST(SourcePreparationTest, DeeperSourcesAreReducedToBytesFirst)
{
    const Image rgb = Fx::structuredImage(70, 50, 3, 12);
    // Fully opaque alpha leaves nothing to paint white, so the 8-bit plane without alpha serves as
    // reference for all four combinations.
    std::vector<unsigned char> alpha(std::size_t(rgb.width) * rgb.height, 255);
    PixelPlane reference;
    ASSERT_TRUE(makeSrcLab(rgbPlane(rgb, TypeU8), reference, nullptr));
    for (ChannelType type : {TypeU16, TypeF32}) {
        for (bool withAlpha : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (withAlpha ? " with alpha" : ""));
            PixelPlane lab;
            ASSERT_TRUE(makeSrcLab(rgbPlane(rgb, type, withAlpha ? &alpha : nullptr), lab, nullptr));
            EXPECT_EQ(labBytes(lab).bytes, labBytes(reference).bytes);
        }
    }
}

TEST(SourcePreparationTest, TransparentPixelsBecomeWhite)
{
    // A transparent block whose colour samples hold a saturated red; away from its border the
    // smoothing sees only white.
    Image rgb = Fx::structuredImage(64, 64, 3, 13);
    std::vector<unsigned char> alpha(64 * 64, 255);
    for (int y = 10; y < 40; ++y)
        for (int x = 20; x < 50; ++x) {
            alpha[std::size_t(y) * 64 + x] = 0;
            // Saturated red under zero alpha would show clearly in the Lab values if the white
            // fill were left out.
            rgb.at(x, y, 0) = 255;
            rgb.at(x, y, 1) = 0;
            rgb.at(x, y, 2) = 0;
        }
    for (ChannelType type : {TypeU8, TypeU16}) {
        SCOPED_TRACE(type);
        PixelPlane lab;
        ASSERT_TRUE(makeSrcLab(rgbPlane(rgb, type, &alpha), lab, nullptr));
        // The block covers x 20..49 and y 10..39. Taps reach 6 pixels, so the checked x 26..43 and
        // y 16..33 read from 20 to 49 and 10 to 39, never outside it.
        const Image out = labBytes(lab);
        // White is L* 100, a* = b* = 0: 255, 128, 128 in the 8-bit Lab encoding.
        for (int y = 16; y < 34; ++y)
            for (int x = 26; x < 44; ++x) {
                EXPECT_NEAR(out.at(x, y, 0), 255, 1) << x << "," << y;
                EXPECT_NEAR(out.at(x, y, 1), 128, 1) << x << "," << y;
                EXPECT_NEAR(out.at(x, y, 2), 128, 1) << x << "," << y;
            }
        // Opaque pixels far from the block are what the opaque image gives.
        PixelPlane opaque;
        // This source still shows the red block. Rows from 46 on are out of its reach, since 46 -
        // 6 = 40 lies below its last row 39; the comparison starts at 50.
        ASSERT_TRUE(makeSrcLab(rgbPlane(rgb, TypeU8), opaque, nullptr));
        const Image reference = labBytes(opaque);
        for (int y = 50; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(out.at(x, y, c), reference.at(x, y, c)) << x << "," << y;
    }
}

TEST(SourcePreparationTest, ProgressSharesFollowTheSteps)
{
    const Image rgb = Fx::structuredImage(200, 130, 3, 14);
    std::vector<unsigned char> alpha(std::size_t(200) * 130, 255);
    // One transparent pixel gives the white fill something to do.
    alpha[5] = 0;

    // 8-bit RGB: smoothing 0.9, then the Lab copy, one step, ends the range.
    {
        RecordingProgress progress;
        PixelPlane lab;
        ASSERT_TRUE(makeSrcLab(rgbPlane(rgb, TypeU8), lab, &progress));
        // The checks below index the last two steps.
        ASSERT_GE(progress.steps.size(), 2u);
        const auto& last = progress.steps.back();
        EXPECT_EQ(last.estimate, 1);
        EXPECT_NEAR(last.value, 1.0, 1e-9);
        // The Lab copy reports a single step, so the one before it must close the smoothing share.
        const auto& smoothingEnd = progress.steps[progress.steps.size() - 2];
        EXPECT_NEAR(smoothingEnd.value, 0.9, 1e-6);
        for (std::size_t i = 0; i + 1 < progress.steps.size(); ++i)
            EXPECT_LE(progress.steps[i].value, 0.9 + 1e-6);
    }

    // 16-bit RGBA: conversion 0.1, white fill 0.1, smoothing 0.7, Lab 0.1.
    {
        RecordingProgress progress;
        PixelPlane lab;
        ASSERT_TRUE(makeSrcLab(rgbPlane(rgb, TypeU16, &alpha), lab, &progress));
        ASSERT_GE(progress.steps.size(), 3u);
        EXPECT_EQ(progress.steps.front().estimate, 1);
        EXPECT_NEAR(progress.steps.front().value, 0.1, 1e-9);
        // White-fill steps are recognised by their estimate, 12 for this image size. The loop
        // stops at the first other estimate, and i then marks where smoothing begins.
        const std::size_t tiles = 4 * 3;
        std::size_t i = 1;
        for (; i < progress.steps.size() && progress.steps[i].estimate == int(tiles); ++i) {
            EXPECT_GT(progress.steps[i].value, 0.1 - 1e-9);
            EXPECT_LE(progress.steps[i].value, 0.2 + 1e-9);
        }
        EXPECT_GT(i, 1u) << "no white-fill steps";
        EXPECT_NEAR(progress.steps[progress.steps.size() - 2].value, 0.9, 1e-6);
        for (std::size_t j = i; j + 1 < progress.steps.size(); ++j) {
            EXPECT_GE(progress.steps[j].value, 0.2 - 1e-9);
            EXPECT_LE(progress.steps[j].value, 0.9 + 1e-6);
        }
        EXPECT_NEAR(progress.steps.back().value, 1.0, 1e-9);
    }
}

TEST(SourcePreparationTest, CancelKeepsThePreviousLabCopy)
{
    const Image rgb = Fx::structuredImage(200, 130, 3, 15);
    std::vector<unsigned char> alpha(std::size_t(200) * 130, 255);
    alpha[0] = 0;
    const PixelPlane source = rgbPlane(rgb, TypeU16, &alpha);
    // An uncancelled run counts the steps, so the cancel points below follow the real total.
    RecordingProgress counter;
    PixelPlane lab;
    ASSERT_TRUE(makeSrcLab(source, lab, &counter));
    const int total = int(counter.steps.size());

    // The first step (the 8-bit conversion), a white-fill step, a smoothing step and the very
    // last one (the Lab copy itself).
    for (int at : {1, 2, total / 2, total}) {
        SCOPED_TRACE(at);
        // Each round needs a new object because the cancelled state and the recorded steps stay
        // with the old one.
        RecordingProgress progress(at);
        PixelPlane kept = previousLab();
        // At the last step the Lab conversion has already been reported, yet the caller's plane
        // must still be unchanged.
        EXPECT_FALSE(makeSrcLab(source, kept, &progress));
        EXPECT_TRUE(progress.isCanceled());
        expectPreviousLab(kept);
    }
}

TEST(SourcePreparationTest, BufferShortageFailsWithoutThrowing)
{
    struct LimitGuard
    {
        // Zero lifts the limit; the destructor restores it even if the test is left early, so
        // later tests are not affected.
        ~LimitGuard() { Detail::setMegatileBufferLimit(0); }
    } guard;
    const Image rgb = Fx::structuredImage(40, 30, 3, 16);
    const PixelPlane source = rgbPlane(rgb, TypeU8);
    // One 32-bit work buffer for three channels takes 3 * 1548 * 1548 * 4 bytes.
    for (std::size_t limit : {std::size_t(1) << 20, std::size_t(3) * 1548 * 1548 * 4 - 1}) {
        SCOPED_TRACE(limit);
        Detail::setMegatileBufferLimit(limit);
        PixelPlane kept = previousLab();
        // Starting from true means the check below passes only if the call returned false.
        bool ok = true;
        EXPECT_NO_THROW(ok = makeSrcLab(source, kept, nullptr));
        EXPECT_FALSE(ok);
        expectPreviousLab(kept);
    }
    // Lifting the limit by hand shows that the same source succeeds after the failures.
    Detail::setMegatileBufferLimit(0);
    PixelPlane lab = previousLab();
    EXPECT_TRUE(makeSrcLab(source, lab, nullptr));
    EXPECT_EQ(lab.size(), SizeT<int>(40, 30));
}

} // namespace
