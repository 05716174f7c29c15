/*
 * Answers questions about an ICC colour-space signature: its engine code, its channel count, and
 * the device values of its white and black. Fixed signatures go through switches, while the
 * numbered multi-channel ones are read by MultiChannelDigit, which the first two look-ups share.
 * The only data kept is constant.
 */
#include "ColorSpaceSignature.h"

namespace Nurvo::CMM {

namespace {

// The hexadecimal digit of 'nCLR' or 'MCHn', or -1 when the signature is neither form.
int MultiChannelDigit(icColorSpaceSignature s)
{
    auto hexDigit = [](uint32_t c) {
        if (c >= '0' && c <= '9')
            return int(c - '0');
        if (c >= 'A' && c <= 'F')
            return int(c - 'A' + 10);
        return -1;
    };
    // The first character sits in the top byte. Masking it off compares the "CLR" tail alone, so
    // '7CLR' matches and yields 7; the 'MCHn' test below does the same with the last byte.
    if ((s & 0x00FFFFFF) == (MakeSig("0CLR") & 0x00FFFFFF))
        return hexDigit(s >> 24);
    if ((s & 0xFFFFFF00) == (MakeSig("MCH0") & 0xFFFFFF00))
        return hexDigit(s & 0xFF);
    return -1;
}

} // namespace

eCMMColorSpace ColorSpace_ICC2CMM(icColorSpaceSignature space)
{
    switch (space) {
    case Sig::XYZ: return CMMColorSpaceXYZ;
    case Sig::Lab: return CMMColorSpaceLab;
    case Sig::GRAY: return CMMColorSpaceGray;
    case Sig::RGB: return CMMColorSpaceRGB;
    case Sig::CMY: return CMMColorSpaceCMY;
    case Sig::CMYK: return CMMColorSpaceCMYK;
    case Sig::YCbr: return CMMColorSpaceYCbCr;
    case Sig::Luv: return CMMColorSpaceLuv;
    case Sig::LuvK: return CMMColorSpaceLuvK;
    case Sig::HSV: return CMMColorSpaceHSV;
    case Sig::HLS: return CMMColorSpaceHLS;
    case Sig::Yxy: return CMMColorSpaceYxy;
    default: break;
    }
    int n = MultiChannelDigit(space);
    // The codes run on without gaps: digit 7 gives 15 + 1 = 16 and F gives 15 + 9 = 24,
    // CMMColorSpaceMCHF.
    if (n >= 6 && n <= 15)
        return eCMMColorSpace(CMMColorSpaceMCH6 + (n - 6));
    return CMMColorSpaceNone;
}

int ChannelsOf(icColorSpaceSignature space)
{
    switch (space) {
    case Sig::GRAY: return 1;
    case Sig::CMYK:
    case Sig::LuvK: return 4;
    default: break;
    }
    if (space == MakeSig("2CLR"))
        return 2;
    if (space == MakeSig("4CLR"))
        return 4;
    int n = MultiChannelDigit(space);
    if (n >= 5) // '5CLR', 'MCH5' and 'nCLR' / 'MCHn' for n = 6..F
        return n;
    return 3;
}

int EndPointsBySpace(icColorSpaceSignature space, const uint16_t** white, const uint16_t** black)
{
    // Static, so the pointers handed out stay valid after the return; callers do not own them.
    static const uint16_t grayWhite[] = {0xFFFF};
    static const uint16_t grayBlack[] = {0};
    static const uint16_t rgbWhite[] = {0xFFFF, 0xFFFF, 0xFFFF};
    static const uint16_t rgbBlack[] = {0, 0, 0};
    static const uint16_t cmykWhite[] = {0, 0, 0, 0};
    static const uint16_t cmykBlack[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // In the ICC version 2 16-bit encoding 0xFF00 is L* 100, and 0x8000 is zero for a and b.
    static const uint16_t labWhite[] = {0xFF00, 0x8000, 0x8000};
    static const uint16_t labBlack[] = {0, 0x8000, 0x8000};

    const uint16_t* w = nullptr;
    const uint16_t* b = nullptr;
    int n = 0;
    switch (space) {
    case Sig::GRAY: w = grayWhite; b = grayBlack; n = 1; break;
    case Sig::RGB: w = rgbWhite; b = rgbBlack; n = 3; break;
    // Ink runs opposite to light, so CMY borrows the RGB arrays with their roles exchanged.
    case Sig::CMY: w = rgbBlack; b = rgbWhite; n = 3; break;
    case Sig::CMYK: w = cmykWhite; b = cmykBlack; n = 4; break;
    case Sig::Lab: w = labWhite; b = labBlack; n = 3; break;
    default: return 0;
    }
    if (white)
        *white = w;
    if (black)
        *black = b;
    return n;
}

} // namespace Nurvo::CMM
