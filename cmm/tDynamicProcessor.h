#pragma once

#include "cmm/cXForm.h"

#include <QtGlobal>

#include <cstdint>
#include <cstring>

namespace Nurvo::CMM {

// The buffer loop of a pixel processor over an input and an output converter (each built
// from a format word and exposing Channels, Extra and its adapter): unpack, the transform's
// routine, extra channels carried across at 16-bit precision, pack. Working vectors live on
// the stack of the call, so one processor may run on many threads at once.
template <class In, class Out>
class tDynamicProcessor : public In, public Out
{
public:
    tDynamicProcessor(uint32_t inputFormat, uint32_t outputFormat) : In(inputFormat), Out(outputFormat) {}

    // True when both adapters exist and the extras fit the working vectors.
    bool CanRun() const
    {
        const int nIn = In::Channels();
        const int base = nIn < 3 ? 3 : nIn;
        return In::Unpacker() && Out::Packer() && base + Out::Extra() <= cXForm::kVectorSize;
    }

    void _Do(const void* source, void* destination, int count, const cXForm* transform) const
    {
        if (count <= 0)
            return;
        if (!transform || !transform->IsValid() || !CanRun()) {
            qCritical("XForm not valid\n");
            return;
        }
        const int nIn = In::Channels();
        const int eIn = In::Extra();
        const int nOut = Out::Channels();
        const int eOut = Out::Extra();
        const int base = nIn < 3 ? 3 : nIn;
        const int inSamples = nIn + eIn;
        const int outSamples = nOut + eOut;
        // Two colour channels (or none) unpack their extras right after them; they belong at
        // slot 3, as for every other format.
        const bool moveExtras = nIn != 1 && nIn < 3 && eIn > 0;
        const auto unpack = In::Unpacker();
        const auto pack = Out::Packer();

        uint16_t in[cXForm::kVectorSize] = {};
        uint16_t out[cXForm::kVectorSize] = {};
        // Extra channels the input lacks come out fully opaque.
        for (int i = eIn; i < eOut; ++i)
            in[base + i] = 0xFFFF;
        for (int p = 0; p < count; ++p) {
            source = unpack(source, in, inSamples);
            if (moveExtras) {
                std::memmove(in + 3, in + nIn, size_t(eIn) * sizeof(uint16_t));
                for (int i = nIn; i < 3; ++i)
                    in[i] = 0;
            }
            transform->Eval(in, out);
            for (int e = 0; e < eOut; ++e)
                out[nOut + e] = in[base + e];
            destination = pack(out, destination, outSamples);
        }
    }
};

} // namespace Nurvo::CMM
