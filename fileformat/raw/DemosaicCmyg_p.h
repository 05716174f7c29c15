#pragma once

#include "fileformat/raw/DemosaicRows_p.h"

#include <QByteArray>

#include <cstddef>
#include <vector>

namespace Nurvo::Document::FileFormat::Demosaic {

// The four-colour stream over `height` rows of interleaved float green, cyan, magenta, yellow,
// `width` entries each; stream row r has the filter colours of image row firstImageRow + r.
class CmygStream : public RowStream
{
public:
    // Producing row y reads row y + 2.
    static constexpr int kLookAhead = 2;

    CmygStream(int width, int height, int firstImageRow, const QByteArray& pattern);

    void prepare(const RowReader& read) override;
    const float* produce(int y, const RowReader& read) override;

private:
    struct Derived
    {
        std::vector<float> L, D1, D2;
    };

    int colourOfColumn(int x, int r) const;
    float* rawRow(int r);
    Derived& derivedRow(int r);
    void refreshGuards(float* row) const;
    void readRow(int r, const RowReader& read);
    void complete(int r);
    void derive(int r);
    void output(int y);

    int width;
    int height;
    int firstImageRow;
    std::size_t entries;
    unsigned char colours[16] = {};
    std::vector<std::vector<float>> raw;
    std::vector<float> difference;
    std::vector<float> smoothing;
    std::vector<Derived> derived;
    std::vector<float> out;
};

} // namespace Nurvo::Document::FileFormat::Demosaic
