#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document::FileFormat {

// One step of a DNG opcode list, applied to the plane of its stage.
class OpcodeData
{
public:
    virtual ~OpcodeData();
    virtual void Apply(DataStorage::PixelPlane& plane, unsigned short whiteLevel) = 0;
};

using Opcode = std::shared_ptr<OpcodeData>;

// MapPolynomial (opcode 8): the samples of `area` in `planes` colour channels from `plane` on,
// every rowPitch-th row and colPitch-th column counted from the area's top-left corner, mapped
// through c0 + c1 x + ... on the 0 to 1 scale.
class MapPolynomial : public OpcodeData
{
public:
    void Apply(DataStorage::PixelPlane& plane, unsigned short whiteLevel) override;

    ::Nurvo::Detail::RectT<int> area;
    uint32_t plane = 0;
    uint32_t planes = 0;
    uint32_t rowPitch = 1;
    uint32_t colPitch = 1;
    std::vector<double> coefficients;
    bool fourColors = false;
};

} // namespace Nurvo::Document::FileFormat
