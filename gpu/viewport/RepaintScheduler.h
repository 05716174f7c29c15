#pragma once

#include <cstdint>

namespace Nurvo::GPU {

// What the repaint scheduler needs of its widget: visibility, whether painting can happen now,
// a millisecond clock, and a widget timer. The viewport implements it with Qt; tests inject a
// clock and record the timers.
class RepaintHost
{
public:
    virtual bool IsShown() const = 0;
    virtual bool IsValidGPU() const = 0;
    virtual bool AppWindowActive() const = 0;
    virtual bool PointerInside() const = 0;
    // Ask for a widget update at once.
    virtual void RequestUpdate() = 0;
    // Monotonic milliseconds.
    virtual std::int64_t NowMS() const = 0;
    // Returns a timer id other than 0.
    virtual int StartTimer(int periodMS) = 0;
    virtual void StopTimer(int timerId) = 0;
    // Block the GUI thread briefly so a background application does not spin on its timer.
    virtual void Throttle() = 0;

protected:
    ~RepaintHost() = default;
};

// Coalesces repaint requests on one deferral timer and turns the animation requests items make
// during a frame into one 32 ms cadence. Once nothing has happened for a while the cadence slows
// to one tick per idle step: every presented frame costs a full window composition (some 20 to
// 45 ms of CPU under software OpenGL), which at 32 ms kept a core busy for ants nobody watched.
class RepaintScheduler
{
public:
    // Animation step of the tick count and the cadence interval, and its timer period.
    static constexpr int kTickMS = 32;
    static constexpr int kCadencePeriodMS = 16;
    // No input and no repaint request for this long makes the cadence idle: a frame every
    // kIdleStepTicks ticks, each advancing the animation by a single tick.
    static constexpr int kIdleAfterMS = 2000;
    static constexpr int kIdleStepTicks = 10;

    explicit RepaintScheduler(RepaintHost& host);

    // Repaint after `deferMS` at the latest; an earlier pending request is never postponed.
    void Repaint(int deferMS);
    // Hands a widget timer event over; false when `timerId` is not this scheduler's timer.
    bool OnTimer(int timerId);
    // Frame start: items then count their requests for another frame through RequestAnimation().
    void SyncAnimationTicks() { m_requests = 0; }
    void RequestAnimation() { ++m_requests; }
    // Frame end: no requests stop the timer, otherwise the 32 ms cadence runs.
    void TestAndRunAnimations();
    // The widget was hidden.
    void Stop();
    // The host's clock was replaced: elapsed time counts from its current reading.
    void RestartClock() { m_clockStart = m_lastActivity = m_host.NowMS(); }
    // The user did something (input anywhere in the application): an idle cadence speeds up at
    // once.
    void NoteActivity();
    bool Idle() const;

    int Interval() const { return m_interval; }
    int TimerId() const { return m_timerId; }
    int AnimationRequests() const { return m_requests; }
    std::uint64_t AnimationTicks() const { return m_ticks; }
    bool TickFlag() const { return m_tickFlag; }

private:
    void StopTimer();
    void StartTimer(int intervalMS, int periodMS);

    RepaintHost& m_host;
    std::int64_t m_clockStart;
    std::int64_t m_lastActivity;
    int m_interval = kTickMS;
    int m_timerId = 0;
    int m_requests = 0;
    std::uint64_t m_ticks = 0;
    bool m_tickFlag = false;
    bool m_idleCadence = false;
};

} // namespace Nurvo::GPU
