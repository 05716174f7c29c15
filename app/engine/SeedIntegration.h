#pragma once

namespace Nurvo {

namespace DataStorage {
class ProgressData;
}

// The stretch field of a width x height box that the seeds integrate: per pixel the mask,
// the unit normal (x, y, z interleaved) and the stretch A, B, C (one step right moves the
// texture coordinates by (A, B), one step down by (B, C)). All arrays have rows packed.
struct StretchField
{
    int width = 0;
    int height = 0;
    const unsigned char* mask = nullptr;
    const float* normals = nullptr;
    const float* a = nullptr;
    const float* b = nullptr;
    const float* c = nullptr;
    float largestNz = -1.0f; // over the masked pixels
};

// Texture coordinates of every pixel: one seed per 75 x 75 block whose best masked normal
// faces the viewer at least 60 % as well as the best of all; each seed integrates the
// stretch outward ring by ring from its own position, and the seeds' coordinates are blended
// with the weights exp(-0.0001 d^2). Pixels no seed reaches keep their own position.
//
// `coordinates` receives (u, v) per pixel, 2 * width * height floats. The result does not
// depend on `threads` (>= 1): seeds are integrated in parallel but added up in seed order,
// and integration stops at the distance where every weight is exactly 0 in single
// precision, beyond which pixels add exactly nothing. Progress steps by ten per block after
// a cancel poll; false when cancelled.
bool integrateSeeds(const StretchField& field, int threads, float* coordinates, DataStorage::ProgressData* progress);

} // namespace Nurvo
