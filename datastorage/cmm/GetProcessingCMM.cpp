/*
 * Decides whether a copy needs colour conversion and, if so, builds the conversion object. Missing
 * profiles are filled from the registry, the formats become format words, the cache supplies a
 * transform for them, and that transform is wrapped for the caller. An empty result means either
 * that nothing needs converting or that a step failed, and the result alone does not tell which.
 */
#include "datastorage/cmm/GetProcessingCMM.h"

#include "datastorage/cmm/CMMFormatWord.h"
#include "datastorage/cmm/GetXFormProcessing.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/cmm/cManagerCMM_XForm.h"

namespace Nurvo::DataStorage {

namespace {

void fillDefault(ColorSpace space, SmartPtr<CMM::cProfile>& profile)
{
    if (space == ColorSpaceNone || profile)
        return;
    if (cManagerCMM_Profile* registry = ManagerCMM_Profile())
        profile = registry->Get(registry->ProfileName(space));
}

} // namespace

SmartPtr<CMM::cProcessing> GetProcessingCMM(const PixelFormat& inFormat, SmartPtr<CMM::cProfile> inProfile,
                                            const PixelFormat& outFormat, SmartPtr<CMM::cProfile> outProfile,
                                            CMM::icRenderingIntent intent, CMM::icRenderingIntent proofIntent,
                                            QFlags<CMM::eXForm_Flags> flags)
{
    const ColorSpace inSpace = inFormat.channels().colorSpace();
    const ColorSpace outSpace = outFormat.channels().colorSpace();
    // Tested before the defaults are filled in, this also ends the case of two empty profiles in
    // one space without asking the registry.
    if (inSpace == outSpace && inProfile == outProfile)
        return SmartPtr<CMM::cProcessing>();
    fillDefault(inSpace, inProfile);
    fillDefault(outSpace, outProfile);
    // Asked again because a given profile may be the very object the registry returned for the
    // other side.
    if (inSpace == outSpace && inProfile == outProfile)
        return SmartPtr<CMM::cProcessing>();
    if (!inProfile || !outProfile)
        return SmartPtr<CMM::cProcessing>();
    const unsigned inWord = PixelFormat2CMM_PF(inFormat);
    const unsigned outWord = PixelFormat2CMM_PF(outFormat);
    if (inWord == 0 || outWord == 0)
        return SmartPtr<CMM::cProcessing>();
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    if (!cache)
        return SmartPtr<CMM::cProcessing>();
    const CMM::cXForm::ptr_t xform =
        cache->Get(inProfile, inWord, outProfile, outWord, CMM::cProfile::ptr_t(), intent, proofIntent, flags);
    if (!xform || !xform->IsValid())
        return SmartPtr<CMM::cProcessing>();
    return GetXFormProcessing(xform);
}

} // namespace Nurvo::DataStorage
