#pragma once

// Shared by the factory files: the fixed formats and the fold that finds the instance of a pair.
#include "datastorage/cmm/StaticProcessorFactory.h"
#include "datastorage/cmm/tDefCMMProcessing_impl.h"

#include <cstdint>
#include <utility>

namespace Nurvo::DataStorage::Detail {

// RGB, RGB + alpha, Lab, Lab + alpha, Gray, Gray + alpha, CMYK, CMYK + alpha.
using WordsU8 = std::integer_sequence<std::uint32_t, 0x60019, 0x60099, 0x40019, 0x40099, 0x50009, 0x50089, 0x80021, 0x800A1>;
using WordsU16 = std::integer_sequence<std::uint32_t, 0x6001A, 0x6009A, 0x4001A, 0x4009A, 0x5000A, 0x5008A, 0x80022, 0x800A2>;
using WordsF32 = std::integer_sequence<std::uint32_t, 0x60018, 0x60098, 0x40018, 0x40098, 0x50008, 0x50088, 0x80020, 0x800A0>;
// 8-bit and 16-bit mix freely.
using WordsInt = std::integer_sequence<std::uint32_t, 0x60019, 0x60099, 0x40019, 0x40099, 0x50009, 0x50089, 0x80021, 0x800A1,
                                       0x6001A, 0x6009A, 0x4001A, 0x4009A, 0x5000A, 0x5008A, 0x80022, 0x800A2>;

template <std::uint32_t N, std::uint32_t M>
CMM::cProcessing* makeStatic(const SmartPtr<CMM::cXForm>& xform)
{
    return new tDefCMMProcessing<N, M>(xform);
}

template <std::uint32_t N, std::uint32_t... Ms>
StaticMaker pickOutput(std::uint32_t out, std::integer_sequence<std::uint32_t, Ms...>)
{
    StaticMaker maker = nullptr;
    (void)((out == Ms ? (maker = &makeStatic<N, Ms>, true) : false) || ...);
    return maker;
}

template <class Outputs, std::uint32_t... Ns>
StaticMaker pickPair(std::uint32_t in, std::uint32_t out, std::integer_sequence<std::uint32_t, Ns...>)
{
    StaticMaker maker = nullptr;
    (void)((in == Ns ? (maker = pickOutput<Ns>(out, Outputs()), true) : false) || ...);
    return maker;
}

} // namespace Nurvo::DataStorage::Detail
