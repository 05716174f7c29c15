#pragma once

#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "base/tRegion.h"
#include "datastorage/pixel/Channel.h"

#include <cstdint>

namespace Nurvo::DataStorage {

using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;
using ::Nurvo::Detail::SizeT;
using ::Nurvo::Detail::tRegion;

class DataChannel;

// Tile decisions returned by checkMonotoneN; k from 1 to N copies operand k.
enum eTileDecision : int {
    TileKeep = -2,     // the result elements keep their values
    TileUniform = -1,  // processN on one element, spread over the piece
    TileProcess = 0,   // processN on the piece (also any other value below 1)
};

// The element rule by which an operator computes every piece that has no uniform operand tile,
// where that rule is one the engines can run for several operators in one pass (the Normal blend
// of a layer's colour channels and the union of its alphas share their composite alpha).
enum class eElementRule : int {
    None = 0,
    NormalOver,  // blend_ma_rule on (x1, a1, x2, a2) with the reported factor
    AlphaUnion,  // alpha_blend_ma_rule on (a, b) with the reported factor
};

// A per-tile operator: computes one result channel from one to five operands, one piece of a
// 64 x 64 tile at a time (see DataProcessing.h for the engines that walk the channels). It knows
// nothing of channels or regions: every buffer it gets is addressed inside a tile, element (x, y)
// of a piece at pointer + (y * 64 + x) * element size, and a piece of whole rows arrives as one
// run of size (64 * h, 1).
//
// An operator of arity N overrides argumentType, processN and, for shortcuts of its own,
// checkMonotoneN; the slots of other arities keep the base behaviour and are never called.
// Operators that record a case in checkMonotoneN for the following processN serve one engine
// run at a time.
class BaseDataProcessing : public RefCounted<MultiThreadedLocks>
{
public:
    BaseDataProcessing() = default;
    ~BaseDataProcessing() override = default;

    virtual void setOpacity(float opacity);
    // The sample type expected for the result (0) and operand i (1 to N); 0 for any other
    // index, negative ones included.
    virtual ChannelType argumentType(int index) const = 0;
    // True asks the engine for a decision on every piece, also when no operand tile is uniform.
    virtual bool forceMonotoneCheck() const;

    // u1..uN: the uniform value of each operand's tile, null where the tile is not uniform.
    // Base: uniform result when every operand is uniform, else process.
    virtual int checkMonotone1(const void* u1) const;
    virtual int checkMonotone2(const void* u1, const void* u2) const;
    virtual int checkMonotone3(const void* u1, const void* u2, const void* u3) const;
    virtual int checkMonotone4(const void* u1, const void* u2, const void* u3, const void* u4) const;
    virtual int checkMonotone5(const void* u1, const void* u2, const void* u3, const void* u4,
                               const void* u5) const;

    // Writes exactly size->width x size->height result elements; tileIndex is the result tile's
    // number. Base: writes nothing.
    virtual void process1(void* dst, const void* s1, const SizeT<int>* size, int tileIndex) const;
    virtual void process2(void* dst, const void* s1, const void* s2, const SizeT<int>* size, int tileIndex) const;
    virtual void process3(void* dst, const void* s1, const void* s2, const void* s3, const SizeT<int>* size,
                          int tileIndex) const;
    virtual void process4(void* dst, const void* s1, const void* s2, const void* s3, const void* s4,
                          const SizeT<int>* size, int tileIndex) const;
    virtual void process5(void* dst, const void* s1, const void* s2, const void* s3, const void* s4,
                          const void* s5, const SizeT<int>* size, int tileIndex) const;

    // The rule of every piece without a uniform operand tile and its master factor; None (the
    // base) where pieces may take other forms.
    virtual eElementRule elementRule(float* factor) const;

    float opacity = 0.0f;
    // Set by the layer compositing for CMYK data; only layer-mode operators read it.
    bool inverted = false;
};

// One operand of an engine run: the operand element under result position (x, y) is
// (x - offset.x, y - offset.y).
struct DataProcessingArgument
{
    const DataChannel* channel = nullptr;
    PointT<int> offset;
};

// The result of an engine run: the positions of `region` are computed; with fillOutside the
// requested positions inside the channel that some operand does not cover get fillValue (an
// 8-bit sample, converted to the channel's type).
struct DataProcessingResult
{
    DataChannel* channel = nullptr;
    tRegion<int> region;
    bool fillOutside = false;
    std::uint8_t fillValue = 0;
};

} // namespace Nurvo::DataStorage
