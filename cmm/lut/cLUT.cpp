/*
 * Runs 16-bit colours through a chain of optional stages: input re-encoding, matrix, pre-curves, a
 * matrix and curves before the grid, the grid, curves and a matrix after it, post-curves and
 * output re-encoding. The bits in m_flags say which stages are active. The setters store a stage,
 * update its bit and call CalcEvaluators, which picks the shortest evaluator for that combination.
 * Set3DGrid comes first, since it fixes the channel counts that SetLinearTable relies on;
 * Sample3DGrid then fills the nodes and PatchLUT overwrites single ones. Evaluation only reads the
 * members, so stages must not change while it runs.
 */
#include "cLUT.h"

#include "cmm/colour/FixedPoint.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Nurvo::CMM {

namespace {

// Flags for changing the 16-bit encoding at either end; CalcEvaluators does not count them as
// stages.
constexpr uint32_t kReencodeFlags = eLUT_OutputV4ToV2 | eLUT_InputV2ToV4;

void CopyCurves(cGammaTable* dst, const cGammaTable* src, int count)
{
    for (int i = 0; i < count && i < cLUT::kMaxChannels; ++i)
        dst[i] = src[i];
}

} // namespace

cLUT::cLUT()
{
    CalcEvaluators();
}

cLUT::cLUT(int gridPoints, int inputs, int outputs, bool tetrahedral)
{
    Set3DGrid(gridPoints, inputs, outputs, tetrahedral);
}

// The evaluators are pointers to member functions, not bound to an object, so they stay valid in
// the copy. Only curves of channels in use are copied; the others stay empty.
cLUT::cLUT(const cLUT& o)
    : m_flags(o.m_flags)
    , m_grayAxisCorrection(o.m_grayAxisCorrection)
    , m_matrix(o.m_matrix)
    , m_inputs(o.m_inputs)
    , m_preParams(o.m_preParams)
    , m_grid(o.m_grid)
    , m_table(o.m_table)
    , m_gridEvaluator(o.m_gridEvaluator)
    , m_outputs(o.m_outputs)
    , m_postParams(o.m_postParams)
    , m_beforeMatrix(o.m_beforeMatrix)
    , m_beforeOffset(o.m_beforeOffset)
    , m_beforeParams(o.m_beforeParams)
    , m_afterMatrix(o.m_afterMatrix)
    , m_afterOffset(o.m_afterOffset)
    , m_afterParams(o.m_afterParams)
    , m_tagType(o.m_tagType)
    , m_gridPrecision(o.m_gridPrecision)
    , m_evaluator(o.m_evaluator)
    , m_lab8Adjust(o.m_lab8Adjust)
{
    CopyCurves(m_preCurves, o.m_preCurves, m_inputs);
    CopyCurves(m_beforeCurves, o.m_beforeCurves, m_inputs);
    CopyCurves(m_postCurves, o.m_postCurves, m_outputs);
    CopyCurves(m_afterCurves, o.m_afterCurves, m_outputs);
}

cLUT& cLUT::operator=(const cLUT& o)
{
    if (this != &o) {
        // The copy is made before anything changes here, so if an allocation throws, this LUT
        // keeps its old content.
        cLUT copy(o);
        swap(copy);
    }
    return *this;
}

cLUT::~cLUT() = default;

void cLUT::swap(cLUT& o)
{
    // Assignment relies on this list: a new member must be added here as well as to the copy
    // constructor, or assigning would lose it. Curves are exchanged for all channels because the
    // two LUTs may use different counts.
    std::swap(m_flags, o.m_flags);
    std::swap(m_grayAxisCorrection, o.m_grayAxisCorrection);
    std::swap(m_matrix, o.m_matrix);
    std::swap(m_inputs, o.m_inputs);
    std::swap(m_preParams, o.m_preParams);
    std::swap(m_grid, o.m_grid);
    m_table.swap(o.m_table);
    std::swap(m_gridEvaluator, o.m_gridEvaluator);
    std::swap(m_outputs, o.m_outputs);
    std::swap(m_postParams, o.m_postParams);
    std::swap(m_beforeMatrix, o.m_beforeMatrix);
    std::swap(m_beforeOffset, o.m_beforeOffset);
    std::swap(m_beforeParams, o.m_beforeParams);
    std::swap(m_afterMatrix, o.m_afterMatrix);
    std::swap(m_afterOffset, o.m_afterOffset);
    std::swap(m_afterParams, o.m_afterParams);
    for (int i = 0; i < kMaxChannels; ++i) {
        std::swap(m_preCurves[i], o.m_preCurves[i]);
        std::swap(m_postCurves[i], o.m_postCurves[i]);
        std::swap(m_beforeCurves[i], o.m_beforeCurves[i]);
        std::swap(m_afterCurves[i], o.m_afterCurves[i]);
    }
    std::swap(m_tagType, o.m_tagType);
    std::swap(m_gridPrecision, o.m_gridPrecision);
    std::swap(m_evaluator, o.m_evaluator);
    std::swap(m_lab8Adjust, o.m_lab8Adjust);
}

void cLUT::SetFlag(eLUT_Flags f, bool on)
{
    m_flags = on ? (m_flags | f) : (m_flags & ~uint32_t(f));
}

cLUT& cLUT::Set3DGrid(int gridPoints, int inputs, int outputs, bool tetrahedral)
{
    int per[cIpol3D::kMaxAxes];
    std::fill(per, per + cIpol3D::kMaxAxes, gridPoints);
    return Set3DGrid(per, inputs, outputs, tetrahedral);
}

cLUT& cLUT::Set3DGrid(const int* pointsPerInput, int inputs, int outputs, bool tetrahedral)
{
    // Curves set earlier are left alone. If a channel count grows, SetLinearTable has to be called
    // again, or an active curve stage could reach a channel without a table.
    m_inputs = std::clamp(inputs, 0, kMaxChannels);
    m_outputs = std::clamp(outputs, 0, kMaxChannels);
    m_grid = cIpol3D(pointsPerInput, m_inputs, m_outputs, tetrahedral);
    // Zero points for the first input mean that no grid is wanted; the LUT then works with its
    // other stages.
    const bool hasGrid = m_inputs > 0 && pointsPerInput[0] != 0;
    const uint64_t total = hasGrid ? m_grid.TableSize() : 0;
    if (hasGrid && total <= kMaxGridValues) {
        SetFlag(eLUT_Grid, true);
        // Nodes start at 0 until they are sampled or patched; 33 points, 3 inputs and 4 outputs
        // take 35937 * 4 = 143748 values.
        m_table.assign(size_t(total), 0);
    } else {
        if (hasGrid)
            qCritical("Grid of %llu values is too large\n", (unsigned long long)total);
        SetFlag(eLUT_Grid, false);
        m_table.clear();
        if (hasGrid) {
            // A grid was asked for and cannot be held: the LUT must not pass as valid.
            m_gridEvaluator = nullptr;
            m_evaluator = nullptr;
            m_inputs = 0;
            // Leaves before CalcEvaluators, which would see the cleared grid flag and choose an
            // evaluator that skips the grid.
            return *this;
        }
    }
    CalcEvaluators();
    return *this;
}

void cLUT::SetLinearTable(int which, const cGammaTable* curves)
{
    cGammaTable* stage = nullptr;
    cLinearIpol1D* params = nullptr;
    eLUT_Flags flag;
    int count;
    // 1 and 3 are the input-side stages and take m_inputs curves, 2 and 4 the output-side ones
    // with m_outputs; another number changes nothing.
    switch (which) {
    case 1: stage = m_preCurves; params = &m_preParams; flag = eLUT_PreCurves; count = m_inputs; break;
    case 2: stage = m_postCurves; params = &m_postParams; flag = eLUT_PostCurves; count = m_outputs; break;
    case 3: stage = m_beforeCurves; params = &m_beforeParams; flag = eLUT_CurvesBeforeGrid; count = m_inputs; break;
    case 4: stage = m_afterCurves; params = &m_afterParams; flag = eLUT_CurvesAfterGrid; count = m_outputs; break;
    default: return;
    }
    for (int i = 0; i < count; ++i)
        stage[i] = curves[i];
    // One set of 1-D parameters serves every channel: the tables must share one length.
    size_t longest = 0;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, stage[i].table.size());
    // Lengths 256, 4096 and 4096 end as 4096 for all three. Resample turns a parametric curve into
    // a sampled one. Tables of fewer than two entries cannot be interpolated; they are left as
    // they are, and the check below then switches the stage off.
    for (int i = 0; i < count; ++i)
        if (stage[i].table.size() != longest && stage[i].table.size() >= 2)
            stage[i].Resample(unsigned(longest));
    bool usable = true;
    for (int i = 0; i < count; ++i)
        usable = usable && stage[i].table.size() == longest && longest >= 2;
    const int n = count > 0 ? int(stage[0].table.size()) : 0;
    *params = cLinearIpol1D(n);
    SetFlag(flag, usable || count == 0);
    // An unusable stage also drops its parameters, so they do not describe tables of mixed length.
    if (!usable && count > 0)
        *params = cLinearIpol1D();
    CalcEvaluators();
}

void cLUT::SetMatrix(eLUT_Flags which, const mat33fixed_t& m, const vec3fixed_t& offset)
{
    // A matrix within 1e-4 of identity is dropped, which lets CalcEvaluators choose a shorter
    // evaluator.
    const bool identity = m.IsEqual(mat33fixed_t::Identity(), 1e-4f);
    if (which == eLUT_Matrix) {
        // The first matrix stage has no offset; the argument is ignored for it.
        SetFlag(eLUT_Matrix, !identity);
        m_matrix = identity ? mat33fixed_t::Identity() : m;
    } else if (which == eLUT_MatrixBeforeGrid || which == eLUT_MatrixAfterGrid) {
        mat33fixed_t& target = which == eLUT_MatrixBeforeGrid ? m_beforeMatrix : m_afterMatrix;
        vec3fixed_t& targetOffset = which == eLUT_MatrixBeforeGrid ? m_beforeOffset : m_afterOffset;
        const bool noOffset = offset[0] == 0 && offset[1] == 0 && offset[2] == 0;
        if (identity && noOffset) {
            SetFlag(which, false);
            target = mat33fixed_t::Identity();
            targetOffset = vec3fixed_t();
        } else {
            // An identity matrix with an offset still shifts the values, so the stage stays on.
            SetFlag(which, true);
            target = m;
            targetOffset = offset;
        }
    }
    CalcEvaluators();
}

void cLUT::SetTetrahedralCLUT(bool on)
{
    if (m_grid.Tetrahedral() == on)
        return;
    // The grid evaluator was chosen for the old setting and has to be chosen again.
    m_grid.SetTetrahedral(on);
    if (Has(eLUT_Grid))
        CalcEvaluators();
}

void cLUT::CalcEvaluators()
{
    // Both pointers are cleared first, so each early return below leaves the LUT without an
    // evaluator. Call this after a change to flags, grid or channel counts, because the evaluation
    // methods use m_gridEvaluator without testing it.
    m_gridEvaluator = nullptr;
    m_evaluator = nullptr;
    if (Has(eLUT_Grid)) {
        // Interpolation needs two nodes per axis, and Sample3DGrid divides by points - 1.
        bool pointsOk = true;
        for (int k = 0; k < m_inputs; ++k)
            pointsOk = pointsOk && m_grid.PointsOfInput(k) >= 2;
        if (!pointsOk || m_table.size() != m_grid.TableSize()) {
            qCritical("Unsupported grid layout\n");
            return;
        }
        m_gridEvaluator = m_grid.CalcEvaluator();
        if (!m_gridEvaluator)
            return;
    }
    // Re-encoding flags alone still select the plain copy, where they have no effect. The
    // comparisons below use the full m_flags, so a grid with re-encoding goes through the full
    // pipeline.
    const uint32_t stages = m_flags & ~kReencodeFlags;
    Evaluator generic;
    if (stages == 0)
        generic = &cLUT::EvalLUT_Empty;
    else if (m_flags == eLUT_Grid)
        generic = &cLUT::EvalLUT_CLUT;
    else if (m_flags == (eLUT_PreCurves | eLUT_Grid))
        generic = &cLUT::EvalLUT_TL1_CLUT;
    else
        generic = &cLUT::EvalLUT_Full;
    m_evaluator = ChooseSpecialised(generic);
}

cLUT::Evaluator cLUT::ChooseSpecialised(Evaluator generic) const
{
// The macros return a version with the channel counts fixed at compile time when the pair matches.
// Other pairs, such as 3 inputs and 6 outputs, fall through to the generic evaluator, and so does
// the grid-only one.
#define NURVO_LUT_PICK(NAME, IN, OUT)                     \
    if (m_inputs == IN && m_outputs == OUT)               \
        return &cLUT::NAME<IN, OUT>;
#define NURVO_LUT_PICK_SMALL(NAME)                                                        \
    NURVO_LUT_PICK(NAME, 1, 1) NURVO_LUT_PICK(NAME, 1, 3) NURVO_LUT_PICK(NAME, 1, 4)     \
    NURVO_LUT_PICK(NAME, 3, 1) NURVO_LUT_PICK(NAME, 3, 3) NURVO_LUT_PICK(NAME, 3, 4)     \
    NURVO_LUT_PICK(NAME, 4, 1) NURVO_LUT_PICK(NAME, 4, 3) NURVO_LUT_PICK(NAME, 4, 4)

    if (generic == &cLUT::EvalLUT_Empty) {
        NURVO_LUT_PICK_SMALL(EvalLUT_Empty_XX)
    } else if (generic == &cLUT::EvalLUT_TL1_CLUT) {
        NURVO_LUT_PICK_SMALL(EvalLUT_TL1_CLUT_XX)
    } else if (generic == &cLUT::EvalLUT_Full) {
        NURVO_LUT_PICK(EvalLUT_Full_XX, 3, 3)
        NURVO_LUT_PICK(EvalLUT_Full_XX, 3, 4)
        NURVO_LUT_PICK(EvalLUT_Full_XX, 4, 3)
        NURVO_LUT_PICK(EvalLUT_Full_XX, 4, 4)
    }
#undef NURVO_LUT_PICK_SMALL
#undef NURVO_LUT_PICK
    return generic;
}

// ---- evaluation -------------------------------------------------------------------------

void cLUT::ApplyMatrix(const mat33fixed_t& m, const vec3fixed_t* offset, uint16_t* v) const
{
    // Copied out first, since each result depends on all three values and v is overwritten in
    // place.
    vec3fixed_t a;
    for (int i = 0; i < 3; ++i)
        a[i] = ToFixedDomain(v[i]);
    vec3fixed_t r = m * a;
    // The offset is added in 64 bits, before the conversion back to a 16-bit value.
    for (int i = 0; i < 3; ++i)
        v[i] = FromFixedDomain(int64_t(r[i]) + (offset ? (*offset)[i] : 0));
}

template <int In, int Out>
void cLUT::FullPipeline(int inputs, int outputs, const uint16_t* in, uint16_t* out) const
{
    // A template argument of 0 means that the count comes at run time; otherwise the loops have
    // constant bounds.
    const int ni = In > 0 ? In : inputs;
    const int no = Out > 0 ? Out : outputs;
    // Working in local buffers keeps out untouched until the end, so it may be the same array as
    // in. The zeros matter as well: the matrix stages handle three values even when fewer channels
    // are in use.
    uint16_t v[kMaxChannels] = {};
    uint16_t o[kMaxChannels] = {};
    for (int i = 0; i < ni; ++i)
        v[i] = in[i];

    // Multiplies by 257 / 256 with rounding, so 0xFF00 becomes 0xFFFF and 0x8000 becomes 0x8080.
    // Words above 0xFF00 would overflow 16 bits and are set to 0xFFFF.
    if (m_flags & eLUT_InputV2ToV4)
        for (int i = 0; i < 3; ++i)
            v[i] = v[i] > 0xFF00 ? 0xFFFF : uint16_t((uint32_t(v[i]) * 257 + 0x80) >> 8);
    if (m_flags & eLUT_Matrix) {
        // Moves the second and third channels down by 128, so that 0x8080 becomes 0x8000; smaller
        // values stop at 0 instead of wrapping. This runs only when the matrix is active.
        if (m_grayAxisCorrection)
            for (int i = 1; i < 3; ++i)
                v[i] = v[i] < 128 ? 0 : uint16_t(v[i] - 128);
        ApplyMatrix(m_matrix, nullptr, v);
    }
    if (m_flags & eLUT_PreCurves)
        for (int i = 0; i < ni; ++i)
            v[i] = m_preParams.Eval016(v[i], m_preCurves[i].Data());
    if (m_flags & eLUT_MatrixBeforeGrid)
        ApplyMatrix(m_beforeMatrix, &m_beforeOffset, v);
    if (m_flags & eLUT_CurvesBeforeGrid)
        for (int i = 0; i < ni; ++i)
            v[i] = m_beforeParams.Eval016(v[i], m_beforeCurves[i].Data());
    // Here the data passes from v, counted by inputs, to o, counted by outputs. Without a grid the
    // shared channels are copied and further outputs stay 0.
    if (m_flags & eLUT_Grid)
        (m_grid.*m_gridEvaluator)(v, o, m_table.data());
    else
        for (int i = 0; i < std::min(ni, no); ++i)
            o[i] = v[i];
    if (m_flags & eLUT_CurvesAfterGrid)
        for (int i = 0; i < no; ++i)
            o[i] = m_afterParams.Eval016(o[i], m_afterCurves[i].Data());
    if (m_flags & eLUT_MatrixAfterGrid)
        ApplyMatrix(m_afterMatrix, &m_afterOffset, o);
    if (m_flags & eLUT_PostCurves)
        for (int i = 0; i < no; ++i)
            o[i] = m_postParams.Eval016(o[i], m_postCurves[i].Data());
    // Undoes the scaling with 256 / 257: 0xFFFF gives 0xFF00 and 0x8080 gives 0x8000. No clamp is
    // needed, as the largest word ends at 0xFF00.
    if (m_flags & eLUT_OutputV4ToV2)
        for (int i = 0; i < 3; ++i)
            o[i] = uint16_t(((uint32_t(o[i]) << 8) + 0x80) / 257);
    for (int i = 0; i < no; ++i)
        out[i] = o[i];
}

void cLUT::EvalLUT_Full(const uint16_t* in, uint16_t* out) const
{
    FullPipeline<0, 0>(m_inputs, m_outputs, in, out);
}

template <int In, int Out>
void cLUT::EvalLUT_Full_XX(const uint16_t* in, uint16_t* out) const
{
    FullPipeline<In, Out>(In, Out, in, out);
}

void cLUT::EvalLUT_Empty(const uint16_t* in, uint16_t* out) const
{
    const int n = std::min(m_inputs, m_outputs);
    for (int i = 0; i < n; ++i)
        out[i] = in[i];
    // Outputs without a matching input are set to 0, so out is written in full.
    for (int i = n; i < m_outputs; ++i)
        out[i] = 0;
}

template <int In, int Out>
void cLUT::EvalLUT_Empty_XX(const uint16_t* in, uint16_t* out) const
{
    constexpr int n = In < Out ? In : Out;
    for (int i = 0; i < n; ++i)
        out[i] = in[i];
    for (int i = n; i < Out; ++i)
        out[i] = 0;
}

// Chosen when the grid flag is the only one set; CalcEvaluators has by then made sure that
// m_gridEvaluator is not null.
void cLUT::EvalLUT_CLUT(const uint16_t* in, uint16_t* out) const
{
    (m_grid.*m_gridEvaluator)(in, out, m_table.data());
}

void cLUT::EvalLUT_TL1_CLUT(const uint16_t* in, uint16_t* out) const
{
    // The curves write to a local buffer because in belongs to the caller and is const.
    uint16_t v[kMaxChannels] = {};
    for (int i = 0; i < m_inputs; ++i)
        v[i] = m_preParams.Eval016(in[i], m_preCurves[i].Data());
    (m_grid.*m_gridEvaluator)(v, out, m_table.data());
}

template <int In, int Out>
void cLUT::EvalLUT_TL1_CLUT_XX(const uint16_t* in, uint16_t* out) const
{
    uint16_t v[kMaxChannels] = {};
    uint16_t o[kMaxChannels];
    for (int i = 0; i < In; ++i)
        v[i] = m_preParams.Eval016(in[i], m_preCurves[i].Data());
    (m_grid.*m_gridEvaluator)(v, o, m_table.data());
    for (int i = 0; i < Out; ++i)
        out[i] = o[i];
}

// ---- grid sampling and patching ------------------------------------------------------------

bool cLUT::Sample3DGrid(Sampler sampler, void* cargo, QFlags<eSampler_Flags> flags)
{
    // No grid means no node to visit and counts as success. False is kept for a sampler that stops
    // the run; the nodes handled before that keep their new values.
    if (!Has(eLUT_Grid) || m_inputs <= 0)
        return true;
    const uint64_t total = m_outputs > 0 ? m_grid.TableSize() / uint64_t(m_outputs) : 0;
    if (total < 1 || m_table.size() < total * uint64_t(m_outputs))
        return true;

    // The input value of every coordinate along every input, through the pre-curves when asked:
    // one reverse lookup per coordinate instead of one per node (33^3 nodes share 33 per input).
    std::vector<uint16_t> axes[kMaxChannels];
    for (int t = 0; t < m_inputs; ++t) {
        const int n = m_grid.PointsOfInput(t);
        axes[t].resize(size_t(n));
        for (int coord = 0; coord < n; ++coord) {
            uint16_t v = RoundToU16(double(float(coord) * 65535.0f / float(n - 1)));
            // The evaluator sends inputs through the pre-curves before the grid, so the sampler
            // must see the input that the curve carries onto this coordinate. The flag needs
            // pre-curves that are already set.
            if (flags & eSampler_PreCurves)
                v = m_preParams.EvalReverse016(v, m_preCurves[t].Data());
            axes[t][size_t(coord)] = v;
        }
    }
    uint16_t in[kMaxChannels] = {};
    uint16_t out[kMaxChannels] = {};
    for (uint64_t node = 0; node < total; ++node) {
        uint64_t rest = node;
        // Splits the node number into coordinates with the last input varying fastest, matching
        // the table layout: in a 33-point grid of 3 inputs, node 1123 = 1089 + 33 + 1 is (1, 1,
        // 1).
        for (int t = m_inputs - 1; t >= 0; --t) {
            const uint64_t n = uint64_t(m_grid.PointsOfInput(t));
            in[t] = axes[t][size_t(rest % n)];
            rest /= n;
        }
        uint16_t* stored = m_table.data() + node * uint64_t(m_outputs);
        // The sampler receives the present output of the node in out and may keep or replace it.
        // With post-curves it sees the value behind them, and the result goes back through their
        // inverse, so that evaluation arrives at what the sampler returned.
        for (int o = 0; o < m_outputs; ++o)
            out[o] = (flags & eSampler_PostCurves) ? m_postParams.Eval016(stored[o], m_postCurves[o].Data())
                                                   : stored[o];
        if (!sampler(in, out, cargo))
            return false;
        if (!(flags & eSampler_InspectOnly)) {
            for (int o = 0; o < m_outputs; ++o)
                stored[o] = (flags & eSampler_PostCurves)
                    ? m_postParams.EvalReverse016(out[o], m_postCurves[o].Data())
                    : out[o];
        }
    }
    return true;
}

void cLUT::PatchLUT(const uint16_t* at, const uint16_t* values, int outputs, int inputs)
{
    if (!Has(eLUT_Grid))
        return;
    // Behind pre-curves the node is the one the curves carry the input onto: a precalculated
    // grid's curves end at 0xFFFF, so its white is still the last node.
    uint16_t node[kMaxChannels] = {};
    if (Has(eLUT_PreCurves)) {
        for (int i = 0; i < inputs && i < m_inputs; ++i)
            node[i] = m_preParams.Eval016(at[i], m_preCurves[i].Data());
        // Only the pre-curves are followed here; the matrices and the curves directly before the
        // grid are not applied to the position.
        at = node;
    }
    // A position between nodes, or an input count other than that of the grid, gives -1 and leaves
    // the table unchanged.
    int index = m_grid.PatchLUTIndex(at, inputs);
    if (index < 0)
        return;
    const int n = std::min(outputs, m_outputs);
    if (size_t(index) + size_t(n) > m_table.size())
        return;
    // Stored as raw node values: the stages after the grid still apply to them during evaluation.
    for (int o = 0; o < n; ++o)
        m_table[size_t(index) + size_t(o)] = values[o];
}

} // namespace Nurvo::CMM
