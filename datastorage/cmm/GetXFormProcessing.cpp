#include "datastorage/cmm/GetXFormProcessing.h"

#include "datastorage/cmm/StaticProcessorFactory.h"
#include "datastorage/cmm/cDefCMMProcessing.h"

#include "cmm/transform/cColorFormat.h"

#include <QtGlobal>

namespace Nurvo::DataStorage {

namespace Detail {

StaticMaker staticMaker(std::uint32_t in, std::uint32_t out)
{
    switch (in & 7u) {
    case 0: return staticMakerF32(in, out);
    case 1: return staticMakerU8(in, out);
    case 2: return staticMakerU16(in, out);
    default: return nullptr;
    }
}

} // namespace Detail

SmartPtr<CMM::cProcessing> GetXFormProcessing(const SmartPtr<CMM::cXForm>& xform)
{
    if (!xform || !xform->IsValid()) {
        qCritical("XForm not valid\n");
        return SmartPtr<CMM::cProcessing>();
    }
    const std::uint32_t in = xform->InputFormat();
    const std::uint32_t out = xform->OutputFormat();
    if (((in | out) & 0x3000u) != 0) {
        qCritical("Pixel format not supported\n");
        return SmartPtr<CMM::cProcessing>();
    }
    // Fixed processors exist for standard-order words of at most one extra sample, both sides
    // in one sample family, spaces Lab, Gray, RGB and CMYK with their standard channel counts.
    if (const Detail::StaticMaker make = Detail::staticMaker(in, out))
        return SmartPtr<CMM::cProcessing>(make(xform));
    return SmartPtr<CMM::cProcessing>(new cDefCMMProcessing(xform));
}

} // namespace Nurvo::DataStorage
