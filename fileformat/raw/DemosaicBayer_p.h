#pragma once

#include <QByteArray>

#include <cstddef>
#include <functional>
#include <vector>

namespace Nurvo::Document::FileFormat::Demosaic {

using RowReader = std::function<void(int row, float* entries)>;
using RowWriter = std::function<void(int row, const float* entries)>;

// The Bayer stream over `height` rows of interleaved float RGB, `width` entries each; stream row
// r has the filter colours of image row firstImageRow + r, so that a band of a larger image can
// run as an image of its own. Rows are fetched and handed out through callbacks, so one stream
// serves a whole plane as well as a band held in memory.
class BayerStream
{
public:
    BayerStream(int width, int height, int firstImageRow, const QByteArray& pattern);

    // Produces rows 0 to endWritten - 1 in order, handing out those from firstWritten on.
    void run(const RowReader& read, const RowWriter& write, int firstWritten, int endWritten);

private:
    int sourceRow(int r) const;
    int colour(int x, int r) const;
    float* rawRow(int r);
    float* differenceRow(std::vector<std::vector<float>>& ring, int r);
    float* sumRow(std::vector<std::vector<float>>& ring, int r);
    unsigned char* directionRow(int r);
    float rawValue(int x, int r);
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
