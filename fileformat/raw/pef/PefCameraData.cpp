/*
 * Supplies the colour matrices of a camera and the optical data of a lens from small constant
 * tables. SetMatrix relies on modelId and colorCount, so the metadata must have been read before
 * it is called. GetLensType needs no such state and is called while the maker note is being read.
 */
#include "fileformat/raw/pef/PefFileStruct.h"

#include "fileformat/raw/RawTiffCommon_p.h"

#include <algorithm>
#include <iterator>

namespace Nurvo::Document::FileFormat {

namespace {

struct CameraMatrices
{
    uint32_t modelId;
    uint32_t crc;
    double m[18]; // XYZ to camera at 2850 K, then at 6500 K, row by row
};

// Only cameras whose calibration is known are listed; the others take the default matrix.
const CameraMatrices kMatrices[] = {
    {76450, 0x4680EE37, {1.6492, -0.6223, -0.0529, -0.7365, 1.526, 0.2233, -0.0724, 0.091, 0.8478,
                         1.0371, -0.2333, -0.1206, -0.8688, 1.6231, 0.2602, -0.123, 0.1116, 1.1282}},
    {78380, 0x5D8C0AFA, {0.9398, -0.4463, -0.0076, -0.4084, 1.1671, 0.2749, -0.0458, 0.1022, 0.6596,
                         0.8617, -0.3228, -0.1034, -0.4674, 1.2821, 0.2044, -0.0803, 0.1577, 0.5728}},
};

const double kDefaultMatrix[9] = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};

struct Lens
{
    // The two LensType bytes, high byte first: 3 and 17 give 3 * 256 + 17 = 785 = 0x0311, the 85
    // mm f/2.8 entry.
    unsigned key;
    // Both pairs hold the smaller value first, and a single focal length is stored twice.
    float focal[2];
    float aperture[2];
};

// Lenses whose optical data are known; other lens numbers give no lens information.
const Lens kLenses[] = {
    {0x0311, {85, 85}, {2.8f, 2.8f}},     {0x0315, {80, 200}, {4.7f, 5.6f}},    {0x03F7, {10, 17}, {3.5f, 4.5f}},
    {0x0427, {31, 31}, {1.8f, 1.8f}},     {0x042C, {75, 300}, {4.5f, 5.8f}},    {0x04F7, {10, 17}, {3.5f, 4.5f}},
    {0x0700, {21, 21}, {3.2f, 3.2f}},     {0x08D3, {560, 560}, {5.6f, 5.6f}},   {0x1507, {11.5f, 11.5f}, {9, 9}},
    {0x1508, {3.8f, 5.9f}, {3.7f, 4}},    {0x1603, {3.2f, 3.2f}, {5.6f, 5.6f}}, {0x1605, {18, 18}, {8, 8}},
};

} // namespace

void PefFileStruct::SetMatrix()
{
    // modelId may hold either kind of number, so each entry is compared under both.
    const auto hit = std::find_if(std::begin(kMatrices), std::end(kMatrices),
                                  [this](const CameraMatrices& e) { return modelId == e.modelId || modelId == e.crc; });
    if (hit != std::end(kMatrices)) {
        RawTiff::SetMatrixRows(colorMatrix1, colorCount, hit->m);
        // Skips the nine values for 2850 K; for model 76450 the second matrix starts at 1.0371.
        RawTiff::SetMatrixRows(colorMatrix2, colorCount, hit->m + 9);
    } else {
        RawTiff::SetMatrixRows(colorMatrix1, colorCount, kDefaultMatrix);
        // With two equal matrices, a weighted mix of them is the same at every colour temperature.
        colorMatrix2 = colorMatrix1;
    }
}

std::list<float> PefFileStruct::GetLensType(unsigned int key)
{
    for (const Lens& l : kLenses)
        if (l.key == key)
            return {l.focal[0], l.focal[1], l.aperture[0], l.aperture[1]};
    // An unknown key is not an error; the caller then appends nothing to lensInfo.
    return {};
}

} // namespace Nurvo::Document::FileFormat
