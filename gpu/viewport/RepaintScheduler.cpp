#include "gpu/viewport/RepaintScheduler.h"

namespace Nurvo::GPU {

RepaintScheduler::RepaintScheduler(RepaintHost& host)
    : m_host(host)
    , m_clockStart(host.NowMS())
{
}

void RepaintScheduler::Repaint(int deferMS)
{
    if (!m_host.IsShown())
        return;
    // A negative deferral would start a timer with a negative period.
    if (deferMS < 0)
        deferMS = 0;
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
    m_ticks += std::uint64_t(ticks);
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
    if (m_timerId != 0 && m_interval >= kTickMS && m_interval <= 2 * kTickMS)
        return;
    if (m_timerId != 0)
        StopTimer();
    else
        m_clockStart = m_host.NowMS();
    StartTimer(kTickMS, kCadencePeriodMS);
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
}

void RepaintScheduler::StartTimer(int intervalMS, int periodMS)
{
    m_interval = intervalMS;
    m_timerId = m_host.StartTimer(periodMS);
}

} // namespace Nurvo::GPU
