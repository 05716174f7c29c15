/*
 * Supplies the per-camera facts that the file itself does not state: crop margins, codec and
 * white-level overrides, colour matrices and lens data, kept in constant tables. ReadMetaData
 * calls ApplyModelGeometry once modelId, the raw size and the directory's own compression and bit
 * depth are known, because the tables may replace some of these. SetMatrix fills the record's two
 * matrices from the same modelId, and GetLensType turns a maker-note number into a focal and
 * aperture range. Lookups are linear and take the first match.
 */
#include "fileformat/raw/srw/SrwFileStruct.h"

#include "fileformat/raw/RawTiffCommon_p.h"

#include <algorithm>
#include <iterator>

namespace Nurvo::Document::FileFormat {

namespace {

// One camera's crop, in samples and rows of the raw sensor. The first entry cuts 56 columns at the
// right and 24 rows at the bottom; its top of 14 becomes 16 in ReadMetaData.
struct Geometry
{
    uint32_t key;
    uint32_t top, left, right, bottom;
    uint32_t compression; // 0: as the raw directory says
    uint32_t whiteLevel;  // 0: from the bit depth
};

// Margins before the top is raised to the next even row.
const Geometry kGeometry[] = {
    {0x05AC4120, 14, 0, 56, 24, 0, 4095},     {0x199032BE, 2, 46, 58, 24, 32771, 0},
    {0xE8333098, 2, 46, 58, 56, 32771, 0},    {0xF389EBC7, 2, 46, 58, 56, 32771, 0},
    {0xF12801D9, 2, 46, 58, 56, 32769, 4095}, {0x867964A6, 0, 0, 10, 18, 0, 0},
    {0xEA92DA86, 0, 0, 10, 18, 0, 0},         {0xF0EA6BEE, 0, 0, 10, 18, 0, 0},
    {0x9DEEB8CF, 4, 0, 107, 18, 0, 0},        {0x0B259D50, 0, 0, 0, 18, 0, 0},
    {0xAFA38892, 4, 8, 8, 0, 0, 0},           {0xD8A4B804, 4, 8, 8, 0, 0, 0},
    {0xF36EBF80, 4, 8, 8, 0, 0, 0},           {0xB399FA35, 36, 92, 28, 20, 0, 0},
};

// The camera whose margins follow its raw size.
constexpr uint32_t kSizedModel = 0xAAAC415F;

// The pointer must reach 18 doubles, since SetMatrix reads a second matrix nine places after the
// first.
struct CameraMatrices
{
    uint32_t key;
    const double* m; // XYZ to camera at 2850 K, then at 6500 K, row by row
};

const double kGroupB[18] = {0.8306, -0.3396, -0.0291, -0.4093, 1.1851, 0.2540, -0.0400, 0.1133, 0.5868,
                            0.7557, -0.2522, -0.0739, -0.4679, 1.2949, 0.1894, -0.0840, 0.1777, 0.5311};
const double kGroupD[18] = {1.0403, -0.4669, 0.0771, -0.1188, 0.8362, 0.3373, 0.0179, 0.0636, 0.5147,
                            1.0648, -0.3897, -0.1055, -0.2022, 1.0573, 0.1668, -0.0492, 0.1611, 0.4742};

// Only cameras whose calibration is known are listed; the others take the default matrix.
const CameraMatrices kMatrices[] = {
    {0x0B259D50, kGroupB}, {0x867964A6, kGroupB}, {0xEA92DA86, kGroupB},
    {0xF0EA6BEE, kGroupB}, {0x9DEEB8CF, kGroupD},
};

const double kDefaultMatrix[9] = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};

struct Lens
{
    unsigned type;
    float focal[2];
    float aperture[2];
};

const Lens kLenses[] = {
    {1, {30, 30}, {2.0f, 2.0f}},  {2, {18, 55}, {3.5f, 5.6f}},  {3, {50, 200}, {4.0f, 5.6f}},
    {4, {20, 50}, {3.5f, 5.6f}},  {5, {20, 20}, {2.8f, 2.8f}},  {6, {18, 200}, {3.5f, 6.3f}},
    {7, {60, 60}, {2.8f, 2.8f}},  {8, {16, 16}, {2.4f, 2.4f}},  {9, {85, 85}, {1.4f, 1.4f}},
    {10, {45, 45}, {1.8f, 1.8f}}, {11, {45, 45}, {1.8f, 1.8f}}, {12, {12, 24}, {4.0f, 5.6f}},
};

} // namespace

void SrwFileStruct::ApplyModelGeometry()
{
    // The margins are worked back from a fixed active size. A raw width of 3700 gives a right
    // margin of 32 and so a width of 3668; the top margin of 10 later becomes 12, which leaves
    // 2750 - 12 = 2738 rows.
    if (modelId == kSizedModel) {
        topMargin = rawWidth < 3689 ? 2 : 10;
        leftMargin = 0;
        rightMargin = rawWidth < 3689 ? 8 : rawWidth - 3668;
        // A height below 2750 wraps; the size check that follows refuses the file.
        bottomMargin = rawWidth < 3689 ? 20 : rawHeight - 2750;
        return;
    }
    // A model that is not listed keeps the zero margins set by ReadMetaData, together with the
    // file's compression and the white level from the bit depth.
    for (const Geometry& g : kGeometry)
        if (g.key == modelId) {
            topMargin = g.top;
            leftMargin = g.left;
            rightMargin = g.right;
            bottomMargin = g.bottom;
            if (g.compression)
                compression = g.compression;
            if (g.whiteLevel)
                whiteLevel = g.whiteLevel;
            return;
        }
}

void SrwFileStruct::SetMatrix()
{
    const auto hit = std::find_if(std::begin(kMatrices), std::end(kMatrices),
                                  [this](const CameraMatrices& e) { return e.key == modelId; });
    if (hit != std::end(kMatrices)) {
        RawTiff::SetMatrixRows(colorMatrix1, colorCount, hit->m);
        RawTiff::SetMatrixRows(colorMatrix2, colorCount, hit->m + 9);
    } else {
        RawTiff::SetMatrixRows(colorMatrix1, colorCount, kDefaultMatrix);
        // One matrix serves both temperatures, so an unknown model has the same colours at 2850 K
        // and at 6500 K.
        colorMatrix2 = colorMatrix1;
    }
}

std::list<float> SrwFileStruct::GetLensType(unsigned int type)
{
    // Type 2 gives {18, 55, 3.5, 5.6}: both focal ends first, then the aperture at each end.
    for (const Lens& l : kLenses)
        if (l.type == type)
            return {l.focal[0], l.focal[1], l.aperture[0], l.aperture[1]};
    return {};
}

} // namespace Nurvo::Document::FileFormat
