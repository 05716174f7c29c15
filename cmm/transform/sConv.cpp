// The choice of pixel adapter from a format word; the only place the adapters are
// instantiated.
#include "sConv.h"

#include "cmm/colour/ColorSpaceSignature.h"
#include "cProcessing_adapters.h"

#include <QtGlobal>

#include <type_traits>

namespace Nurvo::CMM::Detail {

namespace {

// Turns a run-time format word into a pair of function pointers, one for a pixel and one for a
// row. The converter constructors build a flag word from the order bits and a modifier, then
// switch on the sample kind to fix the sample type. PickUnpack and PickPack try one modifier after
// another, and PickOrder maps the flag word to a compile-time adapter. Without a match both
// pointers stay null and m_flags stays 0xFFFFFFFF.
template <class T, class Conv, int F>
using Adapter = cProcessing::tAdapter<T, Conv, Int2Type<F>>;

using UnpackEntries = tAdapterEntries<UnpackFn, UnpackRowFn>;
using PackEntries = tAdapterEntries<PackFn, PackRowFn>;

// The unpacking or packing entries of one instantiated adapter.
template <class T, class Conv>
struct AdapterEntry;

// Specialised per direction because unpacking and packing entries have different signatures.
template <class T>
struct AdapterEntry<T, sInputConv>
{
    template <int F>
    static UnpackEntries get()
    {
        return {&Adapter<T, sInputConv, F>::Unpack, &Adapter<T, sInputConv, F>::UnpackRow};
    }
};

template <class T>
struct AdapterEntry<T, sOutputConv>
{
    template <int F>
    static PackEntries get()
    {
        return {&Adapter<T, sOutputConv, F>::Pack, &Adapter<T, sOutputConv, F>::PackRow};
    }
};

// The entries for `flags` among the four channel orders under one modifier, or empty ones.
template <class T, class Conv, int Modifier>
auto PickOrder(uint32_t flags) -> decltype(AdapterEntry<T, Conv>::template get<0>())
{
    using Entry = AdapterEntry<T, Conv>;
    // A template argument must be a constant, so each order needs its own case. With
    // kAdaptOneChannel as Modifier, flags 0x100800 hits the third case; a word with another
    // modifier gets null entries and the caller tries the next.
    switch (flags) {
    case Modifier | 0x000: return Entry::template get<Modifier | 0x000>();
    case Modifier | 0x400: return Entry::template get<Modifier | 0x400>();
    case Modifier | 0x800: return Entry::template get<Modifier | 0x800>();
    case Modifier | 0xC00: return Entry::template get<Modifier | 0xC00>();
    default: return {};
    }
}

template <class T>
UnpackEntries PickUnpack(uint32_t flags)
{
    if (const UnpackEntries plain = PickOrder<T, sInputConv, 0>(flags); plain.pixel)
        return plain;
    if (const UnpackEntries one = PickOrder<T, sInputConv, kAdaptOneChannel>(flags); one.pixel)
        return one;
    // Lab scaling exists for float samples only; the compile-time test keeps those adapters from
    // being instantiated for integer types.
    if constexpr (std::is_same_v<T, float>)
        return PickOrder<T, sInputConv, kAdaptLabFloat>(flags);
    return {};
}

template <class T>
PackEntries PickPack(uint32_t flags)
{
    if (const PackEntries plain = PickOrder<T, sOutputConv, 0>(flags); plain.pixel)
        return plain;
    if constexpr (std::is_same_v<T, float>)
        return PickOrder<T, sOutputConv, kAdaptLabFloat>(flags);
    return {};
}

// False (logged) for a sample kind the adapters do not read.
bool KnownKind(int kind)
{
    // The switches in the constructors send every kind but 0 and 1 to uint16_t, so other values
    // must be stopped here.
    if (kind >= 0 && kind <= 2)
        return true;
    qCritical("Unsupported bytes size: %d\n", kind);
    return false;
}

bool LabFloat(const cColorFormat& f)
{
    return f.ColorSpace() == CMMColorSpaceLab && f.SampleKind() == 0;
}

} // namespace

sInputConv::sInputConv(uint32_t format)
    : sCommonConv(format)
{
    const int kind = SampleKind();
    const int n = Channels();
    uint32_t flags;
    if (LabFloat(*this)) {
        // Lab float wins over the one-channel case, whatever the channel count.
        flags = kAdaptLabFloat | Order();
    } else {
        if (!KnownKind(kind))
            return;
        // One stored colour sample serves the three working slots, whatever the order bits.
        flags = n == 1 ? (kAdaptOneChannel | Order()) : Order();
    }
    // The vector holds 16 slots; the extras start at slot max(n, 3).
    if ((n < 3 ? 3 : n) + Extra() > kWorkVector) {
        // One channel with 13 extras just fits, 3 + 13 = 16; a 14th extra ends up here.
        qCritical("Pixel format not supported\n");
        return;
    }
    UnpackEntries entries;
    switch (kind) {
    case 0: entries = PickUnpack<float>(flags); break;
    case 1: entries = PickUnpack<uint8_t>(flags); break;
    default: entries = PickUnpack<uint16_t>(flags); break;
    }
    m_unpack = entries.pixel;
    m_unpackRow = entries.row;
    if (m_unpack)
        m_flags = flags;
}

sOutputConv::sOutputConv(uint32_t format)
    : sCommonConv(format)
{
    const int kind = SampleKind();
    uint32_t flags;
    if (LabFloat(*this)) {
        flags = kAdaptLabFloat | Order();
    } else {
        if (!KnownKind(kind))
            return;
        flags = Order();
    }
    // Packing has no three-slot minimum: one channel with 15 extras fits here, though the same
    // word is refused for input.
    if (Channels() + Extra() > kWorkVector) {
        qCritical("Pixel format not supported\n");
        return;
    }
    PackEntries entries;
    switch (kind) {
    case 0: entries = PickPack<float>(flags); break;
    case 1: entries = PickPack<uint8_t>(flags); break;
    default: entries = PickPack<uint16_t>(flags); break;
    }
    m_pack = entries.pixel;
    m_packRow = entries.row;
    // The flag word is recorded only along with an adapter, so 0xFFFFFFFF reliably means there is
    // none.
    if (m_pack)
        m_flags = flags;
}

} // namespace Nurvo::CMM::Detail
