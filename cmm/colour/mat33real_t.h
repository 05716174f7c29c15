#pragma once

namespace Nurvo::CMM {

struct sCIEXYZ;

struct vec3real_t
{
    float v[3] = {0.0f, 0.0f, 0.0f};

    float& operator[](int i) { return v[i]; }
    float operator[](int i) const { return v[i]; }
};

// 3x3 float matrix, rows first, applied to column vectors: out_i = sum_j m[i][j] * v_j.
struct mat33real_t
{
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    static mat33real_t Identity() { return mat33real_t(); }
    static mat33real_t Diagonal(float a, float b, float c);

    float* operator[](int i) { return m[i]; }
    const float* operator[](int i) const { return m[i]; }

    mat33real_t operator*(const mat33real_t& o) const;
    sCIEXYZ operator*(const sCIEXYZ& v) const;
    vec3real_t operator*(const vec3real_t& v) const;

    // Gauss-Jordan with partial pivoting in float; false (inverse partly written) when a
    // pivot is at most 1e-6 in magnitude.
    bool InverseTo(mat33real_t& inverse) const;
};

} // namespace Nurvo::CMM
