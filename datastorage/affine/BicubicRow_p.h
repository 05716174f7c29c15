#pragma once

// The SSE2 inner loop of the bicubic plane's stepped path (opaque parts whose taps all lie
// inside the grid), beside the scalar loop in BicubicTransform_impl.h.
namespace Nurvo::DataStorage::AffineDetail {

// One row of stepped positions through a part's grid.
struct SteppedRow
{
    // The first pixel's source position (minus the grid's half pixel) and the step per pixel.
    double x, y, colX, colY;
    // The grid's source origin (F.x0, F.y0) and box factors.
    double originX, originY, kx, ky;
    // The sample type's full value; integer: results are rounded as the integer types store them.
    float full;
    bool integer;
};

// Results of `count` pixels of a row over a grid of four floats per grid pixel (the part's
// colour samples, unused lanes 0), rows gw pixels apart, four per pixel at out: each sum
// clamped into [0, full] (NaN gives 0), then for integer types rounded half up to an int32,
// else kept as a float, as SampleTraits stores them. Every lane performs the scalar loop's
// operations in its order, so both give the same bits. The grid holds at least 4 x 4 pixels.
void bicubicSteppedRowSse2(const float* grid, int gw, int gh, const SteppedRow& row, int count, void* out);

} // namespace Nurvo::DataStorage::AffineDetail
