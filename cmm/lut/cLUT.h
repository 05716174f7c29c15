#pragma once

#include "cmm/profile/ICCSignatures.h"
#include "cGammaTable.h"
#include "cIpol3D.h"
#include "cLinearIpol1D.h"
#include "cmm/colour/mat33fixed_t.h"

#include <QFlags>

#include <cstdint>
#include <vector>

namespace Nurvo::CMM {

class cProcessing;
class cProfile;
struct sTagIO;

enum eLUT_Flags : uint32_t {
    eLUT_Matrix = 0x0001,
    eLUT_PreCurves = 0x0002,
    eLUT_Grid = 0x0004,
    eLUT_PostCurves = 0x0008,
    eLUT_MatrixBeforeGrid = 0x0400,
    eLUT_CurvesBeforeGrid = 0x0800,
    eLUT_MatrixAfterGrid = 0x1000,
    eLUT_CurvesAfterGrid = 0x2000,
    eLUT_OutputV4ToV2 = 0x4000,
    eLUT_InputV2ToV4 = 0x8000,
};

enum eSampler_Flags : uint32_t {
    eSampler_PreCurves = 0x00000002,
    eSampler_PostCurves = 0x00000008,
    eSampler_InspectOnly = 0x40000000,
};

// The lookup-table pipeline behind every ICC LUT tag and every table the engine computes:
// up to eight optional stages evaluated on 16-bit vectors (input matrix, pre-curves,
// before-grid matrix and curves, grid, after-grid curves and matrix, post-curves) plus the
// version 4 / version 2 Lab re-encodings. Each configuration change re-chooses the
// evaluator, so per-pixel code tests no flags. Evaluation only reads the LUT: a LUT is
// configured on one thread and then shared read-only.
class cLUT
{
public:
    static constexpr int kMaxChannels = 16;
    // Upper bound of grid values a LUT accepts (readers also bound grids by their data).
    static constexpr uint64_t kMaxGridValues = uint64_t(1) << 26;

    using Evaluator = void (cLUT::*)(const uint16_t* in, uint16_t* out) const;
    using Sampler = int (*)(const uint16_t* in, uint16_t* out, void* cargo);

    cLUT();
    cLUT(int gridPoints, int inputs, int outputs, bool tetrahedral);
    cLUT(const cLUT& other);
    cLUT& operator=(const cLUT& other);
    ~cLUT();
    void swap(cLUT& other);

    // Present: an evaluator and both channel counts non-zero.
    bool IsValid() const { return m_evaluator != nullptr && m_inputs > 0 && m_outputs > 0; }
    void Eval(const uint16_t* in, uint16_t* out) const { (this->*m_evaluator)(in, out); }
    Evaluator GetEvaluator() const { return m_evaluator; }
    cIpol3D::Evaluator GridEvaluator() const { return m_gridEvaluator; }

    cLUT& Set3DGrid(int gridPoints, int inputs, int outputs, bool tetrahedral);
    // pointsPerInput[k] points for input k (version 4 grids).
    cLUT& Set3DGrid(const int* pointsPerInput, int inputs, int outputs, bool tetrahedral);
    // which: 1 pre-curves, 2 post-curves, 3 before-grid curves, 4 after-grid curves.
    void SetLinearTable(int which, const cGammaTable* curves);
    void SetMatrix(eLUT_Flags which, const mat33fixed_t& m, const vec3fixed_t& offset);
    void SetTetrahedralCLUT(bool on);
    void CalcEvaluators();

    void PatchLUT(const uint16_t* at, const uint16_t* values, int outputs, int inputs);
    bool Sample3DGrid(Sampler sampler, void* cargo, QFlags<eSampler_Flags> flags);

    uint32_t Flags() const { return m_flags; }
    bool Has(eLUT_Flags f) const { return (m_flags & f) != 0; }
    void SetFlag(eLUT_Flags f, bool on);
    int Inputs() const { return m_inputs; }
    int Outputs() const { return m_outputs; }
    const cIpol3D& Grid() const { return m_grid; }
    const std::vector<uint16_t>& GridTable() const { return m_table; }
    std::vector<uint16_t>& GridTable() { return m_table; }
    const cGammaTable& PreCurve(int i) const { return m_preCurves[i]; }
    const cGammaTable& PostCurve(int i) const { return m_postCurves[i]; }
    const cGammaTable& BeforeGridCurve(int i) const { return m_beforeCurves[i]; }
    const cGammaTable& AfterGridCurve(int i) const { return m_afterCurves[i]; }
    const cLinearIpol1D& PreCurveParams() const { return m_preParams; }
    const cLinearIpol1D& PostCurveParams() const { return m_postParams; }
    const mat33fixed_t& InputMatrix() const { return m_matrix; }
    const mat33fixed_t& BeforeGridMatrix() const { return m_beforeMatrix; }
    const vec3fixed_t& BeforeGridOffset() const { return m_beforeOffset; }
    const mat33fixed_t& AfterGridMatrix() const { return m_afterMatrix; }
    const vec3fixed_t& AfterGridOffset() const { return m_afterOffset; }
    bool GrayAxisCorrection() const { return m_grayAxisCorrection; }
    icTagTypeSignature TagType() const { return m_tagType; }
    // The tag type the writer uses ('mft1', 'mft2', 'mAB ', 'mBA ').
    void SetTagType(icTagTypeSignature type) { m_tagType = type; }
    int GridPrecision() const { return m_gridPrecision; }

    // Tables the transform computes; each replaces this LUT (empty when the internal
    // transforms it needs cannot be built).
    // Pre-curves from the response of a chain of processings to a gray ramp, installed only
    // when every channel is curved, monotonic and has proper end points (RGB or gray chains),
    // or the Lab pre-linearisation for a chain that starts in Lab.
    void ComputePrelinearizationTables(const cProcessing** chain, int count);
    // Lab to Lab through the proof device and back (33 points).
    void ComputeSoftProof(const cProfile* proof, icRenderingIntent intent, const cProfile* lab);
    // One output: 0 inside the proof's gamut, else a measure of the miss (0xFF00 when the
    // round trip fails). Over the input profile's device values, or over Lab without one.
    void ComputeGamutWithInput(const cProfile* input, const cProfile* proof, icRenderingIntent intent,
                               const cProfile* lab);

    // ICC LUT tags: lut8 ('mft1'), lut16 ('mft2'), lutAtoB ('mAB '), lutBtoA ('mBA ').
    bool Load(sTagIO& io);
    bool Save(sTagIO& io) const;
    friend bool ReadCLUT_V4(sTagIO& io, cLUT& lut, unsigned offset);

    // Evaluators.
    void EvalLUT_Full(const uint16_t* in, uint16_t* out) const;
    void EvalLUT_Empty(const uint16_t* in, uint16_t* out) const;
    void EvalLUT_CLUT(const uint16_t* in, uint16_t* out) const;
    void EvalLUT_TL1_CLUT(const uint16_t* in, uint16_t* out) const;
    template <int In, int Out>
    void EvalLUT_Empty_XX(const uint16_t* in, uint16_t* out) const;
    template <int In, int Out>
    void EvalLUT_TL1_CLUT_XX(const uint16_t* in, uint16_t* out) const;
    template <int In, int Out>
    void EvalLUT_Full_XX(const uint16_t* in, uint16_t* out) const;

private:
    // How the 8-bit reader adjusted Lab data, so that the writer can undo it.
    enum eLab8Adjust : uint8_t { Lab8Matrix = 1, Lab8Grid = 2 };

    bool Load_8(sTagIO& io);
    bool Load_16(sTagIO& io);
    bool Load_AtoB_V4(sTagIO& io);
    bool Load_BtoA_V4(sTagIO& io);
    bool Save_8(sTagIO& io) const;
    bool Save_16(sTagIO& io) const;
    bool Save_AtoB_V4(sTagIO& io) const;
    bool Save_BtoA_V4(sTagIO& io) const;
    bool ReadCurveSet(sTagIO& io, unsigned offset, int count, int stage);
    bool ReadMatrix(sTagIO& io, unsigned offset, eLUT_Flags stage);
    bool WriteCurveSet(sTagIO& io, const cGammaTable* curves, int count, uint32_t& offset) const;
    void AdjustLab8(sTagIO& io);
    void ChooseGrayAxisCorrection(icColorSpaceSignature space);

    template <int In, int Out>
    void FullPipeline(int inputs, int outputs, const uint16_t* in, uint16_t* out) const;
    void ApplyMatrix(const mat33fixed_t& m, const vec3fixed_t* offset, uint16_t* v) const;
    Evaluator ChooseSpecialised(Evaluator generic) const;

    uint32_t m_flags = 0;
    bool m_grayAxisCorrection = false;
    mat33fixed_t m_matrix;
    int m_inputs = 0;
    cLinearIpol1D m_preParams;
    cGammaTable m_preCurves[kMaxChannels];
    cIpol3D m_grid;
    std::vector<uint16_t> m_table;
    cIpol3D::Evaluator m_gridEvaluator = nullptr;
    int m_outputs = 0;
    cLinearIpol1D m_postParams;
    cGammaTable m_postCurves[kMaxChannels];
    mat33fixed_t m_beforeMatrix;
    vec3fixed_t m_beforeOffset;
    cLinearIpol1D m_beforeParams;
    cGammaTable m_beforeCurves[kMaxChannels];
    mat33fixed_t m_afterMatrix;
    vec3fixed_t m_afterOffset;
    cLinearIpol1D m_afterParams;
    cGammaTable m_afterCurves[kMaxChannels];
    icTagTypeSignature m_tagType = Sig::lut16Type;
    int m_gridPrecision = 2;
    Evaluator m_evaluator = nullptr;
    uint8_t m_lab8Adjust = 0;
};

bool ReadCLUT_V4(sTagIO& io, cLUT& lut, unsigned offset);

} // namespace Nurvo::CMM
