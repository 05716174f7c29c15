/*
 * Converts sample arrays between the three sample types in groups of sixteen and returns how many
 * samples it wrote, so a remainder of up to fifteen is left to the caller.
 */
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/Sse2Samples_p.h"

namespace Nurvo::DataStorage::Simd {

namespace {

template <class Io, class R, class S>
void convertGroups(int groups, R* dst, const S* src)
{
    for (int j = 0; j < groups; ++j)
        Sse2::store<Io>(dst + 16 * j, Sse2::convert<R>(Sse2::load<Io>(src + 16 * j)));
}

} // namespace

template <class R, class S>
int transform<InstructionSetSse2, void, R, S>::Eval(int n, R* dst, const S* src)
{
    // With n = 37 this gives two groups: 32 samples are converted and the last five stay
    // untouched.
    const int groups = n / 16;
    if (groups <= 0)
        return 16 * groups;
    // Streaming stores fault on an address that is not 16-byte aligned, so one misaligned pointer
    // sends the whole run down the unaligned path.
    if (Sse2::allAligned16(dst, src)) {
        convertGroups<Sse2::StreamingAccess>(groups, dst, src);
        _mm_sfence();
    } else {
        convertGroups<Sse2::UnalignedAccess>(groups, dst, src);
    }
    return 16 * groups;
}

template struct transform<InstructionSetSse2, void, unsigned char, unsigned short>;
template struct transform<InstructionSetSse2, void, unsigned char, float>;
template struct transform<InstructionSetSse2, void, unsigned short, unsigned char>;
template struct transform<InstructionSetSse2, void, unsigned short, float>;
template struct transform<InstructionSetSse2, void, float, unsigned char>;
template struct transform<InstructionSetSse2, void, float, unsigned short>;

} // namespace Nurvo::DataStorage::Simd
