/*
 * Turns a material's shader into a finished tile image in two passes spread over threads. The
 * first pass stores a sample for each pixel; the second takes slopes from neighbouring stored
 * heights, lights them, and adds slow colour drift and grain. The first must finish completely
 * before the second starts, because lighting a row reads the rows above and below it. Threads
 * share the sample array and the image without locks, since each row is written by one thread
 * only.
 */
#include "Surface.h"

#include "PeriodicNoise.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace Textures {

// The calling thread works too and returns once all rows are done. Rows run concurrently in no
// fixed order, so body must not write anything another row uses.
void forEachRow(int rows, const std::function<void(int)>& body)
{
    cpu_set_t cpus;
    // Stays 1 if the affinity query fails; the caller then does all rows alone.
    int count = 1;
    if (sched_getaffinity(0, sizeof(cpus), &cpus) == 0)
        count = std::max(1, CPU_COUNT(&cpus));
    std::atomic<int> next{0};
    auto work = [&] {
        // The atomic increment hands each row out once, and a thread that gets cheap rows simply
        // takes more.
        for (int y = next++; y < rows; y = next++)
            body(y);
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < count; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
}

QImage render(const Shader& shader, const Look& look, int side, unsigned seed)
{
    std::vector<Sample> samples(size_t(side) * side);
    forEachRow(side, [&](int y) {
        for (int x = 0; x < side; ++x)
            samples[size_t(y) * side + x] = shader((x + 0.5) / side, (y + 0.5) / side);
    });

    // Light from the upper left, camera straight above.
    const double lx = -0.42, ly = -0.56, lz = 0.71;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double Lx = lx / ll, Ly = ly / ll, Lz = lz / ll;
    const double hl = std::sqrt(Lx * Lx + Ly * Ly + (Lz + 1) * (Lz + 1));
    const double Hx = Lx / hl, Hy = Ly / hl, Hz = (Lz + 1) / hl;
    // Highlight of level ground, subtracted below so that flat glossy areas keep their albedo and
    // only slopes brighten or darken.
    const double flatSpecular = std::pow(Hz, look.shininess);

    const PeriodicNoise noise(seed);
    QImage image(side, side, QImage::Format_RGB32);
    forEachRow(side, [&](int y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Neighbours wrap round so the lighting has no seam; adding side keeps row 0 from giving
        // -1.
        const int up = (y + side - 1) % side, down = (y + 1) % side;
        for (int x = 0; x < side; ++x) {
            const int left = (x + side - 1) % side, right = (x + 1) % side;
            const Sample& s = samples[size_t(y) * side + x];
            auto height = [&](int col, int row) { return samples[size_t(row) * side + col].height; };
            const double gx = 0.5 * look.relief * (height(right, y) - height(left, y));
            const double gy = 0.5 * look.relief * (height(x, down) - height(x, up));
            const double nl = std::sqrt(gx * gx + gy * gy + 1);
            const double nx = -gx / nl, ny = -gy / nl, nz = 1 / nl;
            // Dividing by Lz makes level ground exactly 1, whatever the ambient share; slopes
            // facing the light reach about 1.4.
            const double diffuse = std::max(0.0, nx * Lx + ny * Ly + nz * Lz) / Lz;
            const double shade = look.ambient + (1 - look.ambient) * diffuse;
            const double specular =
                s.gloss * (std::pow(std::max(0.0, nx * Hx + ny * Hy + nz * Hz), look.shininess) - flatSpecular);
            const double u = (x + 0.5) / side, v = (y + 0.5) / side;
            const double light = 1 + look.unevenness * noise.fbm(u, v, 2, 2, 3);
            const double warm = look.tint * noise.fbm(u, v, 3, 3, 3);
            // Grain: two uniforms give a triangular spread (standard deviation 0.41), the same
            // in all channels plus a little colour noise, as a sensor's.
            auto uniform = [&](int channel) { return noise.unit(x, y, channel) + noise.unit(x, y, channel + 4) - 1; };
            const double luma = uniform(0) * look.grain / 0.41;
            const double channels[3] = {s.albedo.r * (1 + warm), s.albedo.g, s.albedo.b * (1 - warm)};
            int out[3];
            for (int c = 0; c < 3; ++c) {
                const double value =
                    255 * (channels[c] * shade * light + specular) + luma + 0.8 * look.grain * uniform(c + 1);
                out[c] = int(std::lround(std::clamp(value, 0.0, 255.0)));
            }
            line[x] = qRgb(out[0], out[1], out[2]);
        }
    });
    return image;
}

} // namespace Textures
