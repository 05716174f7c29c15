// Writes the default camera tone curve of the RAW development (fileformat/raw/
// RawToneCurveTables.cpp):
//   make_raw_tone_curve <output path>
//
// The forward table T is a monotone cubic (Fritsch-Carlson) through the fixed forward rows
// (k / 1024, T[k]) and through the points (U[k], k / 1024) that the fixed inverse rows imply,
// sampled at k / 1024 and rounded to five decimals. Near each fixed inverse row the two
// samples of its interval are nudged by a few 1e-5 so that the piecewise-linear forward curve
// inverts to that row within 1e-5 even where the curve is flat. The inverse table U then
// holds the rounded inverse of the piecewise-linear T, with the fixed rows as given. Every
// constraint is checked before anything is written.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kN = 1024;

struct Row
{
    int k;
    double t, u;
};

const Row kRows[] = {
    {1, 0.00078, 0.00121},   {2, 0.0016, 0.00237},    {3, 0.00242, 0.00362},   {64, 0.10433, 0.04292},
    {128, 0.25961, 0.07152}, {192, 0.40389, 0.0971},  {256, 0.52069, 0.12122}, {320, 0.61436, 0.14652},
    {384, 0.69035, 0.17393}, {448, 0.75289, 0.20412}, {512, 0.80486, 0.23787}, {576, 0.84825, 0.27623},
    {640, 0.88453, 0.32053}, {704, 0.91478, 0.37242}, {768, 0.93986, 0.43434}, {832, 0.96042, 0.51023},
    {896, 0.97702, 0.60748}, {960, 0.99009, 0.7436},  {1023, 0.99987, 0.99291},
};

double round5(double v)
{
    return std::round(v * 1e5) / 1e5;
}

// Monotone cubic Hermite through (x, y), x strictly rising, y rising.
struct Monotone
{
    std::vector<double> x, y, m;

    Monotone(std::vector<double> xs, std::vector<double> ys) : x(std::move(xs)), y(std::move(ys))
    {
        const size_t n = x.size();
        std::vector<double> d(n - 1);
        for (size_t i = 0; i + 1 < n; ++i)
            d[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
        m.assign(n, 0.0);
        m[0] = d[0];
        m[n - 1] = d[n - 2];
        for (size_t i = 1; i + 1 < n; ++i) {
            // Weighted harmonic mean (Fritsch-Butland), monotone for rising data.
            const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
            const double w1 = 2 * h1 + h0, w2 = h1 + 2 * h0;
            m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i]);
        }
    }

    double operator()(double t) const
    {
        size_t i = size_t(std::upper_bound(x.begin(), x.end(), t) - x.begin());
        i = std::clamp<size_t>(i, 1, x.size() - 1) - 1;
        const double h = x[i + 1] - x[i], s = (t - x[i]) / h;
        const double h00 = (1 + 2 * s) * (1 - s) * (1 - s), h10 = s * (1 - s) * (1 - s);
        const double h01 = s * s * (3 - 2 * s), h11 = s * s * (s - 1);
        return h00 * y[i] + h10 * h * m[i] + h01 * y[i + 1] + h11 * h * m[i + 1];
    }
};

// The x where the piecewise-linear table t reaches v.
double inverseLinear(const std::vector<double>& t, double v)
{
    size_t i = size_t(std::upper_bound(t.begin(), t.end(), v) - t.begin());
    i = std::clamp<size_t>(i, 1, t.size() - 1) - 1;
    return (double(i) + (v - t[i]) / (t[i + 1] - t[i])) / kN;
}

bool isFixedForward(int k)
{
    return k == 0 || k == kN || std::any_of(std::begin(kRows), std::end(kRows), [k](const Row& r) { return r.k == k; });
}

bool fail(const char* what, int k)
{
    std::fprintf(stderr, "make_raw_tone_curve: %s at %d\n", what, k);
    return false;
}

bool build(std::vector<double>& t, std::vector<double>& u)
{
    std::vector<std::pair<double, double>> knots = {{0.0, 0.0}, {1.0, 1.0}};
    for (const Row& r : kRows) {
        knots.emplace_back(double(r.k) / kN, r.t);
        knots.emplace_back(r.u, double(r.k) / kN);
    }
    std::sort(knots.begin(), knots.end());
    std::vector<double> xs, ys;
    for (const auto& [kx, ky] : knots) {
        xs.push_back(kx);
        ys.push_back(ky);
    }
    const Monotone curve(xs, ys);
    t.assign(kN + 1, 0.0);
    for (int k = 0; k <= kN; ++k)
        t[size_t(k)] = round5(curve(double(k) / kN));
    for (const Row& r : kRows)
        t[size_t(r.k)] = r.t;
    t[0] = 0.0;
    t[kN] = 1.0;

    for (const Row& r : kRows) {
        const double target = double(r.k) / kN;
        const int i = int(std::floor(r.u * kN));
        const double f = r.u * kN - i;
        double best = 1e9;
        int bestA = 0, bestB = 0;
        for (int a = -6; a <= 6; ++a)
            for (int b = -6; b <= 6; ++b) {
                if ((a && isFixedForward(i)) || (b && isFixedForward(i + 1)))
                    continue;
                const double v = (1 - f) * (t[size_t(i)] + a * 1e-5) + f * (t[size_t(i) + 1] + b * 1e-5);
                const double err = std::fabs(v - target) + 1e-9 * (std::abs(a) + std::abs(b));
                if (err < best) {
                    best = err;
                    bestA = a;
                    bestB = b;
                }
            }
        t[size_t(i)] = round5(t[size_t(i)] + bestA * 1e-5);
        t[size_t(i) + 1] = round5(t[size_t(i) + 1] + bestB * 1e-5);
    }

    u.assign(kN + 1, 0.0);
    for (int k = 0; k <= kN; ++k)
        u[size_t(k)] = round5(inverseLinear(t, double(k) / kN));
    for (const Row& r : kRows)
        u[size_t(r.k)] = r.u;
    u[0] = 0.0;
    u[kN] = 1.0;

    for (int k = 1; k <= kN; ++k) {
        if (!(t[size_t(k)] > t[size_t(k) - 1]))
            return fail("forward table does not rise", k);
        if (!(u[size_t(k)] > u[size_t(k) - 1]))
            return fail("inverse table does not rise", k);
    }
    for (int k = 0; k <= kN; ++k)
        if (std::fabs(u[size_t(k)] - inverseLinear(t, double(k) / kN)) > 1e-5)
            return fail("inverse off by more than 1e-5", k);
    for (const Row& r : kRows)
        if (t[size_t(r.k)] != r.t || u[size_t(r.k)] != r.u)
            return fail("given row changed", r.k);
    return true;
}

void writeTable(std::FILE* out, const char* name, const std::vector<double>& v)
{
    std::fprintf(out, "const float raw_tone_curve_acr3_default::%s[kEntries] = {\n", name);
    for (size_t i = 0; i < v.size(); i += 8) {
        std::fprintf(out, "   ");
        for (size_t j = i; j < std::min(v.size(), i + 8); ++j)
            std::fprintf(out, " %.5ff,", v[j]);
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "};\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_raw_tone_curve <output path>\n");
        return 2;
    }
    std::vector<double> t, u;
    if (!build(t, u))
        return 1;
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated by tools/make_raw_tone_curve.cpp; edit the generator, not this file.\n"
                      "#include \"fileformat/raw/RawToneFunction.h\"\n\n"
                      "namespace Nurvo::DataStorage {\n\n");
    writeTable(out, "kForward", t);
    std::fprintf(out, "\n");
    writeTable(out, "kInverse", u);
    std::fprintf(out, "\n} // namespace Nurvo::DataStorage\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
