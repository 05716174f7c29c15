#pragma once

// The seam measure of the covering's tests: the mean luma step across each column boundary
// (over all rows of a box) and across each row boundary, each line against the median line.
// A seam along a patch edge is a line whose step stands out.

#include "app/engine/PhotoScenes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Nurvo::Test {

struct LineSteps
{
    double worstColumn = 0; // the largest column line over the median one
    double worstRow = 0;
    // The same with the lines folded onto the patch grid's period (each fold the mean of the
    // lines whose position has that remainder): a seam along the patch edges recurs with the
    // grid and adds up there, while the texture's own lines spread over all the folds.
    double worstColumnFold = 0;
    double worstRowFold = 0;
    // Where the worst lines lie (from the box's left and top) and the worst folds' remainders.
    int worstColumnAt = 0;
    int worstRowAt = 0;
    int worstColumnFoldAt = 0;
    int worstRowFoldAt = 0;
};

// The largest fold over the median fold; `at` gets its remainder.
inline double worstFold(const std::vector<double>& lines, int period, int* at = nullptr)
{
    std::vector<double> folds(std::size_t(period), 0.0);
    std::vector<int> counts(std::size_t(period), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        folds[i % std::size_t(period)] += lines[i];
        ++counts[i % std::size_t(period)];
    }
    for (std::size_t k = 0; k < folds.size(); ++k)
        folds[k] /= std::max(1, counts[k]);
    const auto worst = std::max_element(folds.begin(), folds.end());
    if (at)
        *at = int(worst - folds.begin());
    return *worst / median(folds);
}

inline LineSteps lineSteps(const Rgb& image, const RectT<int>& box, int period)
{
    std::vector<double> columns, rows;
    for (int x = box.x0; x + 1 < box.x1; ++x) {
        double sum = 0;
        for (int y = box.y0; y < box.y1; ++y)
            sum += std::abs(lumaOf(image.at(x + 1, y)) - lumaOf(image.at(x, y)));
        columns.push_back(sum / box.height());
    }
    for (int y = box.y0; y + 1 < box.y1; ++y) {
        double sum = 0;
        for (int x = box.x0; x < box.x1; ++x)
            sum += std::abs(lumaOf(image.at(x, y + 1)) - lumaOf(image.at(x, y)));
        rows.push_back(sum / box.width());
    }
    LineSteps s;
    const auto column = std::max_element(columns.begin(), columns.end());
    const auto row = std::max_element(rows.begin(), rows.end());
    s.worstColumn = *column / median(columns);
    s.worstRow = *row / median(rows);
    s.worstColumnAt = int(column - columns.begin());
    s.worstRowAt = int(row - rows.begin());
    s.worstColumnFold = worstFold(columns, period, &s.worstColumnFoldAt);
    s.worstRowFold = worstFold(rows, period, &s.worstRowFoldAt);
    return s;
}

// A seam across a texture's grain is short and sharp: the whole-line mean above averages a
// 300-pixel seam on a 2600-pixel row away. This looks at each line in stretches of `stretch`
// pixels and counts the lines with a stretch whose mean luma step exceeds `factor` times the
// median stretch of that direction; a fraction of the lines, so that boxes of any size compare.
//
// A cut that takes a patch's whole overlap band leaves its seam straight along the patch's
// edge. The caller may name the lines where patch edges lie (line l is the step between the
// box's lines l and l + 1, seen from the box's left or top); outstanding lines within one of
// them are counted apart as well.
struct StretchLines
{
    double columns = 0; // the fraction of column lines with an outstanding stretch
    double rows = 0;
    std::vector<int> columnLines; // the outstanding lines
    std::vector<int> rowLines;
    int columnsAtEdges = 0; // of those, the lines within one of a patch edge
    int rowsAtEdges = 0;
};

// Whether line `line` lies within one of one of the `edges`.
inline bool nextToEdge(int line, const std::vector<int>& edges)
{
    return std::any_of(edges.begin(), edges.end(), [line](int e) { return std::abs(line - e) <= 1; });
}

inline StretchLines stretchLines(const Rgb& image, const RectT<int>& box, int stretch = 64, double factor = 5.0,
                                 const std::vector<int>& columnEdges = {}, const std::vector<int>& rowEdges = {})
{
    // The outstanding lines of one direction, from one mean step per line and piece of it.
    const auto find = [&](bool columnLines) {
        std::vector<int> found;
        const int lines = (columnLines ? box.width() : box.height()) - 1;
        const int length = columnLines ? box.height() : box.width();
        const int pieces = length / stretch;
        if (lines <= 0 || pieces <= 0)
            return found;
        std::vector<double> values(std::size_t(lines) * std::size_t(pieces));
        for (int l = 0; l < lines; ++l)
            for (int p = 0; p < pieces; ++p) {
                double sum = 0;
                for (int t = p * stretch; t < (p + 1) * stretch; ++t) {
                    const int x = columnLines ? box.x0 + l : box.x0 + t;
                    const int y = columnLines ? box.y0 + t : box.y0 + l;
                    const int nx = columnLines ? x + 1 : x;
                    const int ny = columnLines ? y : y + 1;
                    sum += std::abs(lumaOf(image.at(nx, ny)) - lumaOf(image.at(x, y)));
                }
                values[std::size_t(l) * std::size_t(pieces) + std::size_t(p)] = sum / stretch;
            }
        const double limit = factor * std::max(median(values), 1e-9);
        for (int l = 0; l < lines; ++l)
            for (int p = 0; p < pieces; ++p)
                if (values[std::size_t(l) * std::size_t(pieces) + std::size_t(p)] > limit) {
                    found.push_back(l);
                    break;
                }
        return found;
    };
    const auto atEdges = [](const std::vector<int>& lines, const std::vector<int>& edges) {
        return int(std::count_if(lines.begin(), lines.end(), [&](int l) { return nextToEdge(l, edges); }));
    };
    StretchLines s;
    s.columnLines = find(true);
    s.rowLines = find(false);
    if (box.width() > 1)
        s.columns = double(s.columnLines.size()) / (box.width() - 1);
    if (box.height() > 1)
        s.rows = double(s.rowLines.size()) / (box.height() - 1);
    s.columnsAtEdges = atEdges(s.columnLines, columnEdges);
    s.rowsAtEdges = atEdges(s.rowLines, rowEdges);
    return s;
}

} // namespace Nurvo::Test
