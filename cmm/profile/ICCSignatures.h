/*
 * Gives the four-character codes of an ICC profile their numeric values at compile time, so code
 * compares and stores plain integers. MakeSig builds the codes in Sig from string literals, except
 * for two broken type codes written as numbers. The aliases are all uint32_t apart from the signed
 * rendering intent, so the compiler does not notice a tag, a tag type and a colour space being
 * mixed up.
 */
#pragma once

#include <cstdint>

// ICC signatures: the big-endian 32-bit value of four characters ('RGB ', 'desc', 'mAB ').
namespace Nurvo::CMM {

using icSignature = uint32_t;
using icTagSignature = uint32_t;
using icTagTypeSignature = uint32_t;
using icColorSpaceSignature = uint32_t;
using icProfileClassSignature = uint32_t;
using icPlatformSignature = uint32_t;
using icRenderingIntent = int32_t;

// The array parameter takes exactly four characters plus the terminator, so a literal such as
// "RGB" fails to compile and short names are padded with spaces. The first character lands in the
// top byte: 'RGB ' gives 0x52474220. Going through uint8_t keeps a negative char from
// sign-extending over the higher bytes.
constexpr icSignature MakeSig(const char (&s)[5])
{
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16)
        | (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

namespace Sig {
// Colour spaces.
constexpr icColorSpaceSignature XYZ = MakeSig("XYZ ");
constexpr icColorSpaceSignature Lab = MakeSig("Lab ");
constexpr icColorSpaceSignature Luv = MakeSig("Luv ");
constexpr icColorSpaceSignature YCbr = MakeSig("YCbr");
constexpr icColorSpaceSignature Yxy = MakeSig("Yxy ");
constexpr icColorSpaceSignature RGB = MakeSig("RGB ");
constexpr icColorSpaceSignature GRAY = MakeSig("GRAY");
constexpr icColorSpaceSignature HSV = MakeSig("HSV ");
constexpr icColorSpaceSignature HLS = MakeSig("HLS ");
constexpr icColorSpaceSignature CMYK = MakeSig("CMYK");
constexpr icColorSpaceSignature CMY = MakeSig("CMY ");
constexpr icColorSpaceSignature LuvK = MakeSig("LuvK");

// Device classes and header values.
constexpr icProfileClassSignature Monitor = MakeSig("mntr");
constexpr icProfileClassSignature Abstract = MakeSig("abst");
constexpr icProfileClassSignature Printer = MakeSig("prtr");
constexpr icProfileClassSignature Scanner = MakeSig("scnr");
constexpr icProfileClassSignature Link = MakeSig("link");
constexpr icProfileClassSignature NamedColor = MakeSig("nmcl");
constexpr icSignature FileSignature = MakeSig("acsp");
constexpr icSignature Apple = MakeSig("APPL");
constexpr icSignature Nurvo = MakeSig("NURV");

// Tags.
constexpr icTagSignature desc = MakeSig("desc");
constexpr icTagSignature dmnd = MakeSig("dmnd");
constexpr icTagSignature dmdd = MakeSig("dmdd");
constexpr icTagSignature cprt = MakeSig("cprt");
constexpr icTagSignature vued = MakeSig("vued");
constexpr icTagSignature targ = MakeSig("targ");
// The three colorants count only as a set: cProfile::TakeColorants fails if one is missing.
constexpr icTagSignature rXYZ = MakeSig("rXYZ");
constexpr icTagSignature gXYZ = MakeSig("gXYZ");
constexpr icTagSignature bXYZ = MakeSig("bXYZ");
// wtpt, bkpt and chad are the tags cProfile::InitMemberTags works from when it derives the media
// white and black points.
constexpr icTagSignature wtpt = MakeSig("wtpt");
constexpr icTagSignature bkpt = MakeSig("bkpt");
constexpr icTagSignature chad = MakeSig("chad");
constexpr icTagSignature rTRC = MakeSig("rTRC");
constexpr icTagSignature gTRC = MakeSig("gTRC");
constexpr icTagSignature bTRC = MakeSig("bTRC");
constexpr icTagSignature kTRC = MakeSig("kTRC");
// A2B tables run from device values to the connection space and B2A tables run back; the digit
// selects the rendering intent.
constexpr icTagSignature A2B0 = MakeSig("A2B0");
constexpr icTagSignature A2B1 = MakeSig("A2B1");
constexpr icTagSignature A2B2 = MakeSig("A2B2");
constexpr icTagSignature B2A0 = MakeSig("B2A0");
constexpr icTagSignature B2A1 = MakeSig("B2A1");
constexpr icTagSignature B2A2 = MakeSig("B2A2");
constexpr icTagSignature pre0 = MakeSig("pre0");
constexpr icTagSignature pre1 = MakeSig("pre1");
constexpr icTagSignature pre2 = MakeSig("pre2");
constexpr icTagSignature gamt = MakeSig("gamt");
constexpr icTagSignature chrm = MakeSig("chrm");
constexpr icTagSignature calt = MakeSig("calt");

// Tag types.
constexpr icTagTypeSignature textType = MakeSig("text");
// Same value as the tag desc; only the place where it is read tells the two apart.
constexpr icTagTypeSignature descType = MakeSig("desc");
constexpr icTagTypeSignature mlucType = MakeSig("mluc");
constexpr icTagTypeSignature XYZType = MakeSig("XYZ ");
constexpr icTagTypeSignature XYZTypeBroken = 0x07C3B10C; // found in some embedded profiles
constexpr icTagTypeSignature sf32Type = MakeSig("sf32");
constexpr icTagTypeSignature chrmType = MakeSig("chrm");
constexpr icTagTypeSignature dtimType = MakeSig("dtim");
constexpr icTagTypeSignature curvType = MakeSig("curv");
constexpr icTagTypeSignature curvTypeBroken = 0x9478EE00; // found in some profiles
constexpr icTagTypeSignature paraType = MakeSig("para");
constexpr icTagTypeSignature lut8Type = MakeSig("mft1");
// The type a newly constructed cLUT carries until it is changed.
constexpr icTagTypeSignature lut16Type = MakeSig("mft2");
constexpr icTagTypeSignature lutAtoBType = MakeSig("mAB ");
constexpr icTagTypeSignature lutBtoAType = MakeSig("mBA ");
} // namespace Sig

// Version 4 profiles start at 4.0.0.
constexpr uint32_t kVersion4 = 0x04000000;

} // namespace Nurvo::CMM
