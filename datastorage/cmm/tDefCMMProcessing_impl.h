#pragma once

// The fixed-format processors: unpacking and packing resolved at compile time from the two
// format words, so the per-pixel loop has no branch on the layout. Included only by the
// factory files (StaticProcessorFactory_*.cpp), which instantiate the 320 supported pairs.

#include "datastorage/cmm/DynamicConverters.h"
#include "datastorage/cmm/PixelAdapters_p.h"

#include "cmm/transform/cProcessing.h"
#include "cmm/roads/cRoadRunner.h"
#include "cmm/transform/cXForm.h"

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

// The run loop over an input and an output converter known at compile time: pixels unpacked a
// run at a time, the run through the transform's row routine, then packed. The working vectors
// live on the stack of the call, so one processor may run on many threads at once.
template <class I, class O>
class tStaticProcessor : public I, public O
{
public:
    void _Do(const void* in, void* out, int count, const cXForm* xform) const
    {
        if (count <= 0 || !xform || !xform->IsValid())
            return;
        constexpr int kRun = 64;
        constexpr int kWords = cXForm::kVectorSize;
        std::uint16_t vin[kRun * kWords];
        std::uint16_t vout[kRun * kWords];
        std::uint16_t vector[kWords] = {};
        const int used = count < kRun ? count : kRun;
        for (int v = 0; v < used; ++v) {
            std::uint16_t* w = vin + v * kWords;
            for (int i = 0; i < kWords; ++i)
                w[i] = 0;
            // Output extras the input lacks are opaque; unpacking never writes those words.
            for (int e = I::Extra; e < O::Extra; ++e)
                w[I::Base + e] = 0xFFFF;
        }
        const typename I::Sample* s = static_cast<const typename I::Sample*>(in);
        typename O::Sample* d = static_cast<typename O::Sample*>(out);
        for (int done = 0; done < count;) {
            const int n = count - done < kRun ? count - done : kRun;
            for (int v = 0; v < n; ++v)
                s = I::Unpack(s, vin + v * kWords);
            xform->EvalRow(vin, vout, n, vector);
            for (int v = 0; v < n; ++v) {
                // Extras bypass the transform, written after it: the routine may fill four words.
                for (int e = 0; e < O::Extra; ++e)
                    vout[v * kWords + O::Colors + e] = vin[v * kWords + I::Base + e];
                d = O::Pack(vout + v * kWords, d);
            }
            done += n;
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

// The fixed-format conversion object of input word N and output word M; the transform's fast
// road, where it has one, converts whole rows instead of the run loop.
template <std::uint32_t N, std::uint32_t M>
class tDefCMMProcessing : public CMM::cProcessing,
                          private CMM::tStaticProcessor<Detail::tInputConv<N>, Detail::tOutputConv<M>>
{
public:
    explicit tDefCMMProcessing(const SmartPtr<CMM::cXForm>& xform) : cProcessing(xform), m_road(xform.get(), true) {}

    void Do(const void* source, void* destination, int count) const override
    {
        if (m_road)
            m_road.Run(source, destination, count);
        else
            this->_Do(source, destination, count, m_shared.get());
    }
    const CMM::cRoadRunner* Road() const override { return m_road ? &m_road : nullptr; }

private:
    CMM::cRoadRunner m_road;
};

} // namespace Nurvo::DataStorage
