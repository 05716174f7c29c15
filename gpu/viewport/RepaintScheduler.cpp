#include "gpu/viewport/RepaintScheduler.h"

#include <algorithm>

namespace Nurvo::GPU {

RepaintScheduler::RepaintScheduler(RepaintHost& host)
    : m_host(host)
    , m_clockStart(host.NowMS())
    , m_lastActivity(m_clockStart)
{
}

void RepaintScheduler::Repaint(int deferMS)
{
    if (!m_host.IsShown())
        return;
    // A negative deferral would start a timer with a negative period.
    if (deferMS < 0)
        deferMS = 0;
    m_lastActivity = m_host.NowMS();
    // In the background the timer is throttled, so a prompt request goes straight to the widget.
    if (m_host.IsValidGPU() && !m_host.AppWindowActive() && deferMS < kTickMS) {
        m_host.RequestUpdate();
        return;
    }
    ++m_requests;
    if (m_timerId != 0) {
        // Compared in 64 bits: twice a huge deferral must not wrap.
        if (2 * std::int64_t(deferMS) >= m_interval)
            return;
        // Leaving an idle step: the ticks count from now, its remainder would make the ants jump.
        if (m_idleCadence)
            m_clockStart = m_host.NowMS();
        StopTimer();
    } else {
        m_clockStart = m_host.NowMS();
    }
    StartTimer(deferMS, deferMS / 2);
}

bool RepaintScheduler::OnTimer(int timerId)
{
    if (timerId == 0 || timerId != m_timerId)
        return false;
    const std::int64_t elapsed = m_host.NowMS() - m_clockStart;
    if (elapsed < m_interval)
        return true;
    const std::int64_t ticks = elapsed / kTickMS;
    m_clockStart += ticks * kTickMS;
    m_ticks += m_idleCadence ? std::min<std::uint64_t>(std::uint64_t(ticks), 1) : std::uint64_t(ticks);
    m_tickFlag = true;
    if (m_host.IsValidGPU() && (m_host.AppWindowActive() || m_host.PointerInside()))
        m_host.RequestUpdate();
    else
        m_host.Throttle();
    return true;
}

void RepaintScheduler::TestAndRunAnimations()
{
    m_tickFlag = false;
    if (m_requests == 0) {
        StopTimer();
        return;
    }
    const bool idle = Idle();
    const int cadence = idle ? kIdleStepTicks * kTickMS : kTickMS;
    if (m_timerId != 0 && m_idleCadence == idle && m_interval >= cadence && m_interval <= 2 * cadence)
        return;
    if (m_timerId != 0)
        StopTimer();
    else
        m_clockStart = m_host.NowMS();
    StartTimer(cadence, idle ? cadence / 2 : kCadencePeriodMS);
    m_idleCadence = idle;
}

bool RepaintScheduler::Idle() const
{
    return m_host.NowMS() - m_lastActivity >= kIdleAfterMS;
}

void RepaintScheduler::NoteActivity()
{
    m_lastActivity = m_host.NowMS();
    // The next step comes at the active cadence rather than after the rest of an idle one.
    if (m_idleCadence && m_timerId != 0)
        Repaint(kTickMS);
}

void RepaintScheduler::Stop()
{
    StopTimer();
}

void RepaintScheduler::StopTimer()
{
    if (m_timerId != 0)
        m_host.StopTimer(m_timerId);
    m_timerId = 0;
    m_idleCadence = false;
}

void RepaintScheduler::StartTimer(int intervalMS, int periodMS)
{
    m_interval = intervalMS;
    m_timerId = m_host.StartTimer(periodMS);
}

} // namespace Nurvo::GPU
