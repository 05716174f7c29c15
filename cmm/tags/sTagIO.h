#pragma once

#include "cmm/profile/ICCSignatures.h"

#include <cstdint>

class QDataStream;

namespace Nurvo::CMM {

class cProfile;

// What the profile reader and writer hand to a tag class.
//
// Reading: `stream` holds exactly the tag's bytes (position 0 is the tag's first byte, its
// length is `size`), so no tag reader can reach past its own data; `offset` is where the tag
// sits in the profile, used only to keep 4-byte alignment as the file has it.
// Writing: `stream` is the profile being written, positioned at the tag, and `offset` is
// that position; element offsets inside a tag are relative to it.
struct sTagIO
{
    const cProfile* profile = nullptr;
    QDataStream* stream = nullptr;
    icTagSignature signature = 0;
    uint32_t offset = 0;
    void* object = nullptr;
    // Bytes of the tag (reading only).
    uint32_t size = 0;
};

} // namespace Nurvo::CMM
