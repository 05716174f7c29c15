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

template <class T>
UnpackFn PickUnpack(uint32_t flags)
{
    switch (flags) {
    case 0x000: return &Adapter<T, sInputConv, 0x000>::Unpack;
    case 0x400: return &Adapter<T, sInputConv, 0x400>::Unpack;
    case 0x800: return &Adapter<T, sInputConv, 0x800>::Unpack;
    case 0xC00: return &Adapter<T, sInputConv, 0xC00>::Unpack;
    case kAdaptOneChannel | 0x000: return &Adapter<T, sInputConv, kAdaptOneChannel | 0x000>::Unpack;
    case kAdaptOneChannel | 0x400: return &Adapter<T, sInputConv, kAdaptOneChannel | 0x400>::Unpack;
    case kAdaptOneChannel | 0x800: return &Adapter<T, sInputConv, kAdaptOneChannel | 0x800>::Unpack;
    case kAdaptOneChannel | 0xC00: return &Adapter<T, sInputConv, kAdaptOneChannel | 0xC00>::Unpack;
    default: break;
    }
    if constexpr (std::is_same_v<T, float>) {
        switch (flags) {
        case kAdaptLabFloat | 0x000: return &Adapter<T, sInputConv, kAdaptLabFloat | 0x000>::Unpack;
        case kAdaptLabFloat | 0x400: return &Adapter<T, sInputConv, kAdaptLabFloat | 0x400>::Unpack;
        case kAdaptLabFloat | 0x800: return &Adapter<T, sInputConv, kAdaptLabFloat | 0x800>::Unpack;
        case kAdaptLabFloat | 0xC00: return &Adapter<T, sInputConv, kAdaptLabFloat | 0xC00>::Unpack;
        default: break;
        }
    }
    return nullptr;
}

template <class T>
PackFn PickPack(uint32_t flags)
{
    switch (flags) {
    case 0x000: return &Adapter<T, sOutputConv, 0x000>::Pack;
    case 0x400: return &Adapter<T, sOutputConv, 0x400>::Pack;
    case 0x800: return &Adapter<T, sOutputConv, 0x800>::Pack;
    case 0xC00: return &Adapter<T, sOutputConv, 0xC00>::Pack;
    default: break;
    }
    if constexpr (std::is_same_v<T, float>) {
        switch (flags) {
        case kAdaptLabFloat | 0x000: return &Adapter<T, sOutputConv, kAdaptLabFloat | 0x000>::Pack;
        case kAdaptLabFloat | 0x400: return &Adapter<T, sOutputConv, kAdaptLabFloat | 0x400>::Pack;
        case kAdaptLabFloat | 0x800: return &Adapter<T, sOutputConv, kAdaptLabFloat | 0x800>::Pack;
        case kAdaptLabFloat | 0xC00: return &Adapter<T, sOutputConv, kAdaptLabFloat | 0xC00>::Pack;
        default: break;
        }
    }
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
