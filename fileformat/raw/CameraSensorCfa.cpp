/*
 * Maps filter colour codes to colour indexes and shifts the sensor's pattern so that its first
 * entry belongs to the first active pixel. The two maps are masked lookups without state, while
 * the shift rewrites cfaPattern from the margins. It starts from the pattern as it stands, so a
 * second run would shift it again.
 */
#include "CameraSensor.h"

namespace Nurvo::Document::FileFormat {

int CameraSensor::CfaRgb(int code)
{
    static constexpr int kIndex[4] = {0, 1, 2, 1};
    return kIndex[code & 3];
}

int CameraSensor::CfaGcmy(int code)
{
    static constexpr int kIndex[8] = {0, 0, 0, 1, 2, 3, 0, 0};
    return kIndex[code & 7];
}

void CameraSensor::MovingMosaic()
{
    const QByteArray old = cfaPattern;
    // The pattern comes from the file: bytes it lacks read as colour 0.
    const auto at = [&old](uint32_t i) { return i < uint32_t(old.size()) ? old[int(i)] : '\0'; };
    QByteArray moved(old.size(), '\0');
    const auto put = [&moved](uint32_t i, char v) {
        // A pattern shorter than its layout grows here, so the result covers the full layout.
        if (int(i) >= moved.size())
            moved.append(QByteArray(int(i) + 1 - moved.size(), '\0'));
        moved[int(i)] = v;
    };
    const uint32_t top = topMargin, left = leftMargin;
    if (cfa6x6) {
        for (uint32_t r = 0; r < 6; ++r)
            for (uint32_t c = 0; c < 6; ++c)
                put(r * 6 + c, at(((top + r) % 6) * 6 + (left + c) % 6));
    } else if (cfaLayout == 2) {
        for (uint32_t r = 0; r < 4; ++r)
            for (uint32_t c = 0; c < 4; ++c)
                put(r * 4 + c, at(((top + r) & 3) * 4 + ((left + c) & 3)));
    } else {
        // With topMargin 3 and leftMargin 1, entry 0 comes from old entry 3 * 2 + 1 = 7.
        for (uint32_t r = 0; r < 8; ++r)
            for (uint32_t c = 0; c < 2; ++c)
                put(r * 2 + c, at(((top + r) & 7) * 2 + ((left + c) & 1)));
    }
    cfaPattern = moved;
}

} // namespace Nurvo::Document::FileFormat
