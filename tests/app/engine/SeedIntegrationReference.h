/*
 * Turns a per-pixel stretch into texture coordinates. The box is cut into blocks of 75 x 75, and
 * each block offers its masked pixel with the largest normal z as a seed. From a seed the
 * coordinates grow outwards in square rings, a pixel taking its value from neighbours that are
 * already set. U and V hold the result of the current seed only, while sumU, sumV and weight
 * collect over the seeds and are divided at the end. The order of blocks, rings and additions is
 * part of the result, because float sums depend on it.
 */
#pragma once

// A literal, unoptimised model of the seed integration: every seed integrates the whole box
// ring by ring out to max(W, H) + 1 and adds a weight for every pixel, exp evaluated per
// pixel. Shared by the tests (which demand bit-identical coordinates from the fast
// integration) and the benchmark (which measures against it).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Nurvo::Test {

// width x height box; normals (x, y, z) per pixel; stretch A, B, C; coordinates receives
// (u, v) per pixel.
inline void literalSeedIntegration(int width, int height, const unsigned char* mask, const float* normals,
                                   const float* A, const float* B, const float* C, float largestNz,
                                   float* coordinates)
{
    const int W = width;
    const int H = height;
    const std::size_t pixels = std::size_t(W) * std::size_t(H);
    auto at = [W](int x, int y) { return std::size_t(y) * std::size_t(W) + std::size_t(x); };
    auto inside = [W, H](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H; };

    // U and V are not cleared between seeds: the rings of the next seed overwrite the whole box
    // before anything is summed.
    std::vector<float> U(pixels), V(pixels), sumU(pixels, 0.0f), sumV(pixels, 0.0f), weight(pixels, 0.0f);
    // With largestNz 1 a seed needs a normal z of at least about 0.599.
    const float threshold = 0.6f * largestNz - 0.001f;

    // The bound is inclusive to catch a partial last block. With W = 150, bx also takes 2, whose
    // pixel range is empty, so sx stays -1 and the block is skipped.
    for (int bx = 0; bx <= W / 75; ++bx) {
        for (int by = 0; by <= H / 75; ++by) {
            float best = -1.0f;
            int sx = -1, sy = -1;
            for (int x = bx * 75; x < std::min(W, bx * 75 + 75); ++x) {
                for (int y = by * 75; y < std::min(H, by * 75 + 75); ++y) {
                    // The strict comparison keeps the first of equal normals: the smallest x, then
                    // the smallest y.
                    if (mask[at(x, y)] != 0 && normals[3 * at(x, y) + 2] > best) {
                        best = normals[3 * at(x, y) + 2];
                        sx = x;
                        sy = y;
                    }
                }
            }
            // Written as a negation so that a NaN threshold skips the block too.
            if (sx < 0 || !(best >= threshold))
                continue;

            U[at(sx, sy)] = float(sx);
            V[at(sx, sy)] = float(sy);
            for (int r = 1; r <= std::max(W, H) + 1; ++r) {
                // The sides stop short of the corners, so each side pixel has its inner neighbour
                // on ring r - 1, which is complete. That neighbour lies in the box whenever the
                // pixel does, since the seed is inside as well.
                for (int k = -(r - 1); k <= r - 1; ++k) {
                    int x = sx + k, y = sy - r; // top: from below
                    if (inside(x, y)) {
                        // A is the change of U per step in x, B that of U in y and of V in x, C
                        // that of V in y. They are read at the pixel being set, and the sign
                        // follows the direction of the step.
                        U[at(x, y)] = U[at(x, y + 1)] - B[at(x, y)];
                        V[at(x, y)] = V[at(x, y + 1)] - C[at(x, y)];
                    }
                    x = sx + r, y = sy + k; // right: from the left
                    if (inside(x, y)) {
                        U[at(x, y)] = U[at(x - 1, y)] + A[at(x, y)];
                        V[at(x, y)] = V[at(x - 1, y)] + B[at(x, y)];
                    }
                    x = sx + k, y = sy + r; // bottom: from above
                    if (inside(x, y)) {
                        U[at(x, y)] = U[at(x, y - 1)] + B[at(x, y)];
                        V[at(x, y)] = V[at(x, y - 1)] + C[at(x, y)];
                    }
                    x = sx - r, y = sy + k; // left: from the right
                    if (inside(x, y)) {
                        U[at(x, y)] = U[at(x + 1, y)] - A[at(x, y)];
                        V[at(x, y)] = V[at(x + 1, y)] - B[at(x, y)];
                    }
                }
                // corners: the mean of the predictions from both side neighbours
                int x = sx - r, y = sy - r;
                // Corners come after the loop over k because both their neighbours are side pixels
                // of this same ring.
                if (inside(x, y)) {
                    const std::size_t i = at(x, y);
                    const float u1 = U[at(x + 1, y)] - A[i], v1 = V[at(x + 1, y)] - B[i];
                    const float u2 = U[at(x, y + 1)] - B[i], v2 = V[at(x, y + 1)] - C[i];
                    U[i] = (u1 + u2) / 2.0f;
                    V[i] = (v1 + v2) / 2.0f;
                }
                x = sx + r, y = sy - r;
                if (inside(x, y)) {
                    const std::size_t i = at(x, y);
                    const float u1 = U[at(x - 1, y)] + A[i], v1 = V[at(x - 1, y)] + B[i];
                    const float u2 = U[at(x, y + 1)] - B[i], v2 = V[at(x, y + 1)] - C[i];
                    U[i] = (u1 + u2) / 2.0f;
                    V[i] = (v1 + v2) / 2.0f;
                }
                x = sx + r, y = sy + r;
                if (inside(x, y)) {
                    const std::size_t i = at(x, y);
                    const float u1 = U[at(x - 1, y)] + A[i], v1 = V[at(x - 1, y)] + B[i];
                    const float u2 = U[at(x, y - 1)] + B[i], v2 = V[at(x, y - 1)] + C[i];
                    U[i] = (u1 + u2) / 2.0f;
                    V[i] = (v1 + v2) / 2.0f;
                }
                x = sx - r, y = sy + r;
                if (inside(x, y)) {
                    const std::size_t i = at(x, y);
                    const float u1 = U[at(x + 1, y)] - A[i], v1 = V[at(x + 1, y)] - B[i];
                    const float u2 = U[at(x, y - 1)] + B[i], v2 = V[at(x, y - 1)] + C[i];
                    U[i] = (u1 + u2) / 2.0f;
                    V[i] = (v1 + v2) / 2.0f;
                }
            }

            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    const int d2 = (x - sx) * (x - sx) + (y - sy) * (y - sy);
                    // The weight falls with the squared distance: 1 at the seed, e^-1 or about
                    // 0.37 at 100 pixels, and 0 once the exponential underflows.
                    const float w = std::exp(-0.0001f * float(d2));
                    weight[at(x, y)] += w;
                    sumU[at(x, y)] += w * U[at(x, y)];
                    sumV[at(x, y)] += w * V[at(x, y)];
                }
            }
        }
    }

    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const std::size_t i = at(x, y);
            // A weight of 0 means that no seed was found or that all weights underflowed here. The
            // pixel then keeps its own position instead of dividing 0 by 0.
            coordinates[2 * i] = weight[i] != 0.0f ? sumU[i] / weight[i] : float(x);
            coordinates[2 * i + 1] = weight[i] != 0.0f ? sumV[i] / weight[i] : float(y);
        }
    }
}

} // namespace Nurvo::Test
