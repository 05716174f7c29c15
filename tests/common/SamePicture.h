#pragma once

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace Nurvo::Test {

// Whether two pictures that Qt drew (its painter, its SVG renderer, its image conversions) are
// the same picture but for the rounding that differs from one processor to the next. Qt takes
// processor-specific roads for premultiplying and unpremultiplying (approximate reciprocals
// whose last bit differs between makers) and for some of its blending, so a picture drawn on one
// machine and compared on another may move by one level in its antialiased, partly transparent
// pixels. The comparison is made on premultiplied values computed here in integers (an
// unpremultiplied colour's rounding shrinks with its alpha, and a pixel of alpha 0 has no colour
// at all); every channel may differ by one level, in at most `maxShare` of the pixels that either
// picture shows (alpha above 0): in the 12 to 24-pixel icons of the themes the antialiased edges
// are a large part of what is drawn. A shifted line, a changed colour or a one-level change over
// most of the picture fail.
inline ::testing::AssertionResult samePictureUpToRounding(const QImage& expected, const QImage& actual,
                                                           double maxShare = 0.25)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "sizes differ: " << expected.width() << " x " << expected.height()
                                             << " expected, " << actual.width() << " x " << actual.height();
    // Qt's conversions between straight formats, and between premultiplied ones, only move bytes;
    // a premultiplied picture is read as it is stored.
    const auto premultiplied = [](const QImage& image) {
        if (image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied)
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage straight = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < straight.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(straight.scanLine(y));
            for (int x = 0; x < straight.width(); ++x) {
                const int a = qAlpha(row[x]);
                const auto times = [a](int c) { return (c * a + 127) / 255; };
                row[x] = qRgba(times(qRed(row[x])), times(qGreen(row[x])), times(qBlue(row[x])), a);
            }
        }
        return straight;
    };
    const QImage a = premultiplied(expected), b = premultiplied(actual);
    int differing = 0, worst = 0, shown = 0;
    std::ostringstream first;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            shown += qAlpha(ra[x]) > 0 || qAlpha(rb[x]) > 0;
            if (ra[x] == rb[x])
                continue;
            const int d = std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                    std::abs(qBlue(ra[x]) - qBlue(rb[x])), std::abs(qAlpha(ra[x]) - qAlpha(rb[x]))});
            if (d > worst) {
                worst = d;
                first.str({});
                first << " (the largest at " << x << ", " << y << ": premultiplied #" << std::hex << ra[x] << " expected, #"
                      << rb[x] << std::dec << ")";
            }
            ++differing;
        }
    }
    const double share = differing == 0 ? 0 : double(differing) / shown;
    if (worst <= 1 && share <= maxShare)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, by up to " << worst << " levels"
                                         << first.str() << "; rounding moves at most 1 level in at most "
                                         << int(maxShare * 100) << " % of the " << shown << " pixels shown";
}

} // namespace Nurvo::Test
