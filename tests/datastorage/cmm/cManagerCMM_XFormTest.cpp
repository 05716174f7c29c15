// The transform cache: keys, defaults, the cleanup threshold, failures, concurrent requests and
// the reaction to a replaced display profile.
#include "datastorage/cmm/cManagerCMM_XForm.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"

#include "common/MessageCapture.h"
#include "datastorage/cmm/CMMTestProfiles.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using CMM::cProfile;
using CMM::cXForm;

namespace {

constexpr unsigned RGB8 = 0x60019;
constexpr unsigned RGBA8 = 0x60099;
const QFlags<CMM::eXForm_Flags> Defaults(QFlag(-1));

cManagerCMM_XForm& cache()
{
    static const bool noDisplay = (qunsetenv("DISPLAY"), true);
    Q_UNUSED(noDisplay);
    return *ManagerCMM_XForm();
}

cProfile::ptr_t srgb()
{
    return Nurvo::Test::registryProfile("*sRGB");
}

cXForm::ptr_t get(const cProfile::ptr_t& in, unsigned inWord, const cProfile::ptr_t& out, unsigned outWord,
                  CMM::icRenderingIntent intent = -1, const cProfile::ptr_t& proof = {},
                  CMM::icRenderingIntent proofIntent = -1, QFlags<CMM::eXForm_Flags> flags = Defaults)
{
    return cache().Get(in, inWord, out, outWord, proof, intent, proofIntent, flags);
}

} // namespace

TEST(cManagerCMM_XFormTest, EqualRequestsShareOneTransform)
{
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    const cXForm::ptr_t a = get(srgb(), RGB8, wide, RGB8);
    ASSERT_TRUE(a);
    EXPECT_EQ(get(srgb(), RGB8, wide, RGB8), a);
    // Another output format is another key.
    const cXForm::ptr_t b = get(srgb(), RGB8, wide, RGBA8);
    ASSERT_TRUE(b);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->OutputFormat(), RGBA8);
    // A default asked for by -1 and the same value spelled out are separate entries.
    const cXForm::ptr_t spelled = get(srgb(), RGB8, wide, RGB8, 0);
    ASSERT_TRUE(spelled);
    EXPECT_NE(spelled, a);
    EXPECT_EQ(spelled->Intent(), a->Intent());
    // Flags are part of the key.
    EXPECT_NE(get(srgb(), RGB8, wide, RGB8, -1, {}, -1, QFlags<CMM::eXForm_Flags>(CMM::eXF_NoDeviceLink)), a);
}

TEST(cManagerCMM_XFormTest, ProofingIntentCountsOnlyWithAProofProfile)
{
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    const cXForm::ptr_t a = get(srgb(), RGB8, wide, RGB8, 1, {}, 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(get(srgb(), RGB8, wide, RGB8, 1, {}, 3), a);
    EXPECT_EQ(get(srgb(), RGB8, wide, RGB8, 1, {}, -1), a);
    const cProfile::ptr_t proof = Nurvo::Test::adobeRGB();
    const cXForm::ptr_t p1 = get(srgb(), RGB8, wide, RGB8, 1, proof, 1);
    const cXForm::ptr_t p3 = get(srgb(), RGB8, wide, RGB8, 1, proof, 3);
    ASSERT_TRUE(p1 && p3);
    EXPECT_NE(p1, p3);
    EXPECT_NE(p1, a);
}

TEST(cManagerCMM_XFormTest, UnbuildableTransformsAreNotCached)
{
    const cProfile::ptr_t broken(new cProfile); // RGB, but without any tag
    const int entries = cache().EntryCount();
    Nurvo::Test::MessageCapture messages;
    EXPECT_FALSE(get(srgb(), RGB8, broken, RGB8));
    const int logged = messages.Messages().size();
    EXPECT_GT(logged, 0);
    EXPECT_FALSE(get(srgb(), RGB8, broken, RGB8));
    // Built (and reported) again.
    EXPECT_EQ(messages.Messages().size(), 2 * logged);
    EXPECT_EQ(cache().EntryCount(), entries);
}

TEST(cManagerCMM_XFormTest, WrongArgumentsFailTheRequestInsteadOfTheProcess)
{
    Nurvo::Test::MessageCapture messages;
    EXPECT_FALSE(get(srgb(), RGB8, Nurvo::Test::wideRGB(), RGB8, 7));
    EXPECT_FALSE(get(cProfile::ptr_t(), RGB8, srgb(), RGB8));
    EXPECT_EQ(messages.Messages().size(), 2);
}

TEST(cManagerCMM_XFormTest, FiftyFirstEntryClearsTheUnusedOnes)
{
    cache().Cleanup();
    ASSERT_EQ(cache().EntryCount(), 0) << "a transform of an earlier test is still held";
    const cProfile::ptr_t heldProfile = Nurvo::Test::wideRGB();
    const cXForm::ptr_t held = get(srgb(), RGB8, heldProfile, RGB8);
    for (int i = 1; i < 51; ++i)
        ASSERT_TRUE(get(srgb(), RGB8, Nurvo::Test::wideRGB(), RGB8));
    EXPECT_EQ(cache().EntryCount(), 51);
    const cXForm::ptr_t fresh = get(srgb(), RGB8, Nurvo::Test::wideRGB(), RGB8);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(cache().EntryCount(), 2);
    // The held one is still the cached one.
    EXPECT_EQ(get(srgb(), RGB8, heldProfile, RGB8), held);
    EXPECT_EQ(cache().EntryCount(), 2);
}

TEST(cManagerCMM_XFormTest, EightThreadsAskingTogetherGetOneTransform)
{
    const cProfile::ptr_t in = Nurvo::Test::adobeRGB();
    const cProfile::ptr_t out = Nurvo::Test::wideRGB();
    cache(); // the singletons exist before the race on the key
    constexpr int Threads = 8;
    std::vector<cXForm::ptr_t> results(Threads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < Threads)
                std::this_thread::yield();
            results[size_t(t)] = ManagerCMM_XForm()->Get(in, RGBA8, out, RGBA8, cProfile::ptr_t(), 2, -1, Defaults);
        });
    for (std::thread& t : threads)
        t.join();
    ASSERT_TRUE(results[0]);
    for (const cXForm::ptr_t& r : results)
        EXPECT_EQ(r, results[0]);
    EXPECT_EQ(results[0].useCount(), Threads + 1); // the threads' holders and the cache's entry
}

TEST(cManagerCMM_XFormTest, ReplacedDisplayProfileRebuildsOrDropsItsTransforms)
{
    cManagerCMM_Profile& registry = *ManagerCMM_Profile();
    cManagerCMM_XForm& c = cache();
    // Earlier requests for the screen's object (sRGB when there is no display) would be rebuilt too.
    c.Cleanup();
    const cProfile::ptr_t screen = registry.Get(QStringLiteral("*SCREEN0"));
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    const cXForm::ptr_t toScreen = get(wide, RGB8, screen, RGBA8);
    const cXForm::ptr_t fromScreen = get(screen, RGBA8, wide, RGB8, 1);
    const cXForm::ptr_t unrelated = get(wide, RGB8, Nurvo::Test::adobeRGB(), RGB8);
    ASSERT_TRUE(toScreen && fromScreen && unrelated);
    QSignalSpy spy(&c, SIGNAL(XFormChanged(Nurvo::CMM::cXForm::ptr_t, Nurvo::CMM::cXForm::ptr_t)));
    ASSERT_TRUE(spy.isValid());

    // Same space and device class: every transform of the old screen profile is rebuilt.
    const cProfile::ptr_t monitor = Nurvo::Test::adobeRGB();
    registry.Register("*SCREEN0", monitor);
    ASSERT_EQ(spy.count(), 2);
    const cXForm::ptr_t rebuiltTo = spy.at(0).at(0).value<cXForm::ptr_t>();
    const cXForm::ptr_t rebuiltFrom = spy.at(1).at(0).value<cXForm::ptr_t>();
    EXPECT_EQ(spy.at(0).at(1).value<cXForm::ptr_t>(), toScreen);
    EXPECT_EQ(spy.at(1).at(1).value<cXForm::ptr_t>(), fromScreen);
    ASSERT_TRUE(rebuiltTo && rebuiltFrom);
    EXPECT_TRUE(rebuiltTo->IsValid());
    EXPECT_EQ(rebuiltTo->OutputFormat(), RGBA8);
    EXPECT_EQ(rebuiltFrom->Intent(), 1);
    // The rebuilt entries answer requests for the new profile (the spy holds them).
    EXPECT_EQ(get(wide, RGB8, monitor, RGBA8), rebuiltTo);
    EXPECT_EQ(get(monitor, RGBA8, wide, RGB8, 1), rebuiltFrom);
    // The old profile is no longer a key of them.
    EXPECT_NE(get(wide, RGB8, screen, RGBA8), rebuiltTo);

    // Another colour space: the transforms are dropped.
    spy.clear();
    registry.Register("*SCREEN0", Nurvo::Test::registryProfile("*Gray22"));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.at(0).at(0).value<cXForm::ptr_t>());
    EXPECT_EQ(spy.at(0).at(1).value<cXForm::ptr_t>(), rebuiltTo);

    // Back to the display profile; registered from another thread the change is applied at once.
    spy.clear();
    const cXForm::ptr_t toGray = get(wide, RGB8, Nurvo::Test::registryProfile("*Gray22"), 0x50009);
    ASSERT_TRUE(toGray);
    std::thread worker([&] { registry.Register("*SCREEN0", screen); });
    worker.join();
    EXPECT_EQ(registry.Get(QStringLiteral("*SCREEN0")), screen);
    // The entries of the replaced object (the gray profile) lose their transform: the space changed.
    bool dropped = false;
    for (const QList<QVariant>& args : spy)
        dropped = dropped || (args.at(1).value<cXForm::ptr_t>() == toGray && !args.at(0).value<cXForm::ptr_t>());
    EXPECT_TRUE(dropped);
}
