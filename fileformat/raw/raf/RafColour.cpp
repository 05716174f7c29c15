/*
 * Chooses the two colour matrices of a camera by looking up modelId in a small table and copies
 * them into the sensor record. SetMatrix therefore needs modelId and colorCount to be set
 * beforehand.
 */
#include "fileformat/raw/raf/RafFileStruct.h"

#include <algorithm>
#include <array>

namespace Nurvo::Document::FileFormat {

namespace {

// XYZ to camera red, green and blue, row by row: for the 2850 K illuminant, then for 6500 K.
struct CameraMatrices
{
    std::array<double, 9> tungsten;
    std::array<double, 9> daylight;
};

struct KeyedMatrices
{
    // Compared for equality with modelId, so the table needs no particular order.
    uint32_t key;
    const CameraMatrices* matrices;
};

const CameraMatrices kSwappedSizeModel = {
    {1.4035, -0.6692, -0.0010, -0.5688, 1.3590, 0.2296, -0.0741, 0.1387, 0.7818},
    {1.2492, -0.4690, -0.1402, -0.7033, 1.5423, 0.1647, -0.1507, 0.2111, 0.7697}};
const CameraMatrices kSharedEntry = {
    {1.3390, -0.7310, 0.0216, -0.3983, 1.1994, 0.2238, -0.0435, 0.1035, 0.6328},
    {1.1434, -0.4948, -0.1210, -0.3746, 1.2042, 0.1903, -0.0666, 0.1479, 0.5235}};

// Only the characterisations measured for this reader; every other camera takes the default.
const KeyedMatrices kTable[] = {
    {0x7398358a, &kSwappedSizeModel},
    {0x0968e432, &kSharedEntry},
};

const std::array<double, 9> kDefault = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};

void fill(CameraSensor::Matrix& m, const std::array<double, 9>& values, uint32_t rows)
{
    m = CameraSensor::Matrix(Detail::SizeT<int>(3, int(rows)));
    // At most three rows are filled, because the source holds nine values. Row 2, column 1 reads
    // index 2 * 3 + 1 = 7, which is -0.1407 in the default matrix.
    for (uint32_t r = 0; r < rows && r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(int(r), c) = values[std::size_t(r * 3 + uint32_t(c))];
}

} // namespace

void RafFileStruct::SetMatrix()
{
    const auto* found = std::find_if(std::begin(kTable), std::end(kTable),
                                     [this](const KeyedMatrices& k) { return k.key == modelId; });
    if (found != std::end(kTable)) {
        fill(colorMatrix1, found->matrices->tungsten, colorCount);
        fill(colorMatrix2, found->matrices->daylight, colorCount);
        return;
    }
    fill(colorMatrix1, kDefault, colorCount);
    // With the same matrix for both illuminants, the default gives no change of colour response
    // between them.
    colorMatrix2 = colorMatrix1;
}

} // namespace Nurvo::Document::FileFormat
