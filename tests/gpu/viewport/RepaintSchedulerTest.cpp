// Repaint coalescing and the animation cadence, driven by an injected clock and a host that
// records the timers it is asked for.
#include "gpu/viewport/RepaintScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Nurvo::GPU;

namespace {
namespace RepaintSchedulerTestFile {

struct FakeHost : RepaintHost
{
    bool shown = true;
    bool valid = true;
    bool active = true;
    bool inside = false;
    std::int64_t now = 1000;
    int nextId = 7;
    int updates = 0;
    int throttles = 0;
    std::vector<int> running;  // ids of started, not yet stopped timers
    std::vector<int> periods;  // every period asked for, in order

    bool IsShown() const override { return shown; }
    bool IsValidGPU() const override { return valid; }
    bool AppWindowActive() const override { return active; }
    bool PointerInside() const override { return inside; }
    void RequestUpdate() override { ++updates; }
    std::int64_t NowMS() const override { return now; }
    int StartTimer(int periodMS) override
    {
        periods.push_back(periodMS);
        running.push_back(nextId);
        return nextId++;
    }
    void StopTimer(int timerId) override
    {
        for (auto it = running.begin(); it != running.end(); ++it)
            if (*it == timerId) {
                running.erase(it);
                return;
            }
        ADD_FAILURE() << "stopped timer " << timerId << " that was not running";
    }
    void Throttle() override { ++throttles; }
};

// Each case: the requests made in order (with the clock advanced before each), and the pending
// interval, timer periods asked for and immediate updates that must result.
TEST(RepaintSchedulerTest, CoalescesRequestsOnOneTimer)
{
    struct Step { std::int64_t advance; int defer; };
    struct Case {
        std::string name;
        bool shown, valid, active;
        std::vector<Step> steps;
        int interval;               // pending interval afterwards (32 when no timer ever ran)
        bool timer;                 // a timer runs afterwards
        std::vector<int> periods;   // periods of every timer started
        int updates;
    };
    const std::vector<Case> cases = {
        {"first request starts half-period timer", true, true, true, {{0, 500}}, 500, true, {250}, 0},
        {"pending 1 ms kept by a later 1 ms", true, true, true, {{0, 1}, {3, 1}}, 1, true, {0}, 0},
        {"pending 1 ms kept by a later 500 ms", true, true, true, {{0, 1}, {0, 500}}, 1, true, {0}, 0},
        {"pending 500 ms replaced by 1 ms", true, true, true, {{0, 500}, {100, 1}}, 1, true, {250, 0}, 0},
        {"exactly half the pending interval keeps it", true, true, true, {{0, 100}, {0, 50}}, 100, true, {50}, 0},
        {"just under half replaces it", true, true, true, {{0, 100}, {0, 49}}, 49, true, {50, 24}, 0},
        {"hidden: nothing", false, true, true, {{0, 0}, {0, 1}, {0, 500}}, 32, false, {}, 0},
        {"no active window: prompt update, no timer", true, true, false, {{0, 0}, {0, 31}}, 32, false, {}, 2},
        {"no active window, long deferral still timed", true, true, false, {{0, 32}}, 32, true, {16}, 0},
        {"no context: timed even without a window", true, false, false, {{0, 1}}, 1, true, {0}, 0},
        {"negative deferral counts as 0", true, true, true, {{0, -5}}, 0, true, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.shown = c.shown;
        host.valid = c.valid;
        host.active = c.active;
        RepaintScheduler s(host);
        for (const Step& step : c.steps) {
            host.now += step.advance;
            s.Repaint(step.defer);
        }
        EXPECT_EQ(s.Interval(), c.interval);
        EXPECT_EQ(s.TimerId() != 0, c.timer);
        EXPECT_EQ(host.running.size(), c.timer ? 1u : 0u);
        if (c.timer) {
            EXPECT_EQ(host.running.front(), s.TimerId());
        }
        EXPECT_EQ(host.periods, c.periods);
        EXPECT_EQ(host.updates, c.updates);
    }
}

// The deferral is measured from the first request; a replacing request keeps that start, so a
// 500 ms deferral replaced after 100 ms by a 1 ms one fires at the next tick.
TEST(RepaintSchedulerTest, TimerFiresOnceTheDeferralElapsedAndCountsTicks)
{
    struct Case {
        std::string name;
        int defer;
        std::int64_t replaceAfter;  // -1: no second request
        int replaceDefer;
        std::int64_t fireAt;        // ms after the first request
        bool active, inside;
        int updates, throttles;
        std::uint64_t ticks;
        bool tickFlag;
    };
    const std::vector<Case> cases = {
        {"before the deferral: nothing", 500, -1, 0, 499, true, false, 0, 0, 0, false},
        {"at the deferral: update and ticks", 500, -1, 0, 500, true, false, 1, 0, 15, true},
        {"replaced deferral measured from the first request", 500, 100, 1, 101, true, false, 1, 0, 3, true},
        {"short deferral: update with no whole tick", 1, -1, 0, 5, true, false, 1, 0, 0, true},
        {"background, pointer inside: update", 40, -1, 0, 70, false, true, 1, 0, 2, true},
        {"background, pointer outside: throttled", 40, -1, 0, 70, false, false, 0, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        RepaintScheduler s(host);
        const std::int64_t start = host.now;
        s.Repaint(c.defer);
        if (c.replaceAfter >= 0) {
            host.now = start + c.replaceAfter;
            s.Repaint(c.replaceDefer);
        }
        host.active = c.active;
        host.inside = c.inside;
        host.now = start + c.fireAt;
        const int id = s.TimerId();
        EXPECT_FALSE(s.OnTimer(id + 100));  // another object's timer
        EXPECT_FALSE(s.OnTimer(0));
        EXPECT_TRUE(s.OnTimer(id));
        EXPECT_EQ(host.updates, c.updates);
        EXPECT_EQ(host.throttles, c.throttles);
        EXPECT_EQ(s.AnimationTicks(), c.ticks);
        EXPECT_EQ(s.TickFlag(), c.tickFlag);
        EXPECT_EQ(s.TimerId(), id);  // the timer keeps running until the frame ends
    }
}

// Ticks advance the clock by whole 32 ms steps only, so the remainder carries to the next tick.
TEST(RepaintSchedulerTest, TicksCarryTheRemainder)
{
    FakeHost host;
    RepaintScheduler s(host);
    s.SyncAnimationTicks();
    s.RequestAnimation();
    s.TestAndRunAnimations();
    ASSERT_EQ(s.Interval(), 32);
    const std::int64_t start = host.now;
    const std::vector<std::pair<std::int64_t, std::uint64_t>> fires = {
        {31, 0}, {50, 1}, {63, 1}, {64, 2}, {200, 6}};
    for (const auto& [at, ticks] : fires) {
        host.now = start + at;
        s.OnTimer(s.TimerId());
        EXPECT_EQ(s.AnimationTicks(), ticks) << "at " << at;
    }
}

// The end of a frame: no requests stop the timer; requests keep a 32 to 64 ms timer and replace
// any other one (or none) with the 32 ms cadence on a 16 ms timer.
TEST(RepaintSchedulerTest, FrameEndRunsTheAnimationCadence)
{
    struct Case {
        std::string name;
        int pendingDefer;   // -1: no timer before the frame
        int requests;
        bool timer;
        int interval;
        std::vector<int> periods;
    };
    const std::vector<Case> cases = {
        {"no requests, no timer", -1, 0, false, 32, {}},
        {"no requests stop a pending timer", 500, 0, false, 500, {250}},
        {"requests start the cadence", -1, 2, true, 32, {16}},
        {"requests replace a 1 ms timer", 1, 1, true, 32, {0, 16}},
        {"requests replace a 500 ms timer", 500, 1, true, 32, {250, 16}},
        {"requests keep a 32 ms timer", 32, 1, true, 32, {16}},
        {"requests keep a 64 ms timer", 64, 1, true, 64, {32}},
        {"requests replace a 65 ms timer", 65, 1, true, 32, {32, 16}},
        {"requests replace a 31 ms timer", 31, 1, true, 32, {15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        RepaintScheduler s(host);
        if (c.pendingDefer >= 0)
            s.Repaint(c.pendingDefer);
        s.SyncAnimationTicks();
        EXPECT_EQ(s.AnimationRequests(), 0);
        for (int i = 0; i < c.requests; ++i)
            s.RequestAnimation();
        s.TestAndRunAnimations();
        EXPECT_FALSE(s.TickFlag());
        EXPECT_EQ(s.TimerId() != 0, c.timer);
        EXPECT_EQ(host.running.size(), c.timer ? 1u : 0u);
        EXPECT_EQ(s.Interval(), c.interval);
        EXPECT_EQ(host.periods, c.periods);
    }
}

// A pending cadence is not postponed by a slower request, and hiding stops it.
TEST(RepaintSchedulerTest, CadenceKeptByRequestsAndStoppedOnHide)
{
    FakeHost host;
    RepaintScheduler s(host);
    s.RequestAnimation();
    s.TestAndRunAnimations();
    const int id = s.TimerId();
    ASSERT_NE(id, 0);
    s.Repaint(500);
    s.Repaint(16);
    EXPECT_EQ(s.TimerId(), id);
    EXPECT_EQ(s.Interval(), 32);
    s.Repaint(15);  // under half: a faster deferral replaces it
    EXPECT_NE(s.TimerId(), id);
    EXPECT_EQ(s.Interval(), 15);
    s.Stop();
    EXPECT_EQ(s.TimerId(), 0);
    EXPECT_TRUE(host.running.empty());
    s.Stop();  // twice is harmless
    EXPECT_TRUE(host.running.empty());
}

// Left alone, the animation slows to one tick per idle step, so an unwatched selection no longer
// costs a frame every 32 ms; input or a repaint request brings the full cadence back at once.
TEST(RepaintSchedulerTest, IdleCadenceStepsOneTickAndActivityRestoresIt)
{
    FakeHost host;
    RepaintScheduler s(host);
    int frames = 0;
    // The viewport's 16 ms timer events; each update it asks for is a frame whose items animate.
    const auto runTo = [&](std::int64_t until) {
        while (host.now < until) {
            host.now += 16;
            const int before = host.updates;
            s.OnTimer(s.TimerId());
            if (host.updates != before) {
                s.SyncAnimationTicks();
                s.RequestAnimation();
                s.TestAndRunAnimations();
                ++frames;
            }
        }
    };
    const std::int64_t start = host.now;
    const int idleInterval = RepaintScheduler::kIdleStepTicks * RepaintScheduler::kTickMS;
    s.RequestAnimation();
    s.TestAndRunAnimations();

    runTo(start + RepaintScheduler::kIdleAfterMS - 16);
    EXPECT_FALSE(s.Idle());
    EXPECT_EQ(s.Interval(), RepaintScheduler::kTickMS);
    EXPECT_EQ(s.AnimationTicks(), std::uint64_t((RepaintScheduler::kIdleAfterMS - 16) / RepaintScheduler::kTickMS));

    runTo(start + RepaintScheduler::kIdleAfterMS + 16);
    ASSERT_TRUE(s.Idle());
    EXPECT_EQ(s.Interval(), idleInterval);
    EXPECT_EQ(host.periods.back(), idleInterval / 2);
    EXPECT_EQ(host.running.size(), 1u);

    struct Case
    {
        std::string name;
        std::function<void()> wake;
    };
    const std::vector<Case> cases = {
        {"input", [&] { s.NoteActivity(); }},
        {"a repaint request", [&] { s.Repaint(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runTo(host.now + RepaintScheduler::kIdleAfterMS); // idle for sure
        ASSERT_EQ(s.Interval(), idleInterval);
        std::uint64_t ticks = s.AnimationTicks();
        frames = 0;
        runTo(host.now + 10 * idleInterval);
        EXPECT_EQ(frames, 10);
        EXPECT_EQ(s.AnimationTicks(), ticks + 10) << "one tick per idle step";

        c.wake();
        EXPECT_FALSE(s.Idle());
        EXPECT_LE(s.Interval(), RepaintScheduler::kTickMS) << "no wait for the rest of an idle step";
        ticks = s.AnimationTicks();
        frames = 0;
        runTo(host.now + 10 * RepaintScheduler::kTickMS);
        EXPECT_EQ(s.Interval(), RepaintScheduler::kTickMS);
        EXPECT_GE(frames, 9);
        EXPECT_EQ(s.AnimationTicks(), ticks + 10) << "every 32 ms tick counts again";
        EXPECT_EQ(host.running.size(), 1u);
    }
}

}  // namespace RepaintSchedulerTestFile
} // namespace
