#pragma once

#include "cmm/transform/cColorFormat.h"

#include <cstdint>

namespace Nurvo::DataStorage::Detail {

// One pixel of `samples` stored samples into the 16-bit input working vector; returns the
// position after it.
using UnpackFn = const void* (*)(const void* source, std::uint16_t* work, int samples);
// One pixel of `samples` samples from the output working vector; returns the position after it.
using PackFn = void* (*)(const std::uint16_t* work, void* destination, int samples);
// The same over count pixels, their working vectors 16 words apart.
using UnpackRowFn = const void* (*)(const void* source, std::uint16_t* work, int samples, int count);
using PackRowFn = void* (*)(const std::uint16_t* work, void* destination, int samples, int count);

// Empty tags shared with the fixed-format converters of the same direction.
struct InputConvDo
{
};
struct OutputConvDo
{
};

struct sCommonConv : CMM::cColorFormat
{
    explicit sCommonConv(std::uint32_t format) : cColorFormat(format) {}
};

// The general processor's unpacking side, chosen once from a format word: the Lab family for
// every sample type of a Lab word, the Gray family (one stored colour sample into words 0 to 2,
// extras from word 3) for one colour channel in any order, else the plain orders. A word with
// an unknown sample code has no routine ("Unsupported bytes size: %d\n").
struct sInputConv : sCommonConv, InputConvDo
{
    explicit sInputConv(std::uint32_t format);
    UnpackFn Unpacker() const { return m_unpack; }
    UnpackRowFn RowUnpacker() const { return m_unpackRow; }
    // The layout code chosen (order bits plus LayoutGray or LayoutLab), 0xFFFFFFFF without routine.
    std::uint32_t LayoutCode() const { return m_layout; }

private:
    UnpackFn m_unpack = nullptr;
    UnpackRowFn m_unpackRow = nullptr;
    std::uint32_t m_layout = 0xFFFFFFFFu;
};

// The packing side: the Lab family for Lab words, the plain orders otherwise (a Gray output
// value sits in word 0, where the plain orders take it from).
struct sOutputConv : sCommonConv, OutputConvDo
{
    explicit sOutputConv(std::uint32_t format);
    PackFn Packer() const { return m_pack; }
    PackRowFn RowPacker() const { return m_packRow; }
    std::uint32_t LayoutCode() const { return m_layout; }

private:
    PackFn m_pack = nullptr;
    PackRowFn m_packRow = nullptr;
    std::uint32_t m_layout = 0xFFFFFFFFu;
};

} // namespace Nurvo::DataStorage::Detail
