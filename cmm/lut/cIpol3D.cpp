/*
 * Interpolates grids of 16-bit values. Init turns the points per input into strides, CalcEvaluator
 * picks the member function for the number of inputs, and that function calls Locate for each axis
 * and blends the surrounding nodes. Four or more inputs are handled by splitting off the first
 * one, evaluating the rest twice and blending, until three remain for the tetrahedral step. The
 * object holds only the geometry; the caller passes the table, which must have TableSize values.
 */
#include "cIpol3D.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Nurvo::CMM {

namespace {

inline uint16_t Blend(int a, int b, int rest)
{
    // 64 bits are needed because 65535 * 65535 overflows an int. Division truncates toward zero,
    // so the negative case rounds down by hand: a = 100, b = 0, rest = 0x8000 gives -49.5, then
    // -50, and the result 50.
    int64_t num = int64_t(b - a) * rest + 0x8000;
    int64_t q = num >= 0 ? num / 65536 : -((-num + 65535) / 65536);
    return uint16_t(a + q);
}

} // namespace

cIpol3D::cIpol3D(int points, int inputs, int outputs, bool tetrahedral)
{
    int per[kMaxAxes];
    std::fill(per, per + kMaxAxes, points);
    Init(per, inputs, outputs, tetrahedral);
}

cIpol3D::cIpol3D(const int* pointsPerInput, int inputs, int outputs, bool tetrahedral)
{
    Init(pointsPerInput, inputs, outputs, tetrahedral);
}

void cIpol3D::Init(const int* pointsPerInput, int inputs, int outputs, bool tetrahedral)
{
    m_inputs = std::clamp(inputs, 0, kMaxAxes);
    m_outputs = std::clamp(outputs, 0, kMaxOutputs);
    m_tetrahedral = tetrahedral;
    // The last input steps by one node of m_outputs values and each earlier input by the whole
    // block behind it: 33 points, 3 inputs and 4 outputs give strides 4, 132 and 4356.
    int64_t stride = m_outputs;
    for (int k = 0; k < kMaxAxes; ++k) {
        if (k < m_inputs) {
            int n = pointsPerInput[m_inputs - 1 - k];
            m_points[k] = n;
            m_domain[k] = n > 0 ? n - 1 : 0;
            // Callers bound the table size first; the clamp only keeps the arithmetic defined.
            m_stride[k] = int(std::min<int64_t>(stride, INT32_MAX));
            stride = std::min<int64_t>(stride * std::max(n, 0), INT32_MAX);
        } else {
            m_points[k] = 0;
            m_domain[k] = 0;
            m_stride[k] = 0;
        }
    }
}

void cIpol3D::swap(cIpol3D& o)
{
    std::swap(*this, o);
}

bool cIpol3D::IsUniform() const
{
    for (int k = 1; k < m_inputs; ++k)
        if (m_points[k] != m_points[0])
            return false;
    return true;
}

uint64_t cIpol3D::TableSize() const
{
    // Saturates far above any table a LUT accepts, so the product cannot wrap.
    const uint64_t cap = uint64_t(1) << 40;
    uint64_t total = uint64_t(m_outputs);
    for (int k = 0; k < m_inputs; ++k) {
        total *= uint64_t(std::max(m_points[k], 0));
        if (total > cap)
            return cap;
    }
    return total;
}

cIpol3D::Evaluator cIpol3D::CalcEvaluator() const
{
    switch (m_inputs) {
    case 1: return &cIpol3D::Eval1Input;
    // The flag has an effect for three inputs only; larger counts end in EvalTetrahedral16 either
    // way. After SetTetrahedral the evaluator has to be fetched again.
    case 3: return m_tetrahedral ? &cIpol3D::EvalTetrahedral16 : &cIpol3D::Eval3Inputs;
    case 4: return &cIpol3D::Eval4Inputs;
    case 5: return &cIpol3D::Eval5Inputs;
    case 6: return &cIpol3D::Eval6Inputs;
    case 7: return &cIpol3D::Eval7Inputs;
    case 8: return &cIpol3D::Eval8Inputs;
    default:
        qCritical("Unsupported restoration (%d channels)\n", m_inputs);
        return nullptr;
    }
}

cIpol3D::Position cIpol3D::Locate(uint16_t x, int axis) const
{
    uint64_t dx = uint64_t(m_domain[axis]) * x;
    // Scales x to cells in 16.16 fixed point; the added term turns a division by 65535 into one by
    // 65536. With 33 points 0xFFFF gives exactly 32 * 65536, cell 32 with rest 0, and 0x8000 gives
    // cell 16 with rest 16.
    uint64_t f = dx + (dx + 0x7FFF) / 0xFFFF;
    int cell = int(f >> 16);
    Position p;
    p.cell = cell * m_stride[axis];
    // 0xFFFF already sits on the last node, and one stride further would lie outside the table.
    p.neighbour = x == 0xFFFF ? p.cell : p.cell + m_stride[axis];
    p.rest = int(f & 0xFFFF);
    return p;
}

void cIpol3D::Eval1Input(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    Position p = Locate(in[0], 0);
    for (int o = 0; o < m_outputs; ++o)
        out[o] = Blend(table[p.cell + o], table[p.neighbour + o], p.rest);
}

void cIpol3D::Eval3Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    // Axis numbers run against the inputs: the first input has the largest stride, axis 2.
    Position px = Locate(in[0], 2);
    Position py = Locate(in[1], 1);
    Position pz = Locate(in[2], 0);
    for (int o = 0; o < m_outputs; ++o) {
        auto V = [&](int x, int y, int z) {
            return int(table[(x ? px.neighbour : px.cell) + (y ? py.neighbour : py.cell)
                             + (z ? pz.neighbour : pz.cell) + o]);
        };
        // Seven blends reduce the eight corners along x, then y, then z. Each one rounds to 16
        // bits, so another order could change the last bit.
        uint16_t x00 = Blend(V(0, 0, 0), V(1, 0, 0), px.rest);
        uint16_t x01 = Blend(V(0, 0, 1), V(1, 0, 1), px.rest);
        uint16_t x10 = Blend(V(0, 1, 0), V(1, 1, 0), px.rest);
        uint16_t x11 = Blend(V(0, 1, 1), V(1, 1, 1), px.rest);
        uint16_t y0 = Blend(x00, x10, py.rest);
        uint16_t y1 = Blend(x01, x11, py.rest);
        out[o] = Blend(y0, y1, pz.rest);
    }
}

void cIpol3D::EvalTetrahedral16(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    Position px = Locate(in[0], 2);
    Position py = Locate(in[1], 1);
    Position pz = Locate(in[2], 0);
    const int rx = px.rest;
    const int ry = py.rest;
    const int rz = pz.rest;
    const uint16_t* x0 = table + px.cell;
    const uint16_t* x1 = table + px.neighbour;
    const int y0 = py.cell, y1 = py.neighbour, z0 = pz.cell, z1 = pz.neighbour;
    // The order of the three rests selects one of six tetrahedra, and the value is found by
    // walking from the lower corner to the opposite one, largest rest first. c1, c2 and c3 are the
    // steps along x, y and z: rx >= ry >= rz goes 000, 100, 110, 111. On a tie the neighbouring
    // tetrahedra agree, and with three equal rests the steps add up to the diagonal, so only its
    // two end corners count.
    for (int o = 0; o < m_outputs; ++o) {
        const int c0 = x0[y0 + z0 + o];
        int c1, c2, c3;
        if (rx >= ry && ry >= rz) {
            c1 = x1[y0 + z0 + o] - c0;
            c2 = x1[y1 + z0 + o] - x1[y0 + z0 + o];
            c3 = x1[y1 + z1 + o] - x1[y1 + z0 + o];
        } else if (rx >= rz && rz >= ry) {
            c1 = x1[y0 + z0 + o] - c0;
            c2 = x1[y1 + z1 + o] - x1[y0 + z1 + o];
            c3 = x1[y0 + z1 + o] - x1[y0 + z0 + o];
        } else if (rz >= rx && rx >= ry) {
            c1 = x1[y0 + z1 + o] - x0[y0 + z1 + o];
            c2 = x1[y1 + z1 + o] - x1[y0 + z1 + o];
            c3 = x0[y0 + z1 + o] - c0;
        } else if (ry >= rx && rx >= rz) {
            c1 = x1[y1 + z0 + o] - x0[y1 + z0 + o];
            c2 = x0[y1 + z0 + o] - c0;
            c3 = x1[y1 + z1 + o] - x1[y1 + z0 + o];
        } else if (ry >= rz && rz >= rx) {
            c1 = x1[y1 + z1 + o] - x0[y1 + z1 + o];
            c2 = x0[y1 + z0 + o] - c0;
            c3 = x0[y1 + z1 + o] - x0[y1 + z0 + o];
        } else {
            c1 = x1[y1 + z1 + o] - x0[y1 + z1 + o];
            c2 = x0[y1 + z1 + o] - x0[y0 + z1 + o];
            c3 = x0[y0 + z1 + o] - c0;
        }
        // The rests are weighted against 0xFFFF here, not 65536 as in Blend, so the two methods
        // may differ slightly.
        int64_t sum = int64_t(c1) * rx + int64_t(c2) * ry + int64_t(c3) * rz + 0x7FFF;
        out[o] = uint16_t(c0 + sum / 0xFFFF);
    }
}

void cIpol3D::EvalRecursive(int m, Evaluator inner, const uint16_t* in, uint16_t* out,
                            const uint16_t* table) const
{
    // Axes are counted from the last input, so m - 1 is the split-off input at each depth, and
    // inner finds its own axes unchanged in the table moved to p.cell or p.neighbour. Each level
    // doubles the work: 8 inputs need 32 tetrahedral evaluations.
    Position p = Locate(in[0], m - 1);
    uint16_t low[kMaxOutputs];
    uint16_t high[kMaxOutputs];
    (this->*inner)(in + 1, low, table + p.cell);
    (this->*inner)(in + 1, high, table + p.neighbour);
    for (int o = 0; o < m_outputs; ++o)
        out[o] = Blend(low[o], high[o], p.rest);
}

void cIpol3D::Eval4Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    EvalRecursive(4, &cIpol3D::EvalTetrahedral16, in, out, table);
}

void cIpol3D::Eval5Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    EvalRecursive(5, &cIpol3D::Eval4Inputs, in, out, table);
}

void cIpol3D::Eval6Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    EvalRecursive(6, &cIpol3D::Eval5Inputs, in, out, table);
}

void cIpol3D::Eval7Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    EvalRecursive(7, &cIpol3D::Eval6Inputs, in, out, table);
}

void cIpol3D::Eval8Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    EvalRecursive(8, &cIpol3D::Eval7Inputs, in, out, table);
}

int cIpol3D::PatchLUTIndex(const uint16_t* at, int inputs) const
{
    if (inputs != 1 && inputs != 3 && inputs != 4) {
        qCritical("(internal) %d Channels are not supported on PatchLUT\n", inputs);
        return -1;
    }
    if (inputs != m_inputs)
        return -1;
    int index = 0;
    for (int k = 0; k < inputs; ++k) {
        const int axis = inputs - 1 - k;
        // The factor is 1 / 65535, giving the position in cells. With 33 points 0xFFFF gives 32, a
        // node, while 0x8000 gives 16.0002 and is refused; nothing is rounded to the nearest node.
        float s = float(m_domain[axis]) * 1.5259022e-05f;
        float p = float(at[k]) * s;
        if (p != std::floor(p))
            return -1;
        index += int(p) * m_stride[axis];
    }
    return index;
}

} // namespace Nurvo::CMM
