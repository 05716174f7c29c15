#pragma once

// The YCbCr data-unit expansion shared by the uncompressed and the LZW YCbCr codecs: each unit
// holds H x V luma samples and one Cb and one Cr sample; a row group of V rows is converted to
// interleaved 8-bit RGB at once and delivered row by row. Horizontal differencing (Predictor 2)
// is undone on the stored units before the conversion: a row group's units count as V rows of
// equal length, each summed per sample position.

#include <functional>
#include <vector>

namespace Nurvo::Document::FileFormat {
class TiffFileStruct;
}

namespace Nurvo::Document::FileFormat::Detail {

class YCbCrUnits
{
public:
    // The codec's own layout: `rowBytes` is what one delivered row holds.
    YCbCrUnits(const TiffFileStruct& file, unsigned width, unsigned samples, unsigned bits, unsigned rowBytes);

    // Starts a strip: sizes the buffers, nothing is held.
    void InitBuffer();
    void Reset();

    // Delivers whole rows while they fit into n bytes; `readUnits` fills the raw units of the
    // next row group and throws on damaged or missing data, which ends the call with the bytes of
    // the rows delivered before.
    int DecodeRow(unsigned char* out, int n, const std::function<void(unsigned char*, int)>& readUnits);

    int SampleMax() const { return sampleMax_; }
    float SampleOffset() const { return sampleOffset_; }

private:
    void DecodeStrip(const std::function<void(unsigned char*, int)>& readUnits);
    void ReadMCU(unsigned char** rows, const unsigned char*& position);

    int vertical;
    int horizontal;
    bool differencing;
    int rowIndex = 0;
    int lastRow = -1;
    std::vector<unsigned char> unitH;
    std::vector<unsigned char> unitV;
    std::vector<unsigned char> groupBuffer;
    std::vector<unsigned char> unitBytes;
    std::vector<unsigned char*> groupRows;
    std::vector<std::vector<float>> unitSamples;

    unsigned width_;
    unsigned rowBytes_;
    unsigned samples_;
    unsigned bits_;
    std::size_t groupRowBytes_ = 0;
    int unitSize_ = 0;
    int sampleMax_ = 255;
    float sampleOffset_ = 128.5f;
};

} // namespace Nurvo::Document::FileFormat::Detail
