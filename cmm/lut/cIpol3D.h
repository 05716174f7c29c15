#pragma once

#include <cstdint>

namespace Nurvo::CMM {

// A grid of 16-bit values over 1 and 3 to 8 inputs, outputs values per node, the first input
// varying slowest. Every axis may have its own number of points (version 4 LUTs allow it);
// per-axis values are kept by stride index: axis k (0 = the last input) belongs to input
// inputs - 1 - k and steps through the table with stride k. The evaluators read the
// parameters only, so one grid may be interpolated by many threads at once.
class cIpol3D
{
public:
    // Evaluators exist for up to 8 inputs; the description holds up to 16 (a LUT tag may
    // state more inputs than can be interpolated, and is then not valid).
    static constexpr int kMaxInputs = 8;
    static constexpr int kMaxAxes = 16;
    static constexpr int kMaxOutputs = 16;

    using Evaluator = void (cIpol3D::*)(const uint16_t* in, uint16_t* out, const uint16_t* table) const;

    cIpol3D() = default;
    // Every axis with `points` points.
    cIpol3D(int points, int inputs, int outputs, bool tetrahedral);
    // pointsPerInput[k] points for input k.
    cIpol3D(const int* pointsPerInput, int inputs, int outputs, bool tetrahedral);

    void swap(cIpol3D& other);

    int Inputs() const { return m_inputs; }
    int Outputs() const { return m_outputs; }
    // Points of input k.
    int PointsOfInput(int k) const { return m_points[m_inputs - 1 - k]; }
    // The common number of points (that of the first input); 0 without a grid.
    int Points() const { return m_inputs > 0 ? m_points[m_inputs - 1] : 0; }
    bool IsUniform() const;
    bool Tetrahedral() const { return m_tetrahedral; }
    void SetTetrahedral(bool on) { m_tetrahedral = on; }
    // outputs x product of the points (saturated at 2^40); 0 when any axis is empty.
    uint64_t TableSize() const;

    // The evaluator for the number of inputs, or null (logged) for 0, 2 or more than 8.
    Evaluator CalcEvaluator() const;

    void Eval1Input(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval3Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void EvalTetrahedral16(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval4Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval5Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval6Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval7Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval8Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;

    // Table index of the node the inputs lie on exactly, or -1 (also for unsupported
    // input counts, which are logged).
    int PatchLUTIndex(const uint16_t* at, int inputs) const;

    struct Position
    {
        int cell;     // table offset of the lower node along the axis
        int neighbour; // table offset of the upper node (the same at 0xFFFF)
        int rest;     // 0..0xFFFF between them
    };
    // Where x falls on axis `axis` (stride index: 0 is the last input), as every evaluator
    // finds it; tables built ahead of evaluation use it to stay exact.
    Position Locate(uint16_t x, int axis) const;

private:
    void Init(const int* pointsPerInput, int inputs, int outputs, bool tetrahedral);
    // Recursion along the first of m inputs; `inner` evaluates the remaining m - 1.
    void EvalRecursive(int m, Evaluator inner, const uint16_t* in, uint16_t* out,
                       const uint16_t* table) const;

    int m_points[kMaxAxes] = {};
    int m_inputs = 0;
    int m_outputs = 0;
    int m_domain[kMaxAxes] = {};
    int m_stride[kMaxAxes] = {};
    bool m_tetrahedral = false;
};

} // namespace Nurvo::CMM
