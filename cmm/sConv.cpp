// The choice of pixel adapter from a format word; the only place the adapters are
// instantiated.
#include "cmm/sConv.h"

#include "cmm/ColorSpaceSignature.h"
#include "cmm/cProcessing_adapters.h"

#include <QtGlobal>

#include <type_traits>

namespace Nurvo::CMM::Detail {

namespace {

constexpr int kWorkSlots = 16;

template <class T, class Conv, int F>
using Adapter = cProcessing::tAdapter<T, Conv, Int2Type<F>>;

// The unpacking or packing entry of one instantiated adapter.
template <class T, class Conv>
struct AdapterEntry;

template <class T>
struct AdapterEntry<T, sInputConv>
{
    template <int F>
    static UnpackFn get() { return &Adapter<T, sInputConv, F>::Unpack; }
};

template <class T>
struct AdapterEntry<T, sOutputConv>
{
    template <int F>
    static PackFn get() { return &Adapter<T, sOutputConv, F>::Pack; }
};

// The entry for `flags` among the four channel orders under one modifier, or null.
template <class T, class Conv, int Modifier>
auto PickOrder(uint32_t flags) -> decltype(AdapterEntry<T, Conv>::template get<0>())
{
    using Entry = AdapterEntry<T, Conv>;
    switch (flags) {
    case Modifier | 0x000: return Entry::template get<Modifier | 0x000>();
    case Modifier | 0x400: return Entry::template get<Modifier | 0x400>();
    case Modifier | 0x800: return Entry::template get<Modifier | 0x800>();
    case Modifier | 0xC00: return Entry::template get<Modifier | 0xC00>();
    default: return nullptr;
    }
}

template <class T>
UnpackFn PickUnpack(uint32_t flags)
{
    if (const UnpackFn plain = PickOrder<T, sInputConv, 0>(flags))
        return plain;
    if (const UnpackFn one = PickOrder<T, sInputConv, kAdaptOneChannel>(flags))
        return one;
    if constexpr (std::is_same_v<T, float>)
        return PickOrder<T, sInputConv, kAdaptLabFloat>(flags);
    return nullptr;
}

template <class T>
PackFn PickPack(uint32_t flags)
{
    if (const PackFn plain = PickOrder<T, sOutputConv, 0>(flags))
        return plain;
    if constexpr (std::is_same_v<T, float>)
        return PickOrder<T, sOutputConv, kAdaptLabFloat>(flags);
    return nullptr;
}

// False (logged) for a sample kind the adapters do not read.
bool KnownKind(int kind)
{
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
        flags = kAdaptLabFloat | Order();
    } else {
        if (!KnownKind(kind))
            return;
        // One stored colour sample serves the three working slots, whatever the order bits.
        flags = n == 1 ? (kAdaptOneChannel | Order()) : Order();
    }
    // The vector holds 16 slots; the extras start at slot max(n, 3).
    if ((n < 3 ? 3 : n) + Extra() > kWorkSlots) {
        qCritical("Pixel format not supported\n");
        return;
    }
    switch (kind) {
    case 0: m_unpack = PickUnpack<float>(flags); break;
    case 1: m_unpack = PickUnpack<uint8_t>(flags); break;
    default: m_unpack = PickUnpack<uint16_t>(flags); break;
    }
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
    if (Channels() + Extra() > kWorkSlots) {
        qCritical("Pixel format not supported\n");
        return;
    }
    switch (kind) {
    case 0: m_pack = PickPack<float>(flags); break;
    case 1: m_pack = PickPack<uint8_t>(flags); break;
    default: m_pack = PickPack<uint16_t>(flags); break;
    }
    if (m_pack)
        m_flags = flags;
}

} // namespace Nurvo::CMM::Detail
