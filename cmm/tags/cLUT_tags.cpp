// The ICC LUT tag types: lut8 ('mft1'), lut16 ('mft2'), lutAtoB ('mAB ') and lutBtoA ('mBA ').
// Every count, offset and table size is checked against the tag's own bytes before anything
// is allocated or read: the stream of a reading sTagIO holds exactly the tag.
#include "cmm/lut/cLUT.h"

#include "cmm/colour/ColorSpaceSignature.h"
#include "cmm/colour/FixedPoint.h"
#include "TagBase.h"
#include "cmm/profile/cProfile.h"
#include "cmm/profile/icHeader.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace Nurvo::CMM {

namespace {

// Within 3 of the ramp round(j * 65535 / (n - 1)) everywhere.
bool IsLinear(const cGammaTable& c)
{
    const size_t n = c.table.size();
    if (n < 2)
        return false;
    // The ramp depends on the entry count: with 256 entries, entry 128 should be 128 * 257 =
    // 32896. Two entries pass when they are near 0 and 65535. A curve that passes can be dropped
    // without a visible change to the result.
    for (size_t j = 0; j < n; ++j) {
        const int ramp = RoundToU16(double(float(j) * 65535.0f / float(n - 1)));
        if (std::abs(int(c.table[j]) - ramp) > 3)
            return false;
    }
    return true;
}

// outputs x points^inputs, or UINT64_MAX when above what a LUT accepts.
uint64_t GridValues(const int* points, int inputs, int outputs)
{
    uint64_t total = uint64_t(outputs);
    for (int k = 0; k < inputs; ++k) {
        // The limit is tested after each factor, so the running product cannot wrap around 64
        // bits. Three outputs over three inputs of 33 points multiply up to 3 * 35937 = 107811
        // values.
        total *= uint64_t(points[k]);
        if (total > cLUT::kMaxGridValues)
            return UINT64_MAX;
    }
    return total;
}

bool ReadFixedMatrix(QDataStream& s, mat33fixed_t& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s >> m.m[i][j];
    return s.status() == QDataStream::Ok;
}

void WriteFixedMatrix(QDataStream& s, const mat33fixed_t& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s << m.m[i][j];
}

bool IsTagOf(icTagSignature sig, std::initializer_list<icTagSignature> list)
{
    return std::find(list.begin(), list.end(), sig) != list.end();
}

// The colour spaces at the two ends of a LUT tag: device-to-PCS tags run from the data colour
// space to the PCS (in a device link the PCS field names the output space), PCS-to-device tags
// the other way, preview tags from PCS to PCS, and the gamut tag from the PCS to a flag.
struct TableEnds
{
    icColorSpaceSignature input = 0;
    icColorSpaceSignature output = 0;
};

TableEnds EndsOf(icTagSignature sig, const cProfile& profile)
{
    if (IsTagOf(sig, {Sig::A2B0, Sig::A2B1, Sig::A2B2}))
        return {profile.colorSpace, profile.pcs};
    if (IsTagOf(sig, {Sig::B2A0, Sig::B2A1, Sig::B2A2}))
        return {profile.pcs, profile.colorSpace};
    if (IsTagOf(sig, {Sig::pre0, Sig::pre1, Sig::pre2}))
        return {profile.pcs, profile.pcs};
    // An end of 0 matches no colour space, so the Lab corrections of the callers leave the gamut
    // flag alone. Tags outside these groups get 0 at both ends and are not corrected at all.
    if (sig == Sig::gamt)
        return {profile.pcs, 0};
    return {};
}

// Rounds to the nearest byte and exactly reverses the readers' multiplication by 257: byte 128 is
// held as 32896, and (32896 + 127) / 257 is 128 again.
uint8_t To8Bit(uint16_t v)
{
    return uint8_t((uint32_t(v) + 127) / 257);
}

} // namespace

bool cLUT::Load(sTagIO& io)
{
    const icTagTypeSignature type = ReadTagBase(io, {Sig::lutAtoBType, Sig::lutBtoAType, Sig::lut8Type, Sig::lut16Type});
    if (!type)
        return false;
    // Kept beyond this call: the version 4 reader chooses its pipeline stages by it, and Save
    // writes the tag back in the same type.
    m_tagType = type;
    switch (type) {
    case Sig::lutAtoBType: return Load_AtoB_V4(io);
    case Sig::lutBtoAType: return Load_BtoA_V4(io);
    case Sig::lut8Type: return Load_8(io);
    default: return Load_16(io);
    }
}

// The tag holds the header, the matrix, 256-byte input curves, the grid and 256-byte output
// curves, in that order. The matrix is read early but installed near the end, after the channel
// layout is set and just before the Lab adjustment that may scale it.
bool cLUT::Load_8(sTagIO& io)
{
    QDataStream& s = *io.stream;
    uint8_t in = 0, out = 0, points = 0, pad = 0;
    s >> in >> out >> points >> pad;
    mat33fixed_t matrix;
    if (!ReadFixedMatrix(s, matrix))
        return false;
    const int inputs = std::min<int>(in, kMaxChannels);
    const int outputs = std::min<int>(out, kMaxChannels);
    const int n = std::min<int>(points, 100);
    // One grid point leaves no interval to interpolate in and is refused. Zero points is accepted
    // and means that the tag has curves but no grid.
    if (inputs == 0 || outputs == 0 || n == 1) {
        FailTag(s, "Invalid LUT structure (%d inputs, %d outputs, %d grid points)\n", inputs, outputs, n);
        return false;
    }
    int per[kMaxChannels];
    std::fill(per, per + kMaxChannels, n);
    const uint64_t grid = n ? GridValues(per, inputs, outputs) : 0;
    // One byte per value: 3 inputs, 3 outputs and 33 points need 107811 + 6 * 256 = 109347 bytes.
    // When GridValues reports UINT64_MAX this sum wraps to a small number, which is why the next
    // test looks at grid separately.
    const uint64_t need = n ? grid + 256u * uint64_t(inputs + outputs) : 256u * uint64_t(inputs + outputs);
    if (grid == UINT64_MAX || need > uint64_t(BytesLeft(io))) {
        FailTag(s, "LUT tables exceed the tag\n");
        return false;
    }
    Set3DGrid(n, inputs, outputs, false);

    cGammaTable curves[kMaxChannels];
    for (int i = 0; i < inputs; ++i)
        if (!curves[i].LoadTable8_16(s, 256))
            return false;
    // The stage is left out only if every input curve is a straight ramp; one curve that bends
    // keeps the whole set. Byte curves widen to multiples of 257, so the tolerance of 3 accepts
    // exactly the identity. Save_8 writes an identity ramp for a missing stage.
    bool linear = true;
    for (int i = 0; i < inputs && linear; ++i)
        linear = IsLinear(curves[i]);
    if (!linear)
        SetLinearTable(1, curves);

    if (!m_table.empty()) {
        std::vector<uint8_t> bytes(m_table.size());
        if (s.readRawData(reinterpret_cast<char*>(bytes.data()), int(bytes.size())) != int(bytes.size()))
            return false;
        for (size_t i = 0; i < bytes.size(); ++i)
            m_table[i] = uint16_t(bytes[i] * 257);
    }

    // The array is reused for the outputs. With 4 inputs and 3 outputs the fourth input curve
    // would otherwise still be in the set handed to SetLinearTable.
    for (int i = 0; i < kMaxChannels; ++i)
        curves[i] = cGammaTable();
    for (int i = 0; i < outputs; ++i)
        if (!curves[i].LoadTable8_16(s, 256))
            return false;
    linear = true;
    for (int i = 0; i < outputs && linear; ++i)
        linear = IsLinear(curves[i]);
    if (!linear)
        SetLinearTable(2, curves);

    // The matrix applies only to three input channels. One within 0.0001 of the identity is left
    // out, which saves a stage in the pipeline.
    if (inputs == 3 && !matrix.IsEqual(mat33fixed_t::Identity(), 0.0001f))
        SetMatrix(eLUT_Matrix, matrix, vec3fixed_t());
    // Must follow the grid and the matrix, because it changes both in place according to what has
    // been loaded.
    AdjustLab8(io);
    return s.status() == QDataStream::Ok;
}

void cLUT::AdjustLab8(sTagIO& io)
{
    // Without a profile the colour spaces at the ends of the table are unknown, so the values stay
    // as read.
    if (!io.profile)
        return;
    // Only an end of the table that carries Lab is adjusted: the inputs through the matrix,
    // the outputs through the grid.
    const TableEnds ends = EndsOf(io.signature, *io.profile);
    const bool adjustMatrix = ends.input == Sig::Lab;
    const bool adjustGrid = ends.output == Sig::Lab;
    if (!adjustMatrix && !adjustGrid)
        return;

    if (adjustMatrix) {
        // 8-bit Lab puts L 100 at 0xFF00 (version 2 encoding) but a/b 0 at 0x8080: scaling the
        // inputs by 257/256 moves the version 2 words onto the 8-bit grid's axes.
        if (Has(eLUT_Matrix)) {
            // An existing matrix is scaled as a whole, so its own effect is kept and the factor is
            // added to it. Without one, a scaled identity below does the same job.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    m_matrix.m[i][j] = RoundToInt32(double(m_matrix.m[i][j]) * 257.0 / 256.0);
        } else {
            m_matrix = mat33fixed_t::Identity();
            for (int i = 0; i < 3; ++i)
                m_matrix.m[i][i] = 65792; // 257/256
            SetFlag(eLUT_Matrix, true);
        }
        // Save_8 reads this mark to take the factor out again; without it, each load and save
        // would scale the file's matrix once more.
        m_lab8Adjust |= Lab8Matrix;
    }
    if (adjustGrid) {
        // Clearing the low byte turns the widened value into the version 2 Lab word: byte 0x80 was
        // widened to 0x8080 and becomes 0x8000, which is a/b 0, and 0xFF becomes 0xFF00, which is
        // L 100.
        for (uint16_t& v : m_table)
            v &= 0xFF00;
        m_lab8Adjust |= Lab8Grid;
    }
    CalcEvaluators();
    // The gray-axis choice judges Lab-PCS profiles only, as it always has.
    if (io.profile->pcs == Sig::Lab && Has(eLUT_Matrix) && EndPointsBySpace(io.profile->colorSpace, nullptr, nullptr) > 0)
        ChooseGrayAxisCorrection(io.profile->colorSpace);
}

// Sends Lab white through the table twice, with the correction off and on, and keeps the setting
// whose output lies nearer to the white of the given space. The table must already be complete,
// since Eval runs the real pipeline.
void cLUT::ChooseGrayAxisCorrection(icColorSpaceSignature space)
{
    if (!IsValid())
        return;
    const uint16_t* labWhite = nullptr;
    EndPointsBySpace(Sig::Lab, &labWhite, nullptr);
    const uint16_t* white = nullptr;
    const int channels = std::min(EndPointsBySpace(space, &white, nullptr), m_outputs);
    auto distance = [&](bool correction) {
        // The trial changes the member itself because Eval works on this object. Both trials leave
        // their setting behind, so the final assignment below is what counts.
        m_grayAxisCorrection = correction;
        uint16_t in[kMaxChannels] = {labWhite[0], labWhite[1], labWhite[2]};
        uint16_t out[kMaxChannels] = {};
        Eval(in, out);
        double d = 0.0;
        for (int i = 0; i < channels; ++i) {
            const double diff = double(out[i]) - double(white[i]);
            d += diff * diff;
        }
        return std::sqrt(d);
    };
    const double without = distance(false);
    const double with = distance(true);
    // The comparison is strict, so equal distances leave the correction off.
    m_grayAxisCorrection = with < without;
}

// Has the same element order as the 8-bit form, but values are 16-bit words and the header gives
// the number of curve entries. No Lab adjustment follows, as the words are kept just as the file
// has them.
bool cLUT::Load_16(sTagIO& io)
{
    QDataStream& s = *io.stream;
    uint8_t in = 0, out = 0, points = 0, pad = 0;
    s >> in >> out >> points >> pad;
    mat33fixed_t matrix;
    if (!ReadFixedMatrix(s, matrix))
        return false;
    uint16_t inEntries = 0, outEntries = 0;
    s >> inEntries >> outEntries;
    if (s.status() != QDataStream::Ok)
        return false;
    const int inputs = std::min<int>(in, kMaxChannels);
    const int outputs = std::min<int>(out, kMaxChannels);
    // A curve of one entry has no interval to interpolate in, like a grid of one point. Zero
    // entries is accepted and means that no curves are stored for that side.
    if (inputs == 0 || outputs == 0 || points == 1 || inEntries == 1 || outEntries == 1) {
        FailTag(s, "Invalid LUT structure (%d inputs, %d outputs, %d grid points)\n", inputs, outputs, int(points));
        return false;
    }
    int per[kMaxChannels];
    std::fill(per, per + kMaxChannels, int(points));
    const uint64_t grid = points ? GridValues(per, inputs, outputs) : 0;
    // Two bytes per value: 3 inputs, 3 outputs, 33 points and 256 entries on both sides need 2 *
    // (107811 + 768 + 768) = 218694 bytes. UINT64_MAX is passed on unchanged, because adding to it
    // would wrap and let an oversized grid through.
    const uint64_t need = grid == UINT64_MAX ? grid
        : 2 * (grid + uint64_t(inputs) * inEntries + uint64_t(outputs) * outEntries);
    if (need > uint64_t(BytesLeft(io))) {
        FailTag(s, "LUT tables exceed the tag\n");
        return false;
    }
    Set3DGrid(points, inputs, outputs, false);

    cGammaTable curves[kMaxChannels];
    if (inEntries != 0) {
        for (int i = 0; i < inputs; ++i)
            if (!curves[i].LoadTable16_16(s, inEntries))
                return false;
        bool linear = true;
        for (int i = 0; i < inputs && linear; ++i)
            linear = IsLinear(curves[i]);
        // The two-entry ramp 0, 65535 that Save_16 writes for a missing stage is recognised as
        // linear here, so a table without curves is still without them after a round trip.
        if (!linear)
            SetLinearTable(1, curves);
    }

    for (uint16_t& v : m_table)
        s >> v;

    if (outEntries != 0) {
        for (int i = 0; i < kMaxChannels; ++i)
            curves[i] = cGammaTable();
        for (int i = 0; i < outputs; ++i)
            if (!curves[i].LoadTable16_16(s, outEntries))
                return false;
        bool linear = true;
        for (int i = 0; i < outputs && linear; ++i)
            linear = IsLinear(curves[i]);
        if (!linear)
            SetLinearTable(2, curves);
    }

    if (inputs == 3 && !matrix.IsEqual(mat33fixed_t::Identity(), 0.0001f))
        SetMatrix(eLUT_Matrix, matrix, vec3fixed_t());
    return s.status() == QDataStream::Ok;
}

// Reads a run of complete curve tags, each with its own type header, and installs them as one
// pipeline stage. Stages 1 and 2 are the curves at the input and output ends; 3 and 4 are those
// just before and just after the grid.
bool cLUT::ReadCurveSet(sTagIO& io, unsigned offset, int count, int stage)
{
    QDataStream& s = *io.stream;
    if (offset >= io.size || !s.device()->seek(offset))
        return false;
    cGammaTable curves[kMaxChannels];
    for (int i = 0; i < count; ++i) {
        if (!curves[i].Load(io))
            return false;
        // Curves of a set start on 4-byte boundaries of the profile.
        const qint64 pos = s.device()->pos();
        // Alignment counts from the start of the profile, not of the tag. With the tag at offset
        // 128, a curve ending at position 46 gives 174, two past a boundary, so the next starts at
        // 48. The outer mask turns a padding of 4 into 0 for a curve that already ends on a
        // boundary.
        const qint64 aligned = pos + ((4 - ((qint64(io.offset) + pos) & 3)) & 3);
        // No seek follows the last curve, whose padding may be absent at the end of the tag.
        // Between curves the target is held to the tag size, so a missing curve then fails in its
        // own Load.
        if (i + 1 < count && !s.device()->seek(std::min<qint64>(aligned, io.size)))
            return false;
    }
    size_t longest = 0;
    bool equal = true;
    for (int i = 0; i < count; ++i) {
        equal = equal && curves[i].table.size() == curves[0].table.size();
        longest = std::max(longest, curves[i].table.size());
    }
    // The curves of a stage share one entry count, while the file may mix lengths, such as a
    // two-entry identity beside a sampled curve of 1024. All are brought to the longest, so that
    // the finest curve loses no samples.
    if (count > 1 && !equal)
        for (int i = 0; i < count; ++i)
            curves[i].Resample(unsigned(longest));
    SetLinearTable(stage, curves);
    return s.status() == QDataStream::Ok;
}

bool cLUT::ReadMatrix(sTagIO& io, unsigned offset, eLUT_Flags stage)
{
    QDataStream& s = *io.stream;
    // The element is 48 bytes: nine matrix values and three offsets of 4 bytes each. The sum is
    // taken in 64 bits because an offset near the 32-bit limit would wrap and pass the test.
    if (uint64_t(offset) + 48 > io.size || !s.device()->seek(offset))
        return false;
    mat33fixed_t m;
    vec3fixed_t o;
    if (!ReadFixedMatrix(s, m))
        return false;
    s >> o.v[0] >> o.v[1] >> o.v[2];
    if (s.status() != QDataStream::Ok)
        return false;
    SetMatrix(stage, m, o);
    return true;
}

// Relies on the channel counts that the caller has already set in the LUT, since this element
// stores none itself. It replaces the empty grid set there with one of the real size.
bool ReadCLUT_V4(sTagIO& io, cLUT& lut, unsigned offset)
{
    QDataStream& s = *io.stream;
    if (uint64_t(offset) + 20 > io.size || !s.device()->seek(offset)) {
        FailTag(s, "Invalid CLUT structure\n");
        return false;
    }
    // The head has 16 bytes of grid points, one per input, then the bytes per value, then 3
    // padding bytes.
    uint8_t head[20] = {};
    if (s.readRawData(reinterpret_cast<char*>(head), 20) != 20) {
        FailTag(s, "Invalid CLUT structure\n");
        return false;
    }
    const int precision = head[16];
    if (precision != 1 && precision != 2) {
        FailTag(s, "Unknow CLUT precission of '%d'\n", precision);
        return false;
    }
    const int inputs = lut.Inputs();
    const int outputs = lut.Outputs();
    // Each dimension has its own number of points.
    int points[cLUT::kMaxChannels] = {};
    for (int k = 0; k < inputs; ++k) {
        points[k] = head[k];
        if (points[k] < 2) {
            FailTag(s, "Invalid CLUT structure\n");
            return false;
        }
    }
    const uint64_t values = GridValues(points, inputs, outputs);
    // The head has been read by now, so BytesLeft covers just the values. A 17 x 17 x 17 grid with
    // 3 outputs has 14739 values and needs 29478 bytes at precision 2.
    if (inputs == 0 || values == UINT64_MAX || values * uint64_t(precision) > uint64_t(BytesLeft(io))) {
        FailTag(s, "CLUT exceeds its tag\n");
        return false;
    }
    lut.Set3DGrid(points, inputs, outputs, false);
    // Kept so that the writer stores the grid at the precision it was read with, although both
    // kinds are held as 16-bit words in memory.
    lut.m_gridPrecision = precision;
    std::vector<uint16_t>& table = lut.m_table;
    if (precision == 2) {
        for (uint16_t& v : table)
            s >> v;
    } else {
        std::vector<uint8_t> bytes(table.size());
        if (s.readRawData(reinterpret_cast<char*>(bytes.data()), int(bytes.size())) != int(bytes.size()))
            return false;
        for (size_t i = 0; i < bytes.size(); ++i)
            table[i] = uint16_t(bytes[i] * 257);
    }
    return s.status() == QDataStream::Ok;
}

// Both version 4 layouts share one reader: the element order in the file is B, matrix, M,
// grid, A, and the tag type says which stages of the pipeline B, M and A fill (A to B runs
// A, grid, M, matrix, B; B to A runs B, matrix, M, grid, A).
bool cLUT::Load_AtoB_V4(sTagIO& io)
{
    QDataStream& s = *io.stream;
    uint8_t in = 0, out = 0;
    uint16_t pad = 0;
    uint32_t offB = 0, offMatrix = 0, offM = 0, offGrid = 0, offA = 0;
    s >> in >> out >> pad >> offB >> offMatrix >> offM >> offGrid >> offA;
    if (s.status() != QDataStream::Ok)
        return false;
    // Sets the channel counts with no grid yet. The element readers below depend on them, and a
    // tag without a grid element stays in this state.
    Set3DGrid(0, std::min<int>(in, kMaxChannels), std::min<int>(out, kMaxChannels), false);
    const bool isAtoB = m_tagType == Sig::lutAtoBType;
    // B, the matrix and M lie on one side of the grid and A on the other, so M has as many curves
    // as B. For A to B with 4 inputs and 3 outputs, B and M have 3 curves and A has 4; for B to A
    // with 3 inputs and 4 outputs the counts are the same.
    const int bCount = isAtoB ? m_outputs : m_inputs;
    const int aCount = isAtoB ? m_inputs : m_outputs;
    // An offset of 0 means that the element is absent and its stage is skipped. Each reader seeks
    // to its own offset, so the elements may lie in the tag in any order.
    if ((offB && !ReadCurveSet(io, offB, bCount, isAtoB ? 2 : 1))
        || (offMatrix && !ReadMatrix(io, offMatrix, isAtoB ? eLUT_MatrixAfterGrid : eLUT_MatrixBeforeGrid))
        || (offM && !ReadCurveSet(io, offM, bCount, isAtoB ? 4 : 3))
        || (offGrid && !ReadCLUT_V4(io, *this, offGrid))
        || (offA && !ReadCurveSet(io, offA, aCount, isAtoB ? 1 : 2)))
        return false;
    if (io.profile && io.profile->IsVersion4()) {
        // These tables hold Lab in the version-4 encoding and the engine passes the version-2
        // one: only an end of the table that carries Lab is re-encoded, never device values,
        // XYZ or a gamut flag.
        const TableEnds ends = EndsOf(io.signature, *io.profile);
        // The flags are independent: a preview tag in a Lab profile sets both, a device-to-Lab tag
        // only the output one.
        SetFlag(eLUT_InputV2ToV4, ends.input == Sig::Lab);
        SetFlag(eLUT_OutputV4ToV2, ends.output == Sig::Lab);
    }
    // Comes after the flags, as the evaluators have to be chosen for the finished set of stages.
    CalcEvaluators();
    return s.status() == QDataStream::Ok;
}

bool cLUT::Load_BtoA_V4(sTagIO& io)
{
    // m_tagType selects the layout.
    return Load_AtoB_V4(io);
}

// ---- writing --------------------------------------------------------------------------------

bool cLUT::Save(sTagIO& io) const
{
    // Tested before the header goes out, so a LUT without a known type writes nothing to the
    // profile.
    if (m_tagType != Sig::lut8Type && m_tagType != Sig::lut16Type && m_tagType != Sig::lutAtoBType
        && m_tagType != Sig::lutBtoAType) {
        qCritical("Bad tag signature %x found\n", unsigned(m_tagType));
        return false;
    }
    if (!WriteTagBase(io, m_tagType))
        return false;
    switch (m_tagType) {
    case Sig::lut8Type: return Save_8(io);
    case Sig::lut16Type: return Save_16(io);
    case Sig::lutAtoBType: return Save_AtoB_V4(io);
    default: return Save_BtoA_V4(io);
    }
}

bool cLUT::Save_8(sTagIO& io) const
{
    QDataStream& s = *io.stream;
    s << uint8_t(m_inputs) << uint8_t(m_outputs) << uint8_t(Has(eLUT_Grid) ? m_grid.Points() : 0)
      << uint8_t(0);
    mat33fixed_t matrix;
    if (Has(eLUT_Matrix)) {
        matrix = m_matrix;
        // Undo the reader's 257/256: the rounding error of the scaled matrix is below half a
        // unit after scaling back, so the file's matrix returns exactly.
        if (m_lab8Adjust & Lab8Matrix)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    matrix.m[i][j] = RoundToInt32(double(m_matrix.m[i][j]) * 256.0 / 257.0);
    }
    WriteFixedMatrix(s, matrix);

    // The 8-bit form has no entry count, so a present stage must have exactly 256 entries; any
    // other size fails instead of being resampled. A missing stage is written as the ramp 0 to
    // 255.
    auto writeCurves = [&](bool present, const cLinearIpol1D& params, const cGammaTable* curves,
                           int count, const char* message) {
        if (present && params.Entries() != 256) {
            qCritical("%s", message);
            return false;
        }
        for (int c = 0; c < count; ++c)
            for (int i = 0; i < 256; ++i)
                s << (present ? To8Bit(curves[c].table[size_t(i)]) : uint8_t(i));
        return true;
    };
    if (!writeCurves(Has(eLUT_PreCurves), m_preParams, m_preCurves, m_inputs,
                     "LUT8 needs 256 entries on prelinearization\n"))
        return false;
    const bool gridAdjusted = (m_lab8Adjust & Lab8Grid) != 0;
    // An adjusted grid has a zero low byte, so its high byte is the one the file had. Rounding
    // would change it: 0x8000 gives (32768 + 127) / 257 = 127 instead of 128.
    for (uint16_t v : m_table)
        s << (gridAdjusted ? uint8_t(v >> 8) : To8Bit(v));
    if (!writeCurves(Has(eLUT_PostCurves), m_postParams, m_postCurves, m_outputs,
                     "LUT8 needs 256 entries on postlinearization\n"))
        return false;
    return s.status() == QDataStream::Ok;
}

bool cLUT::Save_16(sTagIO& io) const
{
    QDataStream& s = *io.stream;
    s << uint8_t(m_inputs) << uint8_t(m_outputs) << uint8_t(Has(eLUT_Grid) ? m_grid.Points() : 0)
      << uint8_t(0);
    WriteFixedMatrix(s, Has(eLUT_Matrix) ? m_matrix : mat33fixed_t::Identity());
    const bool pre = Has(eLUT_PreCurves);
    const bool post = Has(eLUT_PostCurves);
    // The format stores curves on both sides, so a missing stage is declared with 2 entries and
    // written below as 0, 65535. The counts here and the words written by writeCurves must agree,
    // or every later element would be read from the wrong place.
    s << uint16_t(pre ? m_preParams.Entries() : 2) << uint16_t(post ? m_postParams.Entries() : 2);
    auto writeCurves = [&](bool present, const cGammaTable* curves, int count) {
        for (int c = 0; c < count; ++c) {
            if (present)
                for (uint16_t v : curves[c].table)
                    s << v;
            else
                s << uint16_t(0) << uint16_t(0xFFFF);
        }
    };
    writeCurves(pre, m_preCurves, m_inputs);
    for (uint16_t v : m_table)
        s << v;
    writeCurves(post, m_postCurves, m_outputs);
    return s.status() == QDataStream::Ok;
}

// Writes the curves one after another and reports where the first begins, counted from the start
// of the tag. Padding follows each curve because the reader looks for the next one on a 4-byte
// boundary.
bool cLUT::WriteCurveSet(sTagIO& io, const cGammaTable* curves, int count, uint32_t& offset) const
{
    offset = uint32_t(io.stream->device()->pos() - io.offset);
    for (int i = 0; i < count; ++i)
        if (!curves[i].Save(io) || !WriteAlignment(*io.stream))
            return false;
    return true;
}

namespace {

// The stages that the elements B, matrix, M and A of a version 4 tag are written from.
struct V4Layout
{
    bool bPresent;
    const cGammaTable* b;
    int bCount;
    bool matrixPresent;
    const mat33fixed_t* matrix;
    const vec3fixed_t* offset;
    bool mPresent;
    const cGammaTable* m;
    int mCount;
    bool aPresent;
    const cGammaTable* a;
    int aCount;
};

} // namespace

// Writes the elements in file order and notes where each begins, then goes back to fill in the
// offset table, since the curve sizes are known only once they are written.
bool cLUT::Save_AtoB_V4(sTagIO& io) const
{
    QDataStream& s = *io.stream;
    QIODevice* dev = s.device();
    s << uint8_t(m_inputs) << uint8_t(m_outputs) << uint16_t(0);
    const qint64 table = dev->pos();
    const char zeros[20] = {};
    // Reserves room for five 4-byte offsets. With the 8-byte type header and the 4 bytes of
    // channel counts and padding, the first element starts at 32; if that is the matrix, the next
    // one starts at 32 + 48 = 80.
    s.writeRawData(zeros, 20);
    uint32_t offsets[5] = {};
    const bool isAtoB = m_tagType == Sig::lutAtoBType;
    // Mirrors the stage numbers used by Load_AtoB_V4: B is stage 2 for A to B and stage 1 for B to
    // A, M is 4 or 3, and A is 1 or 2. A change to one side must be made in the other as well.
    const V4Layout l = isAtoB
        ? V4Layout{Has(eLUT_PostCurves), m_postCurves, m_outputs, Has(eLUT_MatrixAfterGrid), &m_afterMatrix,
                   &m_afterOffset, Has(eLUT_CurvesAfterGrid), m_afterCurves, m_outputs, Has(eLUT_PreCurves),
                   m_preCurves, m_inputs}
        : V4Layout{Has(eLUT_PreCurves), m_preCurves, m_inputs, Has(eLUT_MatrixBeforeGrid), &m_beforeMatrix,
                   &m_beforeOffset, Has(eLUT_CurvesBeforeGrid), m_beforeCurves, m_inputs, Has(eLUT_PostCurves),
                   m_postCurves, m_outputs};

    if (l.bPresent && !WriteCurveSet(io, l.b, l.bCount, offsets[0]))
        return false;
    if (l.matrixPresent) {
        offsets[1] = uint32_t(dev->pos() - io.offset);
        WriteFixedMatrix(s, *l.matrix);
        s << (*l.offset)[0] << (*l.offset)[1] << (*l.offset)[2];
        if (s.status() != QDataStream::Ok)
            return false;
    }
    if (l.mPresent && !WriteCurveSet(io, l.m, l.mCount, offsets[2]))
        return false;
    if (Has(eLUT_Grid)) {
        offsets[3] = uint32_t(dev->pos() - io.offset);
        // Bytes for unused inputs and the padding after the precision stay zero.
        uint8_t head[20] = {};
        for (int k = 0; k < m_inputs && k < 16; ++k)
            head[k] = uint8_t(m_grid.PointsOfInput(k));
        head[16] = uint8_t(m_gridPrecision);
        if (s.writeRawData(reinterpret_cast<const char*>(head), 20) != 20)
            return false;
        if (m_gridPrecision == 2)
            for (uint16_t v : m_table)
                s << v;
        else if (m_gridPrecision == 1)
            for (uint16_t v : m_table)
                s << To8Bit(v);
        // The next element must start on a 4-byte boundary.
        if (!WriteAlignment(s))
            return false;
    }
    if (l.aPresent && !WriteCurveSet(io, l.a, l.aCount, offsets[4]))
        return false;
    const qint64 end = dev->pos();
    if (!dev->seek(table))
        return false;
    // The order B, matrix, M, grid, A is the one the reader expects. Elements that were not
    // written keep offset 0, which marks them absent.
    for (uint32_t o : offsets)
        s << o;
    // Returning to the end matters: the stream is shared with the rest of the profile, and
    // whatever is written next would otherwise overwrite the elements after the offset table.
    return dev->seek(end) && s.status() == QDataStream::Ok;
}

bool cLUT::Save_BtoA_V4(sTagIO& io) const
{
    // One layout serves both directions; the element-to-stage table picks the stages.
    return Save_AtoB_V4(io);
}

} // namespace Nurvo::CMM
