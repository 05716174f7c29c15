#pragma once

#include "cmm/transform/cProcessing.h"
#include "cmm/transform/cXForm.h"

namespace Nurvo::DataStorage {

// A new conversion object over a transform: a fixed-format processor for the 320 common pairs
// of packed layouts, the general cDefCMMProcessing for every other layout. Empty, with a
// critical message, for a transform without routine ("XForm not valid\n") or a format word with
// bit 0x1000 or 0x2000 ("Pixel format not supported\n"). xform must not be empty.
SmartPtr<CMM::cProcessing> GetXFormProcessing(const SmartPtr<CMM::cXForm>& xform);

} // namespace Nurvo::DataStorage
