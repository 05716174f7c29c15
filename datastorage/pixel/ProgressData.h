#pragma once

#include <atomic>
#include <mutex>
#include <vector>

namespace Nurvo::DataStorage {

// Progress of long work: steps done out of an estimate, and a cancel flag that every long loop
// polls. `done` is advanced with an atomic add so a step costs no lock; everything else is
// guarded by the recursive mutex (recursive because a subclass recomputes its value while
// holding it; a standard one so that ThreadSanitizer sees it). The cancel flag is written and
// polled without the lock.
class BaseProgressData
{
public:
    BaseProgressData() = default;
    BaseProgressData(const BaseProgressData&) = delete;
    BaseProgressData& operator=(const BaseProgressData&) = delete;
    virtual ~BaseProgressData() = default;

    virtual void addDone() { done_.fetch_add(1, std::memory_order_relaxed); }
    virtual void addDone(int steps) { done_.fetch_add(steps, std::memory_order_relaxed); }

    // Starts a task of `steps` steps: done goes back to 0.
    void setEstimate(int steps);
    int estimate() const;
    int done() const { return done_.load(std::memory_order_relaxed); }
    // done / estimate, 0 while the estimate is below 1; not clamped.
    double baseProgressCoeff() const;

    void cancel() { cancel_.store(true, std::memory_order_relaxed); }
    bool isCanceled() const { return cancel_.load(std::memory_order_relaxed); }

    std::recursive_mutex& mutex() const { return mutex_; }

protected:
    int estimate_ = 0;
    std::atomic<int> done_{0};
    mutable std::recursive_mutex mutex_;
    std::atomic<bool> cancel_{false};
    // Cleared with the cancel flag by reset(); nothing reads it yet.
    bool secondFlag_ = false;
};

// Adds isolation: a routine reports its own 0..1 progress and the enclosing job maps it onto
// the sub-range that the routine stands for (see ProgressDataIsolation).
class ProgressData : public BaseProgressData
{
public:
    struct sIsolationInfo
    {
        int estimate;
        double base;
        double accumulated;
        double span;
        double scale;
    };

    void addDone() override;
    void addDone(int steps) override;

    // Recomputes the overall value from the steps done.
    void UpdateDone();
    // Opens a nested task; use through ProgressDataIsolation.
    void startIsolation();
    // Closes the innermost nested task; the guard calls it.
    void endIsolation();
    // Size of the next sub-step of the current task, as a fraction of the task.
    void setComplexity(double fraction);
    // As new, between jobs.
    void reset();

    // The overall progress, normally 0..1.
    double value() const;
    // The value mapped onto the progress bar: bar start + value * bar range, rounded half away
    // from zero (with the defaults: percent).
    int progressBarDone() const;
    void setProgressBar(int start, int range);
    int progressBarMinimum() const;
    int progressBarRange() const;

    // Simple mode switches isolation off: value = done / estimate.
    void setSimple(bool simple);
    bool isSimple() const;

    // Read for tests and diagnostics.
    double accumulated() const;
    double span() const;
    int isolationDepth() const;

private:
    double value_ = 0;
    double base_ = 0;
    double accumulated_ = 0;
    double span_ = 1;
    double scale_ = 1;
    std::vector<sIsolationInfo> stack_;
    int barStart_ = 0;
    int barRange_ = 100;
    bool simple_ = false;
};

// Scope guard of one nested task; a null progress makes it do nothing.
class ProgressDataIsolation
{
public:
    explicit ProgressDataIsolation(ProgressData* data);
    ~ProgressDataIsolation();
    ProgressDataIsolation(const ProgressDataIsolation&) = delete;
    ProgressDataIsolation& operator=(const ProgressDataIsolation&) = delete;

private:
    ProgressData* data_;
};

} // namespace Nurvo::DataStorage
