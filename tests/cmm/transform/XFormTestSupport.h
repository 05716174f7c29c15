#pragma once

#include "cmm/transform/cColorFormat.h"
#include "cmm/transform/cInternalProcessing.h"
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"
#include "cmm/transform/cXForm.h"
#include "cmm/colour/sCIELab.h"
#include "cmm/colour/sCIExyY.h"

#include "cmm/profile/ProfileTestSupport.h"

#include <cstdint>
#include <vector>

namespace Nurvo::Test {

// Format words used by the transform tests.
constexpr unsigned kRGB8 = 0x60019;
constexpr unsigned kRGBA8 = 0x60099;
constexpr unsigned kRGB16 = 0x6001A;
constexpr unsigned kGrayA8 = 0x50089;
constexpr unsigned kCMYK8 = 0x80021;
constexpr unsigned kCMYK16 = 0x80022;
constexpr unsigned kLabFloat = 0x40018;
constexpr unsigned kLab16 = 0x4001A;

inline Nurvo::CMM::cProfile::ptr_t D50Lab()
{
    Nurvo::CMM::sCIExyY white;
    white.Set(Nurvo::CMM::kD50XYZ);
    return Nurvo::CMM::cProfile::CreateLab(&white);
}

// A separately loaded copy: written by our writer and read back.
inline Nurvo::CMM::cProfile::ptr_t Reloaded(const Nurvo::CMM::cProfile& p)
{
    return LoadBytes(SaveBytes(p));
}

inline int SamplesOf(unsigned format)
{
    const Nurvo::CMM::cColorFormat f(format);
    return f.Channels() + f.Extra();
}

// Runs the transform over `pixels` pixels of In samples and returns the Out samples.
template <class Out, class In>
std::vector<Out> Convert(const Nurvo::CMM::cXForm& xform, const std::vector<In>& source)
{
    const int inSamples = SamplesOf(xform.InputFormat());
    const int pixels = inSamples > 0 ? int(source.size()) / inSamples : 0;
    std::vector<Out> out(size_t(pixels) * size_t(SamplesOf(xform.OutputFormat())));
    Nurvo::CMM::cInternalProcessing(&xform).Do(source.data(), out.data(), pixels);
    return out;
}

// A device-link profile over `space` whose A2B0 is the empty LUT: the exact identity.
inline Nurvo::CMM::cProfile::ptr_t IdentityLink(Nurvo::CMM::icColorSpaceSignature space, int channels)
{
    using namespace Nurvo::CMM;
    cProfile::ptr_t p(new cProfile);
    p->deviceClass = Sig::Link;
    p->colorSpace = space;
    p->pcs = space;
    p->SetTag(Sig::A2B0, cLUT(0, channels, channels, false));
    return p;
}

} // namespace Nurvo::Test
