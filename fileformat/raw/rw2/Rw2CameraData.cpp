/*
 * Corrects the crop and supplies the colour matrices by camera model. Both methods look up modelId
 * in a constant table and write members of Rw2FileStruct, so modelId has to be set first.
 * ApplyModelMargins runs inside ReadMetaData, between the margins taken from the border tags and
 * the final width and height. SetMatrix is called later, before the colour conversion, and relies
 * on the colorCount of 3 that ReadMetaData sets.
 */
#include "fileformat/raw/rw2/Rw2FileStruct.h"

#include "fileformat/raw/RawTiffCommon_p.h"

#include <algorithm>
#include <iterator>

namespace Nurvo::Document::FileFormat {

namespace {

// Negative, so it cannot be mistaken for a real margin; 0 in the table is a real value and
// overwrites the file's margin.
constexpr int kFromFile = -1;

// One crop shared by up to eight model keys.
struct Margins
{
    int top, left, right, bottom; // kFromFile: as the file's border tags give it
    uint32_t keys[8];             // unused slots are 0, which no model with a text has
};

// Crops of the sensor area per model key; 0x67D70032's right margin depends on the raw width.
const Margins kMargins[] = {
    {0, 0, 8, 0, {0x7E37CFAC, 0xAC2BE7A0, 0xB530C037}},
    {0, 0, 11, 0, {0x314E5772}},
    {0, 3, 15, 3, {0x0608CA2D}},
    {0, 0, 16, 0, {0x56B2F368}},
    {0, 0, 17, 0, {0x50526DAB}},
    {0, 0, 28, 0, {0x4AE18166}},
    {0, 4, 30, 0, {0xCFA43EEE}},
    {0, 9, 31, 0, {0x6CBF871B}},
    {0, 0, 32, 0, {0x60BAC42B}},
    {0, 3, 39, 2, {0x10D030A4}},
    {0, 0, 42, 0, {0x46B46E87, 0x4BB3DF03, 0x51CDB120, 0xCF4E9CAE, 0xD2BA8EB9}},
    {0, 0, 42, 2, {0x5E89E599}},
    {0, 0, 56, 0, {0x32587A3E, 0x73C626C8}},
    {0, 0, 56, 6, {0x6F790FE3}},
    {0, 0, 57, 0, {0x4792D4D8}},
    {0, 0, 64, 0, {0x90AC93E6, 0xFC50365B}},
    {0, 0, 72, 0, {0xBFC3D00C, 0xC8C4E09A}},
    {0, 0, 126, 3, {0xB44D9D1B}},
    {0, 0, 128, 0, {0x49B62B74, 0x56A07539, 0x5D985EC1, 0x9DA95C9F, 0x9EA2A4EF, 0xCB7CD707, 0xD73506FA}},
    {0, 0, 152, 0, {0x858C8EFF}},
    {0, 0, 169, 0, {0x3CB4EF95}},
    {0, 0, 182, 0, {0x2140FD82}},
    {0, 0, 192, 0, {0x4CDE1B1A, 0xBF246821, 0xD5D74AA0}},
    {0, 0, 196, 0, {0xB60B2342}},
    {0, 0, 208, 0, {0x089E076B, 0x31A97B11, 0x3BD92B8C, 0x6CEF2BCA, 0x9776D5CE, 0xB554ACF2, 0xB8AE1415, 0xCFA92483}},
    {0, 0, 210, 0, {0x5647CD14}},
    {0, 0, kFromFile, 0, {0x67D70032}},
    {0, 0, kFromFile, 0, {0x8EB4A507}},
    {0, kFromFile, kFromFile, kFromFile, {0x6CBFF4BE, 0x7E0A5B50}},
};

// The one model whose right margin ApplyModelMargins picks by rawWidth after the table lookup.
constexpr uint32_t kWidthDependent = 0x67D70032;

// Two 3 x 3 matrices in one array: m[0] to m[8] go to colorMatrix1 and m[9] to m[17] to
// colorMatrix2, matching temperature1 = 2850 and temperature2 = 6500 in ReadMetaData.
struct CameraMatrices
{
    uint32_t keys[5];
    double m[18]; // XYZ to camera at 2850 K, then at 6500 K, row by row
};

// Only models whose calibration is known are listed; the others take the fallback matrix.
const CameraMatrices kMatrices[] = {
    {{0x0608CA2D},
     {0.9649, -0.4671, 0.0453, -0.4460, 1.1162, 0.3805, -0.0752, 0.1529, 0.6811,
      0.7906, -0.2709, -0.0594, -0.6231, 1.3351, 0.3220, -0.1922, 0.2631, 0.6537}},
    {{0x31A97B11, 0x3BD92B8C, 0x6CEF2BCA, 0x9776D5CE, 0xB8AE1415},
     {0.8239, -0.3692, 0.0251, -0.3913, 1.1077, 0.3267, -0.0631, 0.1486, 0.7468,
      0.7610, -0.2780, -0.0576, -0.4614, 1.2195, 0.2733, -0.1375, 0.2393, 0.6490}},
    {{0x67D70032},
     {0.9946, -0.4716, 0.0430, -0.4440, 1.1224, 0.3705, -0.0676, 0.1538, 0.6348,
      0.8128, -0.2668, -0.0655, -0.6134, 1.3307, 0.3161, -0.1782, 0.2568, 0.6083}},
};

const double kFallbackMatrix[9] = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};

template <std::size_t N>
bool listed(const uint32_t (&keys)[N], uint32_t key)
{
    // Short key lists are padded with 0, so without the first test a modelId of 0 would match the
    // first margin entry with a free slot and get a right margin of 8.
    return key != 0 && std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

} // namespace

void Rw2FileStruct::ApplyModelMargins()
{
    const auto hit = std::find_if(std::begin(kMargins), std::end(kMargins),
                                  [this](const Margins& e) { return listed(e.keys, modelId); });
    if (hit == std::end(kMargins))
        return;
    // Skips kFromFile, so for key 0x7E0A5B50 only the top margin becomes 0 and the other three
    // stay as the border tags gave them.
    const auto set = [](uint32_t& margin, int value) {
        if (value != kFromFile)
            margin = uint32_t(value);
    };
    set(topMargin, hit->top);
    set(leftMargin, hit->left);
    set(rightMargin, hit->right);
    set(bottomMargin, hit->bottom);
    // The table entry has set the left margin to 0, so a raw width of 4060 leaves 4060 - 78 = 3982
    // columns. At a width not listed here the right margin stays as the file gives it.
    if (modelId == kWidthDependent) {
        if (rawWidth == 4060)
            rightMargin = 78;
        else if (rawWidth == 3836)
            rightMargin = 42;
        else if (rawWidth == 3724)
            rightMargin = 57;
    }
}

void Rw2FileStruct::SetMatrix()
{
    const auto hit = std::find_if(std::begin(kMatrices), std::end(kMatrices),
                                  [this](const CameraMatrices& e) { return listed(e.keys, modelId); });
    if (hit != std::end(kMatrices)) {
        RawTiff::SetMatrixRows(colorMatrix1, colorCount, hit->m);
        RawTiff::SetMatrixRows(colorMatrix2, colorCount, hit->m + 9);
    } else {
        // With the same matrix at both temperatures, any weighted mean of the two is that matrix
        // again, so the light has no influence on it.
        RawTiff::SetMatrixRows(colorMatrix1, colorCount, kFallbackMatrix);
        colorMatrix2 = colorMatrix1;
    }
}

} // namespace Nurvo::Document::FileFormat
