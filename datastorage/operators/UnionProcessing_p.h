#pragma once

#include "base/Geometry.h"

#include <cstdint>

namespace Nurvo::DataStorage {

namespace Simd {
struct BlendUnionChannels;
}

// A layer-mode operator that can also composite several 8-bit colour channels of one layer, which
// share its two alphas, together with the union of those alphas in one pass: what
// DataProcessingComposite runs on its fused tiles. The operator keeps its own pieces and tile
// decisions; this is only the form of a whole tile that no uniform operand tile shortens.
class UnionProcessing
{
public:
    // The factor of the alpha union that the pass forms, the operator's working opacity; false
    // where its pieces take other forms (a sample type other than 8-bit, or opacity 0, where
    // every piece is a copy).
    virtual bool unionFactor(float* factor) const = 0;

    // process4 on each channel of `colour`, which all read the alphas a1 and a2, then the alpha
    // union at unionFactor into da, with the values of those runs: d may be x1 and da may be a1.
    // `size` as process4's.
    virtual void processUnion(const Simd::BlendUnionChannels& colour, const std::uint8_t* a1,
                              const std::uint8_t* a2, std::uint8_t* da, const ::Nurvo::Detail::SizeT<int>* size) const = 0;

protected:
    ~UnionProcessing() = default;
};

} // namespace Nurvo::DataStorage
