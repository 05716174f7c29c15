/*
 * Turns a grey transform into a 256-row table and converts pixels by looking their code up in it.
 * Tabulate runs the transform twice per code and gives up on the first code that fails its test.
 * Run packs the stored words by the rule KernelFor selected, so one table serves all four rules.
 */
#include "cGreyRoad8.h"

#include "FastRoad_p.h"
#include "cmm/transform/cXForm.h"

#include <algorithm>

namespace Nurvo::CMM {

std::unique_ptr<const cGreyRoad8> cGreyRoad8::Tabulate(const cXForm& xform, int outputs)
{
    std::unique_ptr<cGreyRoad8> road(new cGreyRoad8);
    for (int code = 0; code < 256; ++code) {
        // The adapters put a grey sample into the first three words.
        uint16_t in[cXForm::kVectorSize] = {};
        in[0] = in[1] = in[2] = uint16_t(code * 257);
        uint16_t low[cXForm::kVectorSize];
        uint16_t high[cXForm::kVectorSize];
        // The two runs start from opposite fills: a word the routine writes comes out equal in
        // both, while an untouched one stays 0 in low and 0xFFFF in high and fails the comparison.
        std::fill(std::begin(low), std::end(low), uint16_t(0));
        std::fill(std::begin(high), std::end(high), uint16_t(0xFFFF));
        xform.Eval(in, low);
        xform.Eval(in, high);
        if (!std::equal(low, low + outputs, high))
            return nullptr;
        // Columns from outputs up keep their zero, so a layout must not ask for more channels than
        // were tabulated.
        std::copy(low, low + outputs, road->m_words[code]);
    }
    return road;
}

cFastRoad::Kernel cGreyRoad8::KernelFor(ePack pack, bool) const
{
    switch (pack) {
    case ePack::U8: return &Run<ePack::U8>;
    case ePack::LabU8: return &Run<ePack::LabU8>;
    case ePack::U16: return &Run<ePack::U16>;
    case ePack::LabU16: return &Run<ePack::LabU16>;
    }
    return nullptr;
}

template <ePack P>
void cGreyRoad8::Run(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* s, void* destination, int count)
{
    using T = RoadDetail::Sample<P>;
    const auto& self = static_cast<const cGreyRoad8&>(road);
    const sRoadLayout l = layout;
    const uint16_t(*table)[4] = self.m_words;
    T* d = static_cast<T*>(destination);
    RoadDetail::tExtras<T> extras;
    for (int p = 0; p < count; ++p, s += l.inStep, d += l.outStep) {
        const uint16_t* words = table[s[l.in[0]]];
        extras.Read(l, s);
        for (int o = 0; o < l.outChannels; ++o)
            d[l.out[o]] = RoadDetail::Pack<P>(words[o]);
        extras.Write(l, d);
    }
}

} // namespace Nurvo::CMM
