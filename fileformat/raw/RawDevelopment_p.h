#pragma once

#include "datastorage/pixel/ProgressData.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"

namespace Nurvo::Document::FileFormat {

// The development steps end a cancelled load as a failure, never with a half-processed plane.
inline void throwIfCanceled(const DataStorage::ProgressData* progress)
{
    if (progress && progress->isCanceled())
        throw FileFormatError(FormatText("Canceled by user"));
}

} // namespace Nurvo::Document::FileFormat
