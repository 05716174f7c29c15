#include "app/engine/doProcess.h"

#include "app/engine/CoverTestSupport.h"
#include "cmm/profile/RGBTestProfiles.h"
#include "datastorage/pixel/WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <random>
#include <stdexcept>
#include <string>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;

// The document, the history and the last result before a covering that must change none.
struct Unchanged
{
    explicit Unchanged(Editor& ed)
        : ed(ed), layer(bytesOf(ed.layer())), result(bytesOf(ed.data.resultPlane)), steps(ed.steps())
    {
    }
    void check() const
    {
        EXPECT_EQ(bytesOf(ed.layer()), layer);
        EXPECT_EQ(bytesOf(ed.data.resultPlane), result);
        EXPECT_EQ(ed.steps(), steps);
        EXPECT_FALSE(ed.ws.InTransaction());
        EXPECT_FALSE(ed.data.canRedo());
    }
    Editor& ed;
    std::vector<unsigned char> layer;
    std::vector<unsigned char> result;
    int steps;
};

// A small scene with one covering done and undone, so that resultPlane holds an earlier result
// and the history has no redo step left afterwards.
void prepare(Editor& ed)
{
    openSmallScene(ed);
    ASSERT_TRUE(coverLikeMainWindow(ed, s_palvorineOpt()).committed);
    ed.data.undo();
    ed.data.doSelectAction(SelectAll);
    ed.data.undo();
    ed.select(discMask(160, 120, 79.5, 59.5, 50.0, false));
}

// Every progress step of one covering, counted on whichever thread makes it.
int stepsOfOneCovering(Editor& ed)
{
    std::atomic<int> calls{0};
    ed.job.progress.stepHook = [&calls] { ++calls; };
    EXPECT_TRUE(coverLikeMainWindow(ed, s_palvorineOpt()).committed);
    ed.job.progress.stepHook = nullptr;
    ed.data.undo();
    ed.select(discMask(160, 120, 79.5, 59.5, 50.0, false));
    return calls.load();
}

TEST(CoverJobFailureTest, CancelAtEveryProgressPointChangesNothing)
{
    Editor ed;
    prepare(ed);
    const int total = stepsOfOneCovering(ed);
    ASSERT_GT(total, 40);
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("cancelled at step " + std::to_string(k) + " of " + std::to_string(total));
        const Unchanged unchanged(ed);
        std::atomic<int> calls{0};
        doProcess* job = &ed.job;
        ed.job.progress.stepHook = [&calls, k, job] {
            if (++calls == k)
                job->setCancel();
        };
        const CoverOutcome outcome = coverLikeMainWindow(ed, s_palvorineOpt());
        ed.job.progress.stepHook = nullptr;
        EXPECT_TRUE(outcome.started);
        EXPECT_FALSE(outcome.committed);
        EXPECT_TRUE(ed.job.errorText.isEmpty()) << ed.job.errorText.toStdString();
        unchanged.check();
        if (HasFailure())
            break;
    }
}

// Failures inside the run, also on the numerics' worker threads, end in errorText and a
// rollback; the thread body lets nothing escape.
TEST(CoverJobFailureTest, FailuresEndInAMessageAndARollback)
{
    Editor ed;
    prepare(ed);
    const int total = stepsOfOneCovering(ed);
    const QString noMemory = QCoreApplication::translate("Tessavane", "Not enough memory to cover the selection...");
    struct Case
    {
        int at;
        bool allocation; // else another exception
        QString message;
    };
    const Case cases[] = {
        {1, true, noMemory},
        {total / 4, true, noMemory},
        {total / 2, true, noMemory},
        {total * 3 / 4, true, noMemory},
        {total - 1, true, noMemory},
        {total / 3, false, QStringLiteral("image processing failed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("thrown at step " + std::to_string(c.at) + " of " + std::to_string(total));
        const Unchanged unchanged(ed);
        std::atomic<int> calls{0};
        ed.job.progress.stepHook = [&calls, c] {
            if (++calls == c.at) {
                if (c.allocation)
                    throw std::bad_alloc();
                throw std::runtime_error("a fault in the covering");
            }
        };
        const CoverOutcome outcome = coverLikeMainWindow(ed, s_palvorineOpt());
        ed.job.progress.stepHook = nullptr;
        EXPECT_TRUE(outcome.started);
        EXPECT_FALSE(outcome.committed);
        EXPECT_EQ(ed.job.errorText, c.message);
        EXPECT_FALSE(ed.job.progress.isCanceled());
        unchanged.check();
    }
}

TEST(CoverJobFailureTest, RunsAndThreadCountsGiveTheSameBytes)
{
    Editor ed;
    openSmallScene(ed);
    s_palvorineOpt options;
    options.angle = 20;
    std::vector<std::vector<unsigned char>> results;
    for (int threads : {2, 2, 1}) {
        ed.job.setWorkerThreads(threads);
        ASSERT_TRUE(coverLikeMainWindow(ed, options).committed);
        results.push_back(bytesOf(ed.layer()));
        ed.data.undo();
    }
    EXPECT_EQ(results[0], results[1]) << "two runs";
    EXPECT_EQ(results[0], results[2]) << "one thread and two";
}

// Every stage that splits its work (patches, smoothing, seeds, sampling, shading) must give the
// bytes of one thread, also with more threads than the smoothing and shading have rows to share
// per band and than the seed integration keeps fields, on the bytes' road of an 8-bit sRGB photo
// and on the floats' road of a 16-bit photo in another profile; and a job made without a count
// takes the pixel store's, the cores the process may use.
TEST(CoverJobFailureTest, EveryThreadCountGivesTheBytesOfOne)
{
    const int w = 330, h = 250;
    const Rgb photo = spherePhoto(w, h, 110.0);
    std::vector<std::uint16_t> deep(photo.bytes.size());
    for (std::size_t i = 0; i < deep.size(); ++i)
        deep[i] = std::uint16_t(photo.bytes[i] * 257 + (i * 37) % 200);
    PixelPlane wide(rgbFormat(TypeU16), SizeT<int>(w, h), adobeRGB());
    setData(wide, RectT<int>(0, 0, w, h), deep.data(), unsigned(w) * 6u, rgbFormat(TypeU16));
    struct Case
    {
        const char* name;
        PixelPlane plane;
    };
    const Case cases[] = {{"8-bit sRGB", planeOf(photo, srgbProfile())}, {"16-bit Adobe RGB", wide}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        ed.open(c.plane);
        // Off centre and soft, so that bands meet masked and unmasked rows and partial mask values.
        ed.select(discMask(w, h, 171.5, 118.0, 104.0, false, 3.0));
        ed.data.texturePlane = planeOf(noiseImage(48, 40, 11), srgbProfile());
        ed.data.recoloredTexture = ed.data.texturePlane;
        s_palvorineOpt options;
        options.angle = -35;
        options.deepness = 1.5f;
        options.warping = 1.4f;

        ed.job.setWorkerThreads(1);
        ASSERT_TRUE(coverLikeMainWindow(ed, options).committed);
        const std::vector<unsigned char> reference = bytesOf(ed.layer());
        ed.data.undo();
        for (int threads : {2, 3, 8, 13}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            ed.job.setWorkerThreads(threads);
            ASSERT_TRUE(coverLikeMainWindow(ed, options).committed);
            EXPECT_TRUE(bytesOf(ed.layer()) == reference);
            ed.data.undo();
        }
    }

    Editor ed;
    DataStorage::setWorkerThreads(6);
    EXPECT_EQ(doProcess(ed.data).workerThreads(), 6);
    DataStorage::setWorkerThreads(0);
    EXPECT_EQ(doProcess(ed.data).workerThreads(), DataStorage::workerThreads());
}

// Cancels from the GUI thread at random moments; also the ThreadSanitizer run's workload.
TEST(CoverJobFailureTest, CancelAtRandomMoments)
{
    Editor ed;
    prepare(ed);
    std::mt19937 rng(20261218);
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        const Unchanged unchanged(ed);
        const auto start = std::chrono::steady_clock::now();
        const auto delay = std::chrono::microseconds(rng() % 60000);
        doProcess* job = &ed.job;
        const CoverOutcome outcome = coverLikeMainWindow(ed, s_palvorineOpt(), [job, start, delay] {
            if (std::chrono::steady_clock::now() - start >= delay)
                job->setCancel();
        });
        EXPECT_TRUE(ed.job.errorText.isEmpty());
        if (outcome.committed) {
            EXPECT_EQ(ed.steps(), unchanged.steps + 1);
            ed.data.undo();
            ed.select(discMask(160, 120, 79.5, 59.5, 50.0, false));
        } else {
            unchanged.check();
        }
    }
}

} // namespace
} // namespace Nurvo::Test
