#include "fileformat/tiff/TiffYCbCr_p.h"

#include "fileformat/core/FileFormatError.h"
#include "fileformat/tiff/TiffDecode_p.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Nurvo::Document::FileFormat::Detail {

namespace {
int factor(unsigned v)
{
    return v == 2 || v == 4 ? int(v) : 1;
}
} // namespace

YCbCrUnits::YCbCrUnits(const TiffFileStruct& file, unsigned width, unsigned samples, unsigned bits,
                       unsigned rowBytes)
    : vertical(factor(file.yCbCrSubsampling[1]))
    , horizontal(factor(file.yCbCrSubsampling[0]))
    , differencing(file.predictor == 2)
    , width_(width)
    , rowBytes_(rowBytes)
    , samples_(std::max(samples, 1u))
    , bits_(std::max(bits, 1u))
{
    // The directory check keeps V at or below H; a hand-set directory may not, and a unit is
    // then simply V rows of H pixels as given.
    unitH.assign(samples_, 1);
    unitV.assign(samples_, 1);
    unitH[0] = static_cast<unsigned char>(horizontal);
    unitV[0] = static_cast<unsigned char>(vertical);
}

void YCbCrUnits::InitBuffer()
{
    const unsigned bits = std::min(bits_, 30u);
    sampleMax_ = int((1u << bits) - 1);
    sampleOffset_ = float((double(1u << bits) + 1) * 0.5);
    const std::size_t paddedWidth = (std::size_t(width_) + horizontal - 1) / horizontal * horizontal;
    // Converted pixels are stored one byte per sample whatever the bit depth, so the group rows
    // hold at least that many bytes.
    groupRowBytes_ = std::max((paddedWidth * samples_ * bits_ + 7) / 8, paddedWidth * samples_);
    groupBuffer.assign(groupRowBytes_ * std::size_t(vertical), 0);
    groupRows.resize(std::size_t(vertical));
    unitSize_ = 0;
    unitSamples.resize(samples_);
    for (unsigned c = 0; c < samples_; ++c) {
        unitSamples[c].resize(std::size_t(unitH[c]) * unitV[c]);
        unitSize_ += unitH[c] * unitV[c];
    }
}

void YCbCrUnits::Reset()
{
    InitBuffer();
    rowIndex = 0;
    lastRow = -1;
}

int YCbCrUnits::DecodeRow(unsigned char* out, int n, const std::function<void(unsigned char*, int)>& readUnits)
{
    if (rowBytes_ == 0 || n <= 0)
        return 0;
    if (groupRows.empty())
        Reset();
    int delivered = 0;
    // Only whole rows: a count that is not a multiple of the row never writes past it.
    while (n - delivered >= int(rowBytes_)) {
        if (lastRow < rowIndex) {
            try {
                DecodeStrip(readUnits);
            } catch (const FileFormatError&) {
                return delivered;
            }
            lastRow += vertical;
        }
        std::memcpy(out + delivered, groupRows[std::size_t(rowIndex + vertical - lastRow - 1)], rowBytes_);
        delivered += int(rowBytes_);
        ++rowIndex;
    }
    return delivered;
}

void YCbCrUnits::DecodeStrip(const std::function<void(unsigned char*, int)>& readUnits)
{
    const std::size_t units = (std::size_t(width_) + horizontal - 1) / horizontal;
    const std::size_t total = units * std::size_t(unitSize_);
    if (total > std::size_t(INT_MAX))
        throw FileFormatError::ReadError();
    unitBytes.resize(total);
    readUnits(unitBytes.data(), int(total));
    if (differencing) {
        // Rows of a length that V does not divide exist in no valid file; the group is then
        // summed as one row.
        const unsigned int rows = total % std::size_t(vertical) == 0 ? unsigned(vertical) : 1u;
        const unsigned int rowBytes = unsigned(total / rows);
        UndoTiffDifferencing(unitBytes.data(), rows, rowBytes, rowBytes, samples_, 8);
    }
    for (int j = 0; j < vertical; ++j)
        groupRows[std::size_t(j)] = groupBuffer.data() + std::size_t(j) * groupRowBytes_;
    std::vector<unsigned char*> rows(groupRows);
    const unsigned char* position = unitBytes.data();
    for (std::size_t u = 0; u < units; ++u) {
        ReadMCU(rows.data(), position);
        for (unsigned char*& row : rows)
            row += std::size_t(samples_) * horizontal;
    }
}

void YCbCrUnits::ReadMCU(unsigned char** rows, const unsigned char*& position)
{
    for (unsigned c = 0; c < samples_; ++c)
        for (float& s : unitSamples[c])
            s = float(*position++);
    // Results are single bytes whatever the depth.
    const int max = std::min(sampleMax_, 255);
    const auto clamp = [max](float v) {
        const int t = int(v); // toward zero
        return static_cast<unsigned char>(t <= 0 ? 0 : t >= max ? max : t);
    };
    const std::vector<float>& luma = unitSamples[0];
    if (samples_ == 3) {
        const float cb = unitSamples[1][0] - 128.f;
        const float cr = unitSamples[2][0] - 128.f;
        const float o = sampleOffset_;
        for (int j = 0; j < vertical; ++j) {
            for (int k = 0; k < horizontal; ++k) {
                const float y = luma[std::size_t(j * horizontal + k)] - 128.f;
                unsigned char* p = rows[j] + 3 * k;
                p[0] = clamp(y + 1.402f * cr + o);
                p[1] = clamp(y - 0.34414f * cb - 0.71414f * cr + o);
                p[2] = clamp(y + 1.772f * cb + o);
            }
        }
        return;
    }
    // Not three components: each pixel takes its luma and the unit's other samples unconverted.
    for (int j = 0; j < vertical; ++j) {
        for (int k = 0; k < horizontal; ++k) {
            unsigned char* p = rows[j] + std::size_t(samples_) * k;
            p[0] = static_cast<unsigned char>(luma[std::size_t(j * horizontal + k)]);
            for (unsigned c = 1; c < samples_; ++c)
                p[c] = static_cast<unsigned char>(unitSamples[c][0]);
        }
    }
}

} // namespace Nurvo::Document::FileFormat::Detail
