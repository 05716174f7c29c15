#pragma once

#include "cmm/transform/cProcessing.h"
#include "cmm/transform/cXForm.h"

#include <cstdint>

// Makers of the fixed-format conversion objects, one factory file per input sample type.
namespace Nurvo::DataStorage::Detail {

using StaticMaker = CMM::cProcessing* (*)(const SmartPtr<CMM::cXForm>& xform);

// The maker of tDefCMMProcessing<in, out>, or null when the pair has no fixed processor: both
// words must be among the 24 fixed formats and of one family (8/16-bit integer, or float).
StaticMaker staticMaker(std::uint32_t in, std::uint32_t out);

// Per input sample type; null for any pair the file does not hold.
StaticMaker staticMakerU8(std::uint32_t in, std::uint32_t out);
StaticMaker staticMakerU16(std::uint32_t in, std::uint32_t out);
StaticMaker staticMakerF32(std::uint32_t in, std::uint32_t out);

} // namespace Nurvo::DataStorage::Detail
