// The general processor's adapters (instances of cProcessing::tAdapter for the pixel store's
// converters) and the choice among them; the only place they are instantiated.
#include "datastorage/cmm/DynamicConverters.h"

#include "datastorage/cmm/PixelAdapters_p.h"

#include "cmm/colour/ColorSpaceSignature.h"
#include "cmm/transform/Int2Type.h"
#include "cmm/transform/cProcessing.h"
#include "cmm/transform/cXForm.h"
#include "cmm/transform/sConv.h"

#include <QtGlobal>

namespace Nurvo::CMM {

// The pixel store's adapters: the layout code F selects order, Gray and Lab handling.
template <class T, int F>
struct cProcessing::tAdapter<T, DataStorage::Detail::sInputConv, Int2Type<F>>
{
    static const void* Unpack(const void* source, std::uint16_t* work, int samples)
    {
        return DataStorage::Detail::unpackPixel<T, std::uint32_t(F)>(static_cast<const T*>(source), work, samples);
    }

    // The packed source advances by whatever unpackPixel returns, the working vectors by a fixed
    // kVectorSize words, so unused words between vectors keep their old contents.
    static const void* UnpackRow(const void* source, std::uint16_t* work, int samples, int count)
    {
        const T* s = static_cast<const T*>(source);
        for (int p = 0; p < count; ++p, work += cXForm::kVectorSize)
            s = DataStorage::Detail::unpackPixel<T, std::uint32_t(F)>(s, work, samples);
        return s;
    }
};

template <class T, int F>
struct cProcessing::tAdapter<T, DataStorage::Detail::sOutputConv, Int2Type<F>>
{
    static void* Pack(const std::uint16_t* work, void* destination, int samples)
    {
        return DataStorage::Detail::packPixel<T, std::uint32_t(F)>(work, static_cast<T*>(destination), samples);
    }

    static void* PackRow(const std::uint16_t* work, void* destination, int samples, int count)
    {
        T* d = static_cast<T*>(destination);
        for (int p = 0; p < count; ++p, work += cXForm::kVectorSize)
            d = DataStorage::Detail::packPixel<T, std::uint32_t(F)>(work, d, samples);
        return d;
    }
};

} // namespace Nurvo::CMM

namespace Nurvo::DataStorage::Detail {

namespace {

constexpr int WorkWords = 16;

template <class T, int F>
using InAdapter = CMM::cProcessing::tAdapter<T, sInputConv, Int2Type<F>>;
template <class T, int F>
using OutAdapter = CMM::cProcessing::tAdapter<T, sOutputConv, Int2Type<F>>;

using UnpackEntries = CMM::Detail::tAdapterEntries<UnpackFn, UnpackRowFn>;
using PackEntries = CMM::Detail::tAdapterEntries<PackFn, PackRowFn>;

// Both pointers come from the same adapter instance, so the single-pixel and the row routine agree
// on sample type and layout.
template <class T, int F>
UnpackEntries unpackEntries()
{
    return {&InAdapter<T, F>::Unpack, &InAdapter<T, F>::UnpackRow};
}

template <class T, int F>
PackEntries packEntries()
{
    return {&OutAdapter<T, F>::Pack, &OutAdapter<T, F>::PackRow};
}

// Turns the runtime order into a template argument, so each case instantiates its own routine. The
// caller passes order masked with 0xC00, which leaves 0xC00 as the one value for the default.
template <class T, int Family>
UnpackEntries unpackOfOrder(std::uint32_t order)
{
    switch (order) {
    case 0x000: return unpackEntries<T, Family | 0x000>();
    case 0x400: return unpackEntries<T, Family | 0x400>();
    case 0x800: return unpackEntries<T, Family | 0x800>();
    default: return unpackEntries<T, Family | 0xC00>();
    }
}

// Lab is tested before Gray, so a layout with both bits would take the Lab family; the constructor
// sets at most one.
template <class T>
UnpackEntries unpackFor(std::uint32_t layout)
{
    const std::uint32_t order = layout & LayoutOrderMask;
    if (layout & LayoutLab)
        return unpackOfOrder<T, int(LayoutLab)>(order);
    if (layout & LayoutGray)
        return unpackOfOrder<T, int(LayoutGray)>(order);
    return unpackOfOrder<T, 0>(order);
}

template <class T, int Family>
PackEntries packOfOrder(std::uint32_t order)
{
    switch (order) {
    case 0x000: return packEntries<T, Family | 0x000>();
    case 0x400: return packEntries<T, Family | 0x400>();
    case 0x800: return packEntries<T, Family | 0x800>();
    default: return packEntries<T, Family | 0xC00>();
    }
}

template <class T>
PackEntries packFor(std::uint32_t layout)
{
    const std::uint32_t order = layout & LayoutOrderMask;
    if (layout & LayoutLab)
        return packOfOrder<T, int(LayoutLab)>(order);
    return packOfOrder<T, 0>(order);
}

// Accepts just the codes that the constructors' switches handle; their default case would
// otherwise treat a code such as 5 as 16-bit.
bool knownSampleCode(int code)
{
    if (code >= 0 && code <= 2)
        return true;
    qCritical("Unsupported bytes size: %d\n", code);
    return false;
}

// The working vectors hold 16 words; a word claiming more samples than fit gets no routine.
bool fitsWorkVector(int words)
{
    if (words <= WorkWords)
        return true;
    qCritical("Pixel format not supported\n");
    return false;
}

} // namespace

// An early return leaves both pointers null and the layout at 0xFFFFFFFF, so a caller has to test
// for a routine before using one. For a reversed 8-bit word with one colour channel outside Lab,
// order 0x400 becomes layout 0x100400, and unpackFor<std::uint8_t> picks the Gray family's 0x400
// case.
sInputConv::sInputConv(std::uint32_t format)
    : sCommonConv(format)
{
    const int code = SampleKind();
    if (!knownSampleCode(code))
        return;
    const int colours = Channels();
    // Colours count as at least three, because a Gray sample fills words 0 to 2 and its extras
    // follow from word 3. Gray with 7 extras needs 3 + 7 = 10 words and passes; 15 colours with 2
    // extras need 17 and are refused, as unpackPixel would write past the vector.
    if (!fitsWorkVector((colours < 3 ? 3 : colours) + Extra()))
        return;
    // Gray in any order, the extra-first ones included: the plain orders would put the first
    // extra sample into word 1, where the transform never looks, and lose it.
    std::uint32_t layout = Order();
    // Lab is decided by the colour space before the channel count is looked at, so a Lab word
    // never gets the Gray layout.
    if (ColorSpace() == CMM::CMMColorSpaceLab)
        layout |= LayoutLab;
    else if (colours == 1)
        layout |= LayoutGray;
    UnpackEntries entries;
    switch (code) {
    case 0: entries = unpackFor<float>(layout); break;
    case 1: entries = unpackFor<std::uint8_t>(layout); break;
    default: entries = unpackFor<std::uint16_t>(layout); break;
    }
    m_unpack = entries.pixel;
    m_unpackRow = entries.row;
    m_layout = layout;
}

sOutputConv::sOutputConv(std::uint32_t format)
    : sCommonConv(format)
{
    const int code = SampleKind();
    if (!knownSampleCode(code))
        return;
    // No minimum of three here: packPixel reads exactly one word per stored sample, so Gray with
    // one extra takes words 0 and 1. The sum may reach 16, as with 14 colours and 2 extras; 17
    // would read past the vector.
    if (!fitsWorkVector(Channels() + Extra()))
        return;
    std::uint32_t layout = Order();
    if (ColorSpace() == CMM::CMMColorSpaceLab)
        layout |= LayoutLab;
    PackEntries entries;
    switch (code) {
    case 0: entries = packFor<float>(layout); break;
    case 1: entries = packFor<std::uint8_t>(layout); break;
    default: entries = packFor<std::uint16_t>(layout); break;
    }
    m_pack = entries.pixel;
    m_packRow = entries.row;
    m_layout = layout;
}

} // namespace Nurvo::DataStorage::Detail
