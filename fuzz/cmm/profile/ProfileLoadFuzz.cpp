// Profile loading from untrusted bytes: every input must end in a clear yes or no, without
// a sanitizer report, a hang or an allocation the input cannot justify. A profile that loads
// is also evaluated (LUTs, curve inversion) and must read back after being written.
#include "cmm/lut/cGammaTable.h"
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"

#include <QBuffer>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

using namespace Nurvo::CMM;

namespace {

void Quiet(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg)
        abort();
}

void Exercise(const cProfile& p)
{
    for (const auto& [sig, object] : p.Tags()) {
        if (const cLUT* lut = p.FindTag<cLUT>(sig)) {
            if (!lut->IsValid())
                continue;
            uint16_t in[16], out[16];
            for (uint32_t v : {0u, 0x7FFFu, 0xFFFFu, 0x1234u}) {
                for (int k = 0; k < 16; ++k)
                    in[k] = uint16_t(v + 977u * uint32_t(k));
                lut->Eval(in, out);
            }
        } else if (const cGammaTable* curve = p.FindTag<cGammaTable>(sig)) {
            cGammaTable inverse;
            curve->Reverse(inverse, 256);
            (void)curve->Eval(0x8000);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cProfile::ptr_t p(new cProfile);
    if (!p->Load(data, static_cast<unsigned long>(size)))
        return 0;
    Exercise(*p);
    QBuffer buffer;
    if (!p->Save(buffer))
        return 0;
    const QByteArray written = buffer.data();
    cProfile::ptr_t again(new cProfile);
    if (!again->Load(reinterpret_cast<const unsigned char*>(written.constData()),
                     static_cast<unsigned long>(written.size())))
        abort(); // what the writer wrote must read back
    return 0;
}
