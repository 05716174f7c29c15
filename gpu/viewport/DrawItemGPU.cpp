/*
 * Supplies the item defaults: without an override, no clipper confines it.
 */
#include "gpu/viewport/DrawItemGPU.h"

namespace Nurvo::GPU {

DrawItemGPU::~DrawItemGPU() = default;

GPU::ClipperItem* DrawItemGPU::ClipperItem() const
{
    return nullptr;
}

} // namespace Nurvo::GPU
