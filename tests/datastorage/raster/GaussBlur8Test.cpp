// The 8-bit Gaussian blur of the viewport title: the recursive filter against a double-precision
// run of the same recursion, the direct convolution for small images and sigmas, in-place runs,
// the channel flag and cancelling.
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/raster/GaussBlur8.h"
#include "datastorage/raster/TileBlurKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

using Bytes = std::vector<unsigned char>;

// Fills a w by h image, rows packed, from a fixed seed, so a failure repeats exactly. A draw
// divisible by 4 becomes 255, which puts saturated spots among the noise.
Bytes Random(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes b(size_t(w) * h);
    for (auto& v : b)
        v = (unsigned char)(rng() % 4 == 0 ? 255 : rng() % 256);
    return b;
}

// The recursion of Young and van Vliet kept in doubles from end to end.
std::vector<double> RecursiveModel(const Bytes& in, int w, int h, double sigma)
{
    // The branch matters: the square-root form is real only while 0.26891 * sigma is at most 1,
    // about sigma 3.7. Sigma 1.5 gives q of about 0.769; sigma 4 takes the linear form and gives
    // about 2.985.
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q;
    const double b1 = (2.44413 * q + 2.85619 * q * q + 1.26661 * q * q * q) / b0;
    const double b2 = -(1.4281 * q * q + 1.26661 * q * q * q) / b0;
    const double b3 = 0.422205 * q * q * q / b0;
    // B is what the three feedback weights leave of 1, so a constant c comes out as B * c + (b1 +
    // b2 + b3) * c = c.
    const double B = 1 - (b1 + b2 + b3);
    // Rows and columns are lengthened by p samples so that the backward pass starts beyond the
    // image's edge; sigma 1.5 gives lround(4.5) = 5.
    const int p = int(std::lround(3 * sigma));
    const auto run = [&](std::vector<double> x) {
        const int n = int(x.size());
        std::vector<double> f(x.size()), r(x.size());
        for (int i = 0; i < n; ++i) {
            // History before the first sample is taken as f[0]. At i = 0 that is still zero, which
            // has no effect because the next line then uses x[0] alone.
            const double f1 = i >= 1 ? f[i - 1] : f[0], f2 = i >= 2 ? f[i - 2] : f[0], f3 = i >= 3 ? f[i - 3] : f[0];
            f[i] = i == 0 ? x[0] : B * x[i] + b1 * f1 + b2 * f2 + b3 * f3;
        }
        for (int i = n - 1; i >= 0; --i) {
            // The mirror image of the forward pass: indices past the end read r[n - 1], which is
            // set first because the loop runs downwards.
            const auto at = [&](int k) { return k < n ? r[k] : r[n - 1]; };
            r[i] = i == n - 1 ? f[i] : B * f[i] + b1 * at(i + 1) + b2 * at(i + 2) + b3 * at(i + 3);
        }
        return r;
    };
    std::vector<double> mid(size_t(w) * h), out(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        std::vector<double> x(size_t(w + p));
        for (int i = 0; i < w + p; ++i)
            x[i] = in[size_t(y) * w + std::min(i, w - 1)];
        const auto r = run(x);
        for (int i = 0; i < w; ++i)
            mid[size_t(y) * w + i] = r[i];
    }
    for (int c = 0; c < w; ++c) {
        std::vector<double> x(size_t(h + p));
        for (int i = 0; i < h + p; ++i)
            x[i] = mid[size_t(std::min(i, h - 1)) * w + c];
        const auto r = run(x);
        for (int i = 0; i < h; ++i)
            out[size_t(i) * w + c] = r[i];
    }
    return out;
}

// Direct 2-D separable convolution with the normalised kernel, taps outside the image left out.
std::vector<double> ConvolutionModel(const Bytes& in, int w, int h, const std::vector<float>& kernel)
{
    const int r = int(kernel.size()) / 2;
    std::vector<double> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0, weight = 0;
            for (int j = -r; j <= r; ++j)
                for (int i = -r; i <= r; ++i)
                    if (x + i >= 0 && x + i < w && y + j >= 0 && y + j < h) {
                        const double k = double(kernel[i + r]) * kernel[j + r];
                        sum += k * in[size_t(y + j) * w + x + i];
                        weight += k;
                    }
            // Dividing by the weight actually used makes up for taps cut off at the border; a 1 by
            // 1 image keeps just the centre tap and returns its pixel.
            out[size_t(y) * w + x] = sum / weight;
        }
    return out;
}

int WorstDifference(const Bytes& got, const std::vector<double>& model)
{
    int worst = 0;
    // The model is clamped to the range a byte can hold, and the difference is rounded to the
    // nearest integer, so a limit of 1 admits gaps below 1.5.
    for (size_t i = 0; i < got.size(); ++i)
        worst = std::max(worst, int(std::abs(got[i] - std::clamp(model[i], 0.0, 255.0))  + 0.5));
    return worst;
}

TEST(GaussBlur8Test, BlursMatchTheirModels)
{
    struct Case
    {
        const char* name;
        int w, h;
        float sigma;
        bool recursive; // else the direct convolution
    };
    const Case cases[] = {
        {"title-sized image, sigma 1.5", 120, 40, 1.5f, true},
        {"large sigma takes the other q", 64, 64, 4.0f, true},
        {"sigma exactly 0.5", 16, 16, 0.5f, true},
        {"three pixels wide takes the convolution", 3, 20, 1.5f, false},
        {"three pixels high", 20, 3, 1.5f, false},
        {"sigma below 0.5", 16, 16, 0.4f, false},
        {"one pixel", 1, 1, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes in = Random(c.w, c.h, unsigned(c.w * 131 + c.h));
        const bool on = true;
        std::vector<float> work(size_t(c.w) * c.h);
        std::vector<double> model;
        if (c.recursive) {
            model = RecursiveModel(in, c.w, c.h, c.sigma);
        } else {
            std::vector<float> kernel;
            // The taps come from the library, so this model checks how they are applied, not their
            // values.
            ns_FastBlur::BuildGaussKernel1D(kernel, c.sigma, 255);
            model = ConvolutionModel(in, c.w, c.h, kernel);
        }
        // Out of place with a padded stride, and in place.
        Bytes out(size_t(c.w + 5) * c.h, 7);
        // The output rows are 5 bytes longer than the input rows, so a run that mixes up the two
        // strides shifts the rows and misses the model.
        Bluring_fast(c.w, c.h, in.data(), c.w, out.data(), c.w + 5, &on, work.data(), c.sigma, nullptr);
        Bytes packed(size_t(c.w) * c.h);
        for (int y = 0; y < c.h; ++y) {
            std::copy_n(out.begin() + y * (c.w + 5), c.w, packed.begin() + y * c.w);
            EXPECT_EQ(out[size_t(y) * (c.w + 5) + c.w], 7) << "the stride's padding is left alone";
        }
        EXPECT_LE(WorstDifference(packed, model), 1);
        Bytes inPlace = in;
        // Source and destination are one buffer here and no work buffer is passed; the bytes must
        // still equal those of the first run exactly.
        Bluring_fast(c.w, c.h, inPlace.data(), c.w, inPlace.data(), c.w, &on, nullptr, c.sigma, nullptr);
        EXPECT_EQ(inPlace, packed);
    }
}

TEST(GaussBlur8Test, ConstantsStayAndFlagsCopy)
{
    const int w = 30, h = 10;
    const Bytes flat(size_t(w) * h, 200);
    const bool on = true, off = false;
    // At this size 0.3 goes through the convolution, 1.5 and 6 through the recursion, and neither
    // may move a flat 200 by even one level.
    for (float sigma : {0.3f, 1.5f, 6.0f}) {
        SCOPED_TRACE(sigma);
        Bytes out(flat.size());
        Bluring_fast(w, h, flat.data(), w, out.data(), w, &on, nullptr, sigma, nullptr);
        EXPECT_EQ(out, flat);
    }
    const Bytes in = Random(w, h, 3);
    // A flag that is off or a sigma of zero or less means copy, not skip: out starts as zeros, so
    // leaving it untouched would fail.
    for (auto [sigma, flag] : {std::pair<float, const bool*>{1.5f, &off}, {0.0f, &on}, {-1.0f, &on}, {0.3f, &off}}) {
        SCOPED_TRACE(sigma);
        Bytes out(in.size(), 0);
        Bluring_fast(w, h, in.data(), w, out.data(), w, flag, nullptr, sigma, nullptr);
        EXPECT_EQ(out, in);
    }
}

TEST(GaussBlur8Test, ProgressCountsStepsAndCancelStops)
{
    const int w = 40, h = 20;
    const Bytes in = Random(w, h, 9);
    const bool on = true;
    for (float sigma : {1.5f, 0.3f}) {
        SCOPED_TRACE(sigma);
        ProgressData progress;
        Bytes out(in.size(), 0);
        Bluring_fast(w, h, in.data(), w, out.data(), w, &on, nullptr, sigma, &progress);
        EXPECT_GT(progress.value(), 0.99);
        EXPECT_NE(out, Bytes(in.size(), 0));

        ProgressData cancelled;
        // The cancel precedes the call, so the output must stay as it was.
        cancelled.cancel();
        Bytes untouched(in.size(), 0);
        Bluring_fast(w, h, in.data(), w, untouched.data(), w, &on, nullptr, sigma, &cancelled);
        EXPECT_EQ(untouched, Bytes(in.size(), 0));
    }
}

} // namespace
