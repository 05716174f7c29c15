/*
 * Turns step counts into one overall progress value for work made of nested tasks. Unless simple
 * mode is on, value_ is computed inside the current task's window: base_ is where the task began
 * and scale_ is how much of the whole it covers. Opening a nested task pushes the enclosing window
 * onto stack_ and starts a full one; closing it restores the old window with its span counted as
 * used. For a sized sub-step, call setComplexity first, then open the isolation, then call
 * setEstimate.
 */
#include "datastorage/pixel/ProgressData.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::DataStorage {

using Locker = std::lock_guard<std::recursive_mutex>;

void BaseProgressData::setEstimate(int steps)
{
    Locker lock(mutex_);
    estimate_ = steps;
    done_.store(0, std::memory_order_relaxed);
}

int BaseProgressData::estimate() const
{
    Locker lock(mutex_);
    return estimate_;
}

double BaseProgressData::baseProgressCoeff() const
{
    Locker lock(mutex_);
    if (estimate_ < 1)
        return 0.0;
    return double(done_.load(std::memory_order_relaxed)) / estimate_;
}

void ProgressData::addDone()
{
    done_.fetch_add(1, std::memory_order_relaxed);
    // The value is recomputed from the counter, not bumped, so the last thread through the lock
    // accounts for the steps of those before it.
    UpdateDone();
}

void ProgressData::addDone(int steps)
{
    done_.fetch_add(steps, std::memory_order_relaxed);
    UpdateDone();
}

void ProgressData::UpdateDone()
{
    Locker lock(mutex_);
    const double coeff = baseProgressCoeff();
    // With base_ 0.5, scale_ 0.25, accumulated_ 0.5, span_ 0.5 and 5 of 10 steps done, this gives
    // 0.5 + 0.25 * 0.75 = 0.6875. The clamp keeps surplus steps inside the task's window.
    value_ = simple_ ? coeff : base_ + scale_ * std::min(1.0, accumulated_ + span_ * coeff);
}

void ProgressData::startIsolation()
{
    Locker lock(mutex_);
    if (simple_)
        return;
    const int done = done_.load(std::memory_order_relaxed);
    // Fold the steps the enclosing task has done so far into its accumulated share.
    if (done > 0 && estimate_ > 0)
        accumulated_ += std::min(1.0, double(done) / estimate_) * span_;
    // Pushed after the fold, because done_ is zeroed next and endIsolation brings back no step
    // count.
    stack_.push_back({estimate_, base_, accumulated_, span_, scale_});
    scale_ *= span_;
    done_.store(0, std::memory_order_relaxed);
    base_ = value_;
    accumulated_ = 0;
    span_ = 1;
}

void ProgressData::endIsolation()
{
    Locker lock(mutex_);
    if (simple_ || stack_.empty())
        return;
    const sIsolationInfo s = stack_.back();
    stack_.pop_back();
    done_.store(0, std::memory_order_relaxed);
    estimate_ = s.estimate;
    base_ = s.base;
    span_ = s.span;
    scale_ = s.scale;
    accumulated_ = s.accumulated + s.span;
    // A task whose sub-steps were not sized restarts its range for each nested task.
    if (accumulated_ == 1.0 && s.span == 1.0)
        accumulated_ = 0;
}

void ProgressData::setComplexity(double fraction)
{
    Locker lock(mutex_);
    if (simple_)
        return;
    const int done = done_.load(std::memory_order_relaxed);
    if (done > 0 && estimate_ > 0) {
        accumulated_ += std::min(1.0, double(done) / estimate_) * span_;
        done_.store(0, std::memory_order_relaxed);
    }
    // Capped at what is left of the task: with 0.75 used, a fraction of 0.5 becomes a span of
    // 0.25.
    span_ = fraction + accumulated_ > 1.0 ? 1.0 - accumulated_ : fraction;
}

void ProgressData::reset()
{
    Locker lock(mutex_);
    if (simple_)
        return;
    estimate_ = 0;
    done_.store(0, std::memory_order_relaxed);
    cancel_.store(false, std::memory_order_relaxed);
    secondFlag_ = false;
    value_ = 0;
    base_ = 0;
    accumulated_ = 0;
    span_ = 1;
    scale_ = 1;
    stack_.clear();
}

double ProgressData::value() const
{
    Locker lock(mutex_);
    return value_;
}

int ProgressData::progressBarDone() const
{
    Locker lock(mutex_);
    // Start 10, range 50 and value 0.25 give 22.5, reported as 23.
    return int(std::lround(barStart_ + value_ * barRange_));
}

void ProgressData::setProgressBar(int start, int range)
{
    Locker lock(mutex_);
    barStart_ = start;
    barRange_ = range;
}

int ProgressData::progressBarMinimum() const
{
    Locker lock(mutex_);
    return barStart_;
}

int ProgressData::progressBarRange() const
{
    Locker lock(mutex_);
    return barRange_;
}

void ProgressData::setSimple(bool simple)
{
    Locker lock(mutex_);
    simple_ = simple;
}

bool ProgressData::isSimple() const
{
    Locker lock(mutex_);
    return simple_;
}

double ProgressData::accumulated() const
{
    Locker lock(mutex_);
    return accumulated_;
}

double ProgressData::span() const
{
    Locker lock(mutex_);
    return span_;
}

int ProgressData::isolationDepth() const
{
    Locker lock(mutex_);
    return int(stack_.size());
}

ProgressDataIsolation::ProgressDataIsolation(ProgressData* data) : data_(data)
{
    if (data_)
        data_->startIsolation();
}

// Runs during exception unwinding too, which keeps pushes and pops paired. The progress object
// must outlive the guard.
ProgressDataIsolation::~ProgressDataIsolation()
{
    if (data_)
        data_->endIsolation();
}

} // namespace Nurvo::DataStorage
