#pragma once

#include "datastorage/pixel/PixelFormat.h"

#include "cmm/transform/cProcessing.h"
#include "cmm/profile/cProfile.h"
#include "cmm/transform/cXForm.h"

#include <QFlags>

namespace Nurvo::DataStorage {

// A conversion object from (inFormat, inProfile) to (outFormat, outProfile), or empty when none
// is needed (same colour space and same profile object, an empty profile standing for the
// registry's default of its space) or none can be made (a side without space and profile, a
// format without format word, no usable transform). The transform comes from the process-wide
// cache; -1 for an intent or the flags asks for the cache's default. Logs nothing itself.
SmartPtr<CMM::cProcessing> GetProcessingCMM(const PixelFormat& inFormat, SmartPtr<CMM::cProfile> inProfile,
                                            const PixelFormat& outFormat, SmartPtr<CMM::cProfile> outProfile,
                                            CMM::icRenderingIntent intent, CMM::icRenderingIntent proofIntent,
                                            QFlags<CMM::eXForm_Flags> flags);

} // namespace Nurvo::DataStorage
