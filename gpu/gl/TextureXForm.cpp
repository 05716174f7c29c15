// The only file that instantiates the texture processors: 25 fixed input/output pairs.
#include "gpu/gl/TextureXForm.h"

#include "datastorage/cmm/tDefCMMProcessing_impl.h"

#include <cstdint>

namespace Nurvo::GPU {

namespace {

using Maker = CMM::cProcessing* (*)(const SmartPtr<CMM::cXForm>&);

// Each pair of words becomes a function of its own, so the tables can hold plain addresses at
// compile time although the processor takes its words as template arguments.
template <std::uint32_t N, std::uint32_t M>
CMM::cProcessing* Make(const SmartPtr<CMM::cXForm>& xform)
{
    return new DataStorage::tDefCMMProcessing<N, M>(xform);
}

// Index: sample code (0 float, 1 8-bit, 2 16-bit) by colour space.
struct sRow
{
    Maker lab, gray, rgb, cmyk;
};

// The row must match the sample bits of the input word, and the column its space: 393369 is
// 0x60099, so sample 1, alpha 1 and space 6 put it in row 1 under rgb.
constexpr sRow kWithAlpha[3] = {
    {Make<262296, kTextureWordBGRA>, Make<327816, kTextureWordBGRA>, Make<393368, kTextureWordBGRA>,
     Make<524448, kTextureWordBGRA>},
    {Make<262297, kTextureWordBGRA>, Make<327817, kTextureWordBGRA>, Make<393369, kTextureWordBGRA>,
     Make<524449, kTextureWordBGRA>},
    {Make<262298, kTextureWordBGRA>, Make<327818, kTextureWordBGRA>, Make<393370, kTextureWordBGRA>,
     Make<524450, kTextureWordBGRA>},
};
constexpr sRow kWithoutAlpha[3] = {
    {Make<262168, kTextureWordBGR>, Make<327688, kTextureWordBGR>, Make<393240, kTextureWordBGR>,
     Make<524320, kTextureWordBGR>},
    {Make<262169, kTextureWordBGR>, Make<327689, kTextureWordBGR>, Make<393241, kTextureWordBGR>,
     Make<524321, kTextureWordBGR>},
    {Make<262170, kTextureWordBGR>, Make<327690, kTextureWordBGR>, Make<393242, kTextureWordBGR>,
     Make<524322, kTextureWordBGR>},
};

} // namespace

SmartPtr<CMM::cProcessing> GetXFormForTextures(const SmartPtr<CMM::cXForm>& xform)
{
    if (!xform)
        return SmartPtr<CMM::cProcessing>();
    const unsigned in = xform->InputFormat();
    const unsigned sample = in & 7u;
    const bool alpha = ((in >> 7) & 7u) != 0;
    const bool reversed = (in & 0x400u) != 0;
    const unsigned space = (in >> 16) & 0x1Fu;
    // Both tables have three rows, so sample codes 3 to 7 must leave before they serve as an
    // index.
    if (sample > 2)
        return SmartPtr<CMM::cProcessing>();
    // The table slot for 8-bit RGB with alpha is 0x60099, which lacks the 0x400 bit and would read
    // the colours in the opposite order.
    if (space == 6 && sample == 1 && alpha && reversed)
        return SmartPtr<CMM::cProcessing>(Make<kTextureWordBGRA, kTextureWordBGRA>(xform));
    const sRow& row = alpha ? kWithAlpha[sample] : kWithoutAlpha[sample];
    Maker make = nullptr;
    switch (space) {
    case 4: make = row.lab; break;
    case 5: make = row.gray; break;
    case 6: make = row.rgb; break;
    case 8: make = row.cmyk; break;
    default: break;
    }
    // A space without a column leaves make null and gives a null result; otherwise the smart
    // pointer takes the new processor at once.
    return make ? SmartPtr<CMM::cProcessing>(make(xform)) : SmartPtr<CMM::cProcessing>();
}

} // namespace Nurvo::GPU
