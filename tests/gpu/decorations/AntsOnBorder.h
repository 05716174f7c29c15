#pragma once

#include "base/Geometry.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace Nurvo::GPU::Test {

// Checks a frame that shows a mask's outline as ants at zoom 1, mask pixel (x, y) on screen
// pixel origin + (x, y), over the mask pixels of `area`: every pixel that differs from `unlit`
// is a selected pixel with an unselected 8-neighbour, and every selected pixel with an
// unselected 4-neighbour has ants on it or beside it (GL may leave out the pixel where a line
// turns by a diagonal step). Reports the first pixel of each kind of fault; returns their number.
inline int AntsOffBorder(const QImage& shown, const Detail::PointT<int>& origin, const Detail::RectT<int>& area,
                         const std::function<bool(int, int)>& inside, QRgb unlit)
{
    const auto litAt = [&](int x, int y) {
        const int sx = origin.x + x, sy = origin.y + y;
        return shown.rect().contains(sx, sy) && shown.pixel(sx, sy) != unlit;
    };
    int stray = 0, missing = 0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            if (!shown.rect().contains(origin.x + x, origin.y + y))
                continue;
            bool near = false, border8 = false, border4 = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    near = near || litAt(x + dx, y + dy);
                    const bool out = !inside(x + dx, y + dy);
                    border8 = border8 || out;
                    border4 = border4 || (out && (dx == 0 || dy == 0));
                }
            border8 = border8 && inside(x, y);
            border4 = border4 && inside(x, y);
            if (litAt(x, y) && !border8 && stray++ == 0)
                ADD_FAILURE() << "ants off the border at mask pixel (" << x << ", " << y << ")";
            if (!near && border4 && missing++ == 0)
                ADD_FAILURE() << "no ants on border pixel (" << x << ", " << y << ")";
        }
    return stray + missing;
}

} // namespace Nurvo::GPU::Test
