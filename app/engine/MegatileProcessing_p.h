#pragma once

#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ProgressData.h"

#include <mutex>

// Pieces of the megatile walk that do not depend on the sample types.
namespace Nurvo::Detail {

template <class T>
constexpr DataStorage::ChannelType megatileSampleType();
template <>
constexpr DataStorage::ChannelType megatileSampleType<unsigned char>()
{
    return DataStorage::TypeU8;
}

// The worker index of the calling thread during a walk (0 outside one).
void setMegatileWorker(int worker);
int megatileWorker();

// The parallel walk's share of the caller's progress: workers credit fractions of the whole
// rectangle, which reach the caller's record as steps of a fixed estimate (under a mutex, as
// several workers report at once).
class MegatileCredit
{
public:
    static constexpr int Scale = 1 << 20;

    // progress may be null; else it is inside the walk's isolation with estimate Scale.
    explicit MegatileCredit(DataStorage::ProgressData* progress) : progress_(progress) {}

    void add(double fraction);
    DataStorage::ProgressData* progress() const { return progress_; }

private:
    DataStorage::ProgressData* progress_;
    std::mutex mutex_;
    double credited_ = 0;
    int reported_ = 0;
};

// The progress record one worker hands to processMegatile in a parallel walk: the subclass
// sets its estimate and adds steps as on a serial walk; each step credits the piece's share
// pro rata and brings the caller's cancel flag over, so the subclass's polls see it.
class MegatileWorkerProgress : public DataStorage::ProgressData
{
public:
    explicit MegatileWorkerProgress(MegatileCredit& credit) : credit_(credit) {}

    // The next piece stands for `share` of the walk.
    void beginPiece(double share);
    // Credits what the piece's steps left unreported.
    void finishPiece();

    void addDone() override { addDone(1); }
    void addDone(int steps) override;

private:
    MegatileCredit& credit_;
    double share_ = 0;
    double pieceCredited_ = 0;
};

} // namespace Nurvo::Detail
