#pragma once

#include "base/SmartPtr.h"
#include "document/combiner/ComposeFunctions.h"
#include "document/combiner/LayerCombiner.h"

namespace Nurvo::DataStorage {
class BaseDataProcessing;
}

namespace Nurvo::Document {

// Maker of a layer-mode operator for the four-operand engine, given the sample types of the
// result, the bottom colour and alpha, and the top colour and alpha (GetDataProcessing_blend's
// signature). The operator reads `opacity` and `inverted` and writes colour only.
using BlendModeFactory = SmartPtr<DataStorage::BaseDataProcessing> (*)(int r, int x1, int a1, int x2, int a2);

// The numbered blend modes: for each, the compose function a combiner stores, the operator
// factory, the mode whose factory runs over CMYK data, and when CMYK data is complemented.
// Callers read it at every call, so an entry filled later (the mode operators arrive one by one)
// takes effect at once. A mode whose factory is still empty composes as Normal, as does an
// unlisted number.
class BlendModeTable
{
public:
    // Where a mode runs with the operator's invert flag over CMYK data.
    enum class eCmykInvert { Never, ComposeOnly, Always };
    // The compose functions decide CMYK from the destination and complement for ComposeOnly and
    // Always; plane blending decides from the blended channels and complements for Always only.
    enum class eCaller { Compose, PlaneBlend };

    struct sEntry
    {
        LayerCombiner::eMode mode;
        ComposeFunction compose;       // null for Pass Through
        LayerCombiner::eMode cmykMode; // whose factory runs over CMYK data
        eCmykInvert cmykInvert;
    };

    // The entry of a listed mode, else null.
    static const sEntry* Find(int mode);
    // What SetMode stores: the entry's compose function, ComposeNormal for unlisted numbers.
    static ComposeFunction ComposeOf(int mode);

    // The factory filled in for a mode operator's entry (Normal and the fourteen modes of 10 to
    // 43), null while empty and for other numbers.
    static BlendModeFactory Factory(int mode);
    // Fills (null empties) a mode operator's entry and returns what it held; other numbers are
    // refused (null). Thread-safe, but meant for start-up and tests.
    static BlendModeFactory SetFactory(LayerCombiner::eMode mode, BlendModeFactory factory);

    // The operator that blends in `mode` for `caller`, made for the five sample types, its
    // invert flag set by the entry's rule when `cmyk`; Normal's (and the Normal blend's) where
    // the entry or its CMYK substitute is empty. Null where the factory refuses the types.
    static SmartPtr<DataStorage::BaseDataProcessing> MakeOperator(int mode, bool cmyk, eCaller caller, int r,
                                                                  int x1, int a1, int x2, int a2);
};

} // namespace Nurvo::Document
