#include "ProgressHelper.h"

#include "datastorage/pixel/ProgressData.h"
#include "FileFormatBase.h"
#include "FileFormatError.h"

namespace Nurvo::Document::FileFormat {

void ProgressHelper::setEstimate(int n)
{
    if (progress_)
        progress_->setEstimate(n);
}

void ProgressHelper::NextStep()
{
    if (!progress_)
        return;
    if (progress_->isCanceled())
        throw FileFormatError(FormatText("Canceled by user"));
    progress_->addDone();
}

void ProgressHelper::setComplexity(double c)
{
    // The record's own rule is the one asked for: fold the finished part of the current step
    // into the base, then size the next one.
    if (progress_)
        progress_->setComplexity(c);
}

} // namespace Nurvo::Document::FileFormat
