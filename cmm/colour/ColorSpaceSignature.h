#pragma once

#include "cmm/profile/ICCSignatures.h"

#include <cstdint>

// Look-ups keyed by ICC colour-space signature.
namespace Nurvo::CMM {

// The engine's colour-space code, kept in bits 16..20 of a pixel format word; 0 means that
// no colour space is stated. Codes 1 and 2 are never produced.
enum eCMMColorSpace : int {
    CMMColorSpaceNone = 0,
    CMMColorSpaceXYZ = 3,
    CMMColorSpaceLab = 4,
    CMMColorSpaceGray = 5,
    CMMColorSpaceRGB = 6,
    CMMColorSpaceCMY = 7,
    CMMColorSpaceCMYK = 8,
    CMMColorSpaceYCbCr = 9,
    CMMColorSpaceLuv = 10,
    CMMColorSpaceLuvK = 11,
    CMMColorSpaceHSV = 12,
    CMMColorSpaceHLS = 13,
    CMMColorSpaceYxy = 14,
    CMMColorSpaceMCH6 = 15,
    CMMColorSpaceMCHF = 24,
};

eCMMColorSpace ColorSpace_ICC2CMM(icColorSpaceSignature space);

// 1 for 'GRAY', 4 for 'CMYK', n for 'nCLR' / 'MCHn', 3 for everything else.
int ChannelsOf(icColorSpaceSignature space);

// Points white and black (each may be null) at constant 16-bit end points of the space and
// returns its channel count; 0, writing nothing, for a space without end points.
int EndPointsBySpace(icColorSpaceSignature space, const uint16_t** white, const uint16_t** black);

} // namespace Nurvo::CMM
