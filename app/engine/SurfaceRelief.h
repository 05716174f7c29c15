#pragma once

#include <cstddef>
#include <vector>

namespace Nurvo {

namespace DataStorage {
class ProgressData;
}

// Texture coordinates that make a flat cover follow the relief of the selected object, over
// the selection's bounding box. Brightness is read as the cosine between the surface normal
// and the light (`warping` bends it), the normals are smoothed inside the mask, turned into
// a local stretch of the texture, and the stretch is integrated outward from seed points.
// The relief is read from the most selected pixels only (255 under an ordinary mask): a
// soft edge's partly selected pixels mix in the background, which would bend the rim.
//
// The luminance (0..255) and mask arrays belong to the caller and must outlive the object;
// every other array is owned here, rows packed, width x height.
class SurfaceRelief
{
public:
    SurfaceRelief(int width, int height, const float* luminance, const unsigned char* mask);

    // A unit vector; the covering's default is (0, 0, 1).
    void setLight(float x, float y, float z);
    void setWarping(float warping) { warping_ = warping; }
    // Threads of the normal stages and the seed integration; the result does not depend on it.
    void setThreads(int threads) { threads_ = threads; }

    // All stages with their cancel polls and progress steps: one for each of the four
    // normal stages (the first two run as one pass and step by two), ten per seed block, one
    // after the coordinates. False when cancelled. The bytes are those of the stages below.
    bool run(DataStorage::ProgressData* progress);

    // The stages, in order.
    // Sobel gradient of the luminance into the normals (gx, gy, 0), a sample off the relief
    // standing in with the centre's own value; records the darkest and brightest luminance
    // on the relief.
    void computeGradient();
    // Turns each gradient into a normal at the angle from the light whose cosine is the
    // pixel's relative brightness raised to `warping`.
    void tiltTowardLight();
    // Gaussian smoothing of each component, 13 taps across then down; a sample off the
    // relief stands in with the centre's own value. Polls (and, with a progress, fails) between
    // components.
    bool smoothNormals(DataStorage::ProgressData* progress);
    // Unit normals (nz at least 0.1) and the stretch of masked pixels, the identity
    // elsewhere; records the largest nz on the relief.
    void computeStretch();
    // Seed integration (seeds on the relief only) and blending into coordinates.
    bool integrateCoordinates(DataStorage::ProgressData* progress);

    int width() const { return width_; }
    int height() const { return height_; }
    // (x, y, z) per pixel.
    std::vector<float>& normals() { return normals_; }
    const std::vector<float>& normals() const { return normals_; }
    const std::vector<float>& stretchA() const { return a_; }
    const std::vector<float>& stretchB() const { return b_; }
    const std::vector<float>& stretchC() const { return c_; }
    float largestNz() const { return largestNz_; }
    // (u, v) per pixel, in box pixels.
    const std::vector<float>& coordinates() const { return coordinates_; }

private:
    // The darkest and brightest luminance on the relief.
    void measureRange();
    // out(pixel index, gx, gy) for every pixel, rows shared out over the threads.
    template <class Out>
    void sobel(const Out& out) const;
    // The normal of pixel i from its gradient, into n[0 .. 2]; needs the range measured.
    void tilt(std::size_t i, float gx, float gy, float* n) const;
    // computeGradient() and tiltTowardLight() in one pass over the normals.
    void gradientTowardLight();
    // smoothNormals(), followed on each row by computeStretch() when `stretch` is set.
    bool smooth(DataStorage::ProgressData* progress, bool stretch);
    // computeStretch() over pixels first .. end - 1; returns their largest nz on the relief,
    // -1 for none.
    float stretchPixels(std::size_t first, std::size_t end);

    int width_;
    int height_;
    const float* luminance_;
    const unsigned char* mask_;
    // 255 where the relief is read (the most selected pixels), 0 elsewhere.
    std::vector<unsigned char> relief_;
    float light_[3] = {0.0f, 0.0f, 1.0f};
    float warping_ = 1.0f;
    int threads_ = 1;

    float least_ = 255.0f;
    float greatest_ = 0.0f;
    float largestNz_ = -1.0f;
    std::vector<float> normals_;
    std::vector<float> a_;
    std::vector<float> b_;
    std::vector<float> c_;
    std::vector<float> coordinates_;
};

} // namespace Nurvo
