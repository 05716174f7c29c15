#pragma once

#include "cXForm.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Nurvo::CMM {

// The buffer loop of a pixel processor over an input and an output converter (each built
// from a format word and exposing Channels, Extra and its row adapter): unpack, the transform's
// routine, extra channels carried across at 16-bit precision, pack. Pixels go through in runs,
// each step once per run, so nothing is called through a pointer per pixel. Working vectors
// live on the stack of the call, so one processor may run on many threads at once.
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
        return In::RowUnpacker() && Out::RowPacker() && base + Out::Extra() <= cXForm::kVectorSize;
    }

    void _Do(const void* source, void* destination, int count, const cXForm* transform) const
    {
        if (count <= 0)
            return;
        if (!transform || !transform->IsValid() || !CanRun()) {
            qCritical("XForm not valid\n");
            return;
        }
        constexpr int kRun = 64;
        constexpr int kWords = cXForm::kVectorSize;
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
        const auto unpack = In::RowUnpacker();
        const auto pack = Out::RowPacker();

        uint16_t in[kRun * kWords];
        uint16_t out[kRun * kWords];
        uint16_t vector[kWords] = {};
        const int used = std::min(count, kRun);
        std::fill(in, in + used * kWords, uint16_t(0));
        // Extra channels the input lacks come out fully opaque.
        for (int v = 0; v < used; ++v)
            for (int i = eIn; i < eOut; ++i)
                in[v * kWords + base + i] = 0xFFFF;
        for (int done = 0; done < count;) {
            const int n = std::min(kRun, count - done);
            source = unpack(source, in, inSamples, n);
            if (moveExtras) {
                for (uint16_t* w = in; w < in + n * kWords; w += kWords) {
                    std::memmove(w + 3, w + nIn, size_t(eIn) * sizeof(uint16_t));
                    for (int i = nIn; i < 3; ++i)
                        w[i] = 0;
                }
            }
            transform->EvalRow(in, out, n, vector);
            for (int v = 0; v < n; ++v)
                for (int e = 0; e < eOut; ++e)
                    out[v * kWords + nOut + e] = in[v * kWords + base + e];
            destination = pack(out, destination, outSamples, n);
            done += n;
        }
    }
};

} // namespace Nurvo::CMM
