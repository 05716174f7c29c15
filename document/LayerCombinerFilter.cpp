/*
 * Copies and compares a pair of settings, thisLayer and underlyingLayer; equality needs both to
 * match, and null is never equal.
 */
#include "document/LayerCombinerFilter.h"

namespace Nurvo::Document {

LayerCombinerFilter::LayerCombinerFilter() = default;

// QObject cannot be copied, so the copy starts as a fresh object without a parent.
LayerCombinerFilter::LayerCombinerFilter(const LayerCombinerFilter& other)
    : QObject(nullptr), RefCounted<MultiThreadedLocks>(other), thisLayer(other.thisLayer),
      underlyingLayer(other.underlyingLayer)
{
}

LayerCombinerFilter::~LayerCombinerFilter() = default;

bool LayerCombinerFilter::IsEqualParameters(const LayerCombinerFilter* other) const
{
    return other && thisLayer == other->thisLayer && underlyingLayer == other->underlyingLayer;
}

} // namespace Nurvo::Document
