#pragma once

// The fixed-format processors: unpacking and packing resolved at compile time from the two
// format words, so the per-pixel loop has no branch on the layout. Included only by the
// factory files (StaticProcessorFactory_*.cpp), which instantiate the 320 supported pairs.

#include "datastorage/cmm/DynamicConverters.h"
#include "datastorage/cmm/PixelAdapters_p.h"

#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <cstdint>
#include <type_traits>

namespace Nurvo::CMM {

// Tags a format word at compile time; the fields as cColorFormat reads them.
template <std::uint32_t N>
struct tColorFormat
{
    static constexpr std::uint32_t Word = N;
    static constexpr int SampleCode = int(N & 7u);
    static constexpr int Colors = int((N >> 3) & 0xFu);
    static constexpr int Extra = int((N >> 7) & 7u);
    static constexpr int Space = int((N >> 16) & 0x1Fu);
};

// The run loop over an input and an output converter known at compile time. The working
// vectors live on the stack of the call, so one processor may run on many threads at once.
template <class I, class O>
class tStaticProcessor : public I, public O
{
public:
    void _Do(const void* in, void* out, int count, const cXForm* xform) const
    {
        if (count <= 0 || !xform || !xform->IsValid())
            return;
        std::uint16_t vin[cXForm::kVectorSize] = {};
        std::uint16_t vout[cXForm::kVectorSize] = {};
        // Output extras the input lacks are opaque; unpacking never writes those words.
        for (int e = I::Extra; e < O::Extra; ++e)
            vin[I::Base + e] = 0xFFFF;
        const cXForm::Routine routine = xform->TransformRoutine();
        const typename I::Sample* s = static_cast<const typename I::Sample*>(in);
        typename O::Sample* d = static_cast<typename O::Sample*>(out);
        for (int p = 0; p < count; ++p) {
            s = I::Unpack(s, vin);
            (xform->*routine)(vin, vout);
            // Extras bypass the transform, written after it: the routine may fill four words.
            for (int e = 0; e < O::Extra; ++e)
                vout[O::Colors + e] = vin[I::Base + e];
            d = O::Pack(vout, d);
        }
    }
};

} // namespace Nurvo::CMM

namespace Nurvo::DataStorage {

namespace Detail {

template <int Code>
using SampleOfCode = std::conditional_t<Code == 0, float, std::conditional_t<Code == 1, std::uint8_t, std::uint16_t>>;

template <std::uint32_t N>
struct tCommonConv : CMM::tColorFormat<N>
{
    using Format = CMM::tColorFormat<N>;
    using Sample = SampleOfCode<Format::SampleCode>;
    static constexpr int Colors = Format::Colors;
    static constexpr int Extra = Format::Extra;
    static constexpr int Samples = Colors + Extra;
    static constexpr bool Lab = Format::Space == 4;
};

// Unpacker of format N: colour words from 0 (Gray in 0 to 2), the extra words from Base. The
// memory order follows the word's order bits, as in the general processor; the 320 instances the
// selection builds use the standard order only.
template <std::uint32_t N>
struct tInputConv : tCommonConv<N>, InputConvDo
{
    using Common = tCommonConv<N>;
    using Sample = typename Common::Sample;
    static constexpr int Base = Common::Colors < 3 ? 3 : Common::Colors;
    static constexpr std::uint32_t Layout =
        (N & LayoutOrderMask) | (Common::Lab ? LayoutLab : (Common::Colors == 1 ? LayoutGray : 0u));

    static const Sample* Unpack(const Sample* s, std::uint16_t* w)
    {
        return unpackPixel<Sample, Layout>(s, w, Common::Samples);
    }
};

// Packer of format M: colour words from 0, the extra words right after them.
template <std::uint32_t M>
struct tOutputConv : tCommonConv<M>, OutputConvDo
{
    using Common = tCommonConv<M>;
    using Sample = typename Common::Sample;
    static constexpr std::uint32_t Layout = (M & LayoutOrderMask) | (Common::Lab ? LayoutLab : 0u);

    static Sample* Pack(const std::uint16_t* w, Sample* d)
    {
        return packPixel<Sample, Layout>(w, d, Common::Samples);
    }
};

} // namespace Detail

// The fixed-format conversion object of input word N and output word M.
template <std::uint32_t N, std::uint32_t M>
class tDefCMMProcessing : public CMM::cProcessing,
                          private CMM::tStaticProcessor<Detail::tInputConv<N>, Detail::tOutputConv<M>>
{
public:
    explicit tDefCMMProcessing(const SmartPtr<CMM::cXForm>& xform) : cProcessing(xform) {}

    void Do(const void* source, void* destination, int count) const override
    {
        this->_Do(source, destination, count, m_shared.get());
    }
};

} // namespace Nurvo::DataStorage
