/*
 * Supplies the fallback behaviour of an operator for every slot it does not override. When a piece
 * has a uniform operand tile, or the operator forces the check, the engine calls the checkMonotone
 * of its arity; the answer decides whether the matching process runs on one element or on the
 * whole piece. The opacity is the only state touched here.
 */
#include "datastorage/operators/BaseDataProcessing.h"

namespace Nurvo::DataStorage {

void BaseDataProcessing::setOpacity(float value)
{
    opacity = value;
}

bool BaseDataProcessing::forceMonotoneCheck() const
{
    return false;
}

// Leaves the factor unwritten, so a caller that reads it must initialise it first.
eElementRule BaseDataProcessing::elementRule(float*) const
{
    return eElementRule::None;
}

int BaseDataProcessing::checkMonotone1(const void* u1) const
{
    return u1 ? TileUniform : TileProcess;
}

int BaseDataProcessing::checkMonotone2(const void* u1, const void* u2) const
{
    // With u1 set and u2 null this gives TileProcess. An operator whose result varies with
    // position must override it.
    return u1 && u2 ? TileUniform : TileProcess;
}

int BaseDataProcessing::checkMonotone3(const void* u1, const void* u2, const void* u3) const
{
    return u1 && u2 && u3 ? TileUniform : TileProcess;
}

int BaseDataProcessing::checkMonotone4(const void* u1, const void* u2, const void* u3, const void* u4) const
{
    return u1 && u2 && u3 && u4 ? TileUniform : TileProcess;
}

int BaseDataProcessing::checkMonotone5(const void* u1, const void* u2, const void* u3, const void* u4,
                                       const void* u5) const
{
    return u1 && u2 && u3 && u4 && u5 ? TileUniform : TileProcess;
}

void BaseDataProcessing::process1(void*, const void*, const SizeT<int>*, int) const {}
void BaseDataProcessing::process2(void*, const void*, const void*, const SizeT<int>*, int) const {}
void BaseDataProcessing::process3(void*, const void*, const void*, const void*, const SizeT<int>*, int) const {}
void BaseDataProcessing::process4(void*, const void*, const void*, const void*, const void*, const SizeT<int>*,
                                  int) const
{
}
void BaseDataProcessing::process5(void*, const void*, const void*, const void*, const void*, const void*,
                                  const SizeT<int>*, int) const
{
}

} // namespace Nurvo::DataStorage
