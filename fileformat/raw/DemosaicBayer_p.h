#pragma once

#include "fileformat/raw/DemosaicRows_p.h"

#include <QByteArray>

#include <cstddef>
#include <vector>

namespace Nurvo::Document::FileFormat::Demosaic {

// The Bayer stream over `height` rows of interleaved float RGB, `width` entries each; stream row
// r has the filter colours of image row firstImageRow + r, so that a band of a larger image can
// run as an image of its own.
class BayerStream : public RowStream
{
public:
    // Producing row y reads row y + 7.
    static constexpr int kLookAhead = 7;

    BayerStream(int width, int height, int firstImageRow, const QByteArray& pattern);

    void prepare(const RowReader& read) override;
    const float* produce(int y, const RowReader& read) override;

private:
    // A raw row with the filter colours of its row.
    struct RowView
    {
        float* p;
        const unsigned char* c;

        int colour(int x) const { return c[x & 1]; }
        float value(int x) const { return p[3 * x + c[x & 1]]; }
    };

    int sourceRow(int r) const;
    RowView view(int r);
    float* rawRow(int r);
    float* differenceRow(std::vector<std::vector<float>>& ring, int r);
    float* sumRow(std::vector<std::vector<float>>& ring, int r);
    unsigned char* directionRow(int r);
    void refreshGuards(float* row) const;

    void readRow(int r, const RowReader& read);
    void pass1(int r);
    void pass2(int r);
    void pass3(int r);
    void gradients(int r);
    void choose(int r);
    void green(int r);
    void otherColour(int r);
    void redBlueAtGreen(int r);

    int width;
    int height;
    int firstImageRow;
    std::size_t entries;
    unsigned char colours[16] = {};
    std::vector<std::vector<float>> raw;
    std::vector<std::vector<float>> diffH;
    std::vector<std::vector<float>> diffV;
    std::vector<std::vector<float>> sumH;
    std::vector<std::vector<float>> sumV;
    std::vector<float> gradH;
    std::vector<float> gradV;
    // 1 where the site interpolates along its row.
    std::vector<std::vector<unsigned char>> direction;
};

} // namespace Nurvo::Document::FileFormat::Demosaic
