/*
 * Chooses the two XYZ-to-camera matrices of the camera model and scales them with the analog
 * balance. SetMatrix takes modelId and analogBalance from the sensor state, so ReadMetaData has to
 * run first. The results replace colorMatrix1 and colorMatrix2, the warm and the cool one.
 */
#include "fileformat/raw/cr2/Cr2FileStruct.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Nurvo::Document::FileFormat {

namespace {

using Values = std::array<double, 9>;

struct ModelMatrices
{
    std::vector<quint32> ids;
    Values warm; // 2850 K
    Values cool; // 6500 K
};

// The models whose calibration is known; every other one takes the default matrix, as an
// unknown camera does.
const std::vector<ModelMatrices>& modelMatrices()
{
    static const std::vector<ModelMatrices> table = {
        {{0x80000169},
         {0.7064, -0.1449, -0.0503, -0.6904, 1.4333, 0.2817, -0.0821, 0.109, 0.7409},
         {0.6291, -0.054, -0.0976, -0.835, 1.6145, 0.2311, -0.1714, 0.1858, 0.7326}},
        {{0x80000218},
         {0.5309, -0.0229, -0.0336, -0.6241, 1.3265, 0.3337, -0.0817, 0.1215, 0.6664},
         {0.4716, 0.0603, -0.083, -0.7798, 1.5474, 0.248, -0.1496, 0.1937, 0.6651}},
        {{0x80000408, 0x80000417},
         {0.7952, -0.1689, -0.0575, -0.3746, 1.0825, 0.3378, -0.0405, 0.1362, 0.612},
         {0.7377, -0.0742, -0.0998, -0.4235, 1.1981, 0.2549, -0.0673, 0.1918, 0.5538}},
        {{0x02230000},
         {0.8796, -0.377, 0.0311, -0.4148, 1.1362, 0.3197, -0.0598, 0.0982, 0.588},
         {0.7368, -0.2141, -0.0598, -0.5621, 1.3254, 0.2625, -0.1418, 0.1696, 0.5743}},
        {{0x02700000},
         {1.9754, -1.3549, 0.0792, 0.0164, 0.8013, 0.2216, 0.0314, 0.0224, 0.5145},
         {1.2177, -0.4817, -0.1069, -0.1612, 0.9864, 0.2049, -0.0098, 0.085, 0.4471}},
        {{0x03780000, 0x03930000, 0x03950000, 0x03970000},
         {1.1125, -0.5937, 0.0355, -0.2979, 1.0926, 0.236, -0.0116, 0.0835, 0.6064},
         {0.9602, -0.3823, -0.0937, -0.2984, 1.1495, 0.1675, -0.0407, 0.1415, 0.5049}},
    };
    return table;
}

// Serves both temperatures, so for a model that is not listed the two matrices come out equal.
constexpr Values kDefault = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};

void fill(MatrixDynamic<double>& m, const Values& v)
{
    // The nine values are stored row by row: index 5 goes to row 1, column 2.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(r, c) = v[std::size_t(r * 3 + c)];
}

} // namespace

void Cr2FileStruct::SetMatrix()
{
    // The size must be set before fill, which writes single elements.
    colorMatrix1.Resize({3, 3});
    colorMatrix2.Resize({3, 3});
    const ModelMatrices* found = nullptr;
    for (const ModelMatrices& m : modelMatrices())
        if (std::find(m.ids.begin(), m.ids.end(), modelId) != m.ids.end())
            found = &m;
    fill(colorMatrix1, found ? found->warm : kDefault);
    fill(colorMatrix2, found ? found->cool : kDefault);
    // Multiplying from the left scales rows, one per camera channel. A red balance of 2 turns
    // 0.7064 in the first row into 1.4128. With the unit balance of full-size files the matrices
    // stay as they are.
    colorMatrix1 = analogBalance * colorMatrix1;
    colorMatrix2 = analogBalance * colorMatrix2;
}

} // namespace Nurvo::Document::FileFormat
