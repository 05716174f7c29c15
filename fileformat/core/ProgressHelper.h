#pragma once

namespace Nurvo::DataStorage {
class ProgressData;
}

namespace Nurvo::Document::FileFormat {

// The readers' and writers' view of an optional progress record (shared with the GUI, which
// may set its cancel flag at any time). A null record makes every operation a no-operation.
class ProgressHelper
{
public:
    explicit ProgressHelper(DataStorage::ProgressData* progress = nullptr) : progress_(progress) {}

    // The next task has n steps, none done.
    void setEstimate(int n);
    // Throws FileFormatError "Canceled by user" when the cancel flag is set, else one step.
    void NextStep();
    // The next steps fill the share c of the whole bar (cut to what is left of it).
    void setComplexity(double c);

    DataStorage::ProgressData* data() const { return progress_; }

private:
    DataStorage::ProgressData* progress_;
};

} // namespace Nurvo::Document::FileFormat
