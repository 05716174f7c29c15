#pragma once

// A progress record for the RAW readers' share tests.
#include "datastorage/pixel/ProgressData.h"

#include <mutex>
#include <vector>

namespace RawKit {

// A progress record that keeps, step by step, where the load's range stood; a lock of its own
// keeps the entries in the order the values were reached when steps come from several threads.
class RecordingProgress : public Nurvo::DataStorage::ProgressData
{
public:
    struct Step
    {
        int depth;
        double span;
        double value;
    };

    void addDone() override { addDone(1); }
    void addDone(int steps) override
    {
        std::lock_guard<std::mutex> lock(recording_);
        ProgressData::addDone(steps);
        this->steps.push_back({isolationDepth(), span(), value()});
    }

    std::vector<Step> steps;

private:
    std::mutex recording_;
};

} // namespace RawKit
