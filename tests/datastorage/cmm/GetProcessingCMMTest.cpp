// The lookup from two (format, profile) pairs to a conversion object.
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/cmm/cManagerCMM_XForm.h"

#include "cmm/profile/cProfile.h"

#include "common/MessageCapture.h"
#include "datastorage/cmm/CMMTestProfiles.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using CMM::cProfile;

namespace {

// QFlag(-1) sets every bit of the flags. The lookups below pass it together with -1 for both
// number arguments, so that only formats and profiles differ between the tests.
const QFlags<CMM::eXForm_Flags> Defaults(QFlag(-1));

PixelFormat rgb8()
{
    return PixelFormat(ChannelSet{Red, Green, Blue}, TypeU8);
}

cProfile::ptr_t srgb()
{
    return Nurvo::Test::registryProfile("*sRGB");
}

cProfile::ptr_t wideRGB()
{
    return Nurvo::Test::wideRGB();
}

} // namespace

TEST(GetProcessingCMMTest, NothingToConvertGivesNoObjectAndLeavesTheCacheAlone)
{
    // Counted before the lookups and compared again at the end, so the check holds whatever
    // earlier tests have put into the process-wide cache.
    const int entries = ManagerCMM_XForm()->EntryCount();
    const cProfile::ptr_t wide = wideRGB();
    struct Case
    {
        const char* what;
        PixelFormat in;
        cProfile::ptr_t inProfile;
        PixelFormat out;
        cProfile::ptr_t outProfile;
    };
    // The formats differ in two of the cases (alpha and 16 bits added, 8-bit to float), which
    // shows that equal profiles alone decide that there is nothing to convert.
    const Case cases[] = {
        {"same profile object", rgb8(), wide, PixelFormat(ChannelSet{Red, Green, Blue, Alpha}, TypeU16), wide},
        {"both without profile", rgb8(), {}, rgb8(), {}},
        {"missing profile is the default", rgb8(), {}, rgb8(), srgb()},
        {"default on the other side", rgb8(), srgb(), PixelFormat(ChannelSet{Red, Green, Blue}, TypeF32), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(GetProcessingCMM(c.in, c.inProfile, c.out, c.outProfile, -1, -1, Defaults));
    }
    EXPECT_EQ(ManagerCMM_XForm()->EntryCount(), entries);
}

TEST(GetProcessingCMMTest, SidesThatCannotBeConvertedGiveNoObject)
{
    // Built channel by channel, because the constructor taking a ChannelSet gives one type to all
    // channels. Green has 16 bits here and its neighbours 8.
    PixelFormat mixed;
    mixed.addChannel(Red, TypeU8);
    mixed.addChannel(Green, TypeU16);
    mixed.addChannel(Blue, TypeU8);
    const PixelFormat alphaOnly(ChannelSet{Alpha}, TypeU8);
    const cProfile::ptr_t wide = wideRGB();
    {
        // This capture ends with its block, before the next one starts. A side without colour
        // channels is refused silently, while the mixed types below must leave a message.
        Nurvo::Test::MessageCapture messages;
        EXPECT_FALSE(GetProcessingCMM(alphaOnly, {}, rgb8(), wide, -1, -1, Defaults));
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
    Nurvo::Test::MessageCapture messages;
    EXPECT_FALSE(GetProcessingCMM(mixed, srgb(), rgb8(), wide, -1, -1, Defaults));
    EXPECT_TRUE(messages.Contains(QStringLiteral("Not identical pixel type")));
}

TEST(GetProcessingCMMTest, CallsShareTheCachedTransformButNotTheObject)
{
    const cProfile::ptr_t wide = wideRGB();
    const PixelFormat rgba(ChannelSet{Red, Green, Blue, Alpha}, TypeU8);
    const SmartPtr<CMM::cProcessing> a = GetProcessingCMM(rgba, srgb(), rgba, wide, -1, -1, Defaults);
    const SmartPtr<CMM::cProcessing> b = GetProcessingCMM(rgba, srgb(), rgba, wide, -1, -1, Defaults);
    ASSERT_TRUE(a && b);
    // Two objects, but one transform behind them: the pointers to the processings differ and those
    // to the transform are equal.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->XForm(), b->XForm());
    EXPECT_EQ(a->XForm()->InputFormat(), 0x60099u);
}

TEST(GetProcessingCMMTest, DefaultProfilesFillTheMissingSides)
{
    // RGB without profile into Gray without profile: sRGB into the default gray.
    const SmartPtr<CMM::cProcessing> p =
        GetProcessingCMM(rgb8(), {}, PixelFormat(ChannelSet{Gray}, TypeU8), {}, -1, -1, Defaults);
    ASSERT_TRUE(p);
    // The count given to Do is in pixels: 2 pixels read 6 bytes of RGB and write 2 bytes of gray.
    const unsigned char pixels[] = {255, 255, 255, 0, 0, 0};
    unsigned char gray[2] = {1, 1};
    p->Do(pixels, gray, 2);
    // White may land on 254 or 255 and black on 0 or 1, which leaves room for one step of
    // rounding.
    EXPECT_GE(gray[0], 254);
    EXPECT_LE(gray[1], 1);
}
