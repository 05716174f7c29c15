#pragma once

#include "base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/PixelFormat.h"

#include "cmm/profile/cProfile.h"
#include "cmm/colour/sCIELab.h"

#include <QColor>
#include <QMetaType>

namespace Nurvo::DataStorage {

// One colour as the user interface and the document pass it around: a colour space, the
// profile the components are meant in (empty: the registry's default profile of the space)
// and up to four components plus alpha, normalised to 0..1. The space none stands for a single
// non-colour value (alpha, mask, selection or extra) named by `channel`.
//
// Layout of `values`, components in standard channel order with the alpha right after them:
// Gray (g, a), RGB (r, g, b, a), CMYK (c, m, y, k, a), Lab (L / 100, (a + 128) / 255.99609375,
// (b + 128) / 255.99609375, alpha), Indexed (index), none (value, 1.0). Unused slots carry no
// meaning but are copied.
//
// A plain value with no base and no virtuals; copies share the profile object.
class ColorExchange
{
public:
    // Opaque black RGB.
    ColorExchange();
    ColorExchange(const ColorExchange& other) = default;
    explicit ColorExchange(const CMM::sCIELab& lab);
    ColorExchange(const QColor& color);
    // The colour of one packed pixel of `format` meant in `profile`. A null pixel gives black
    // (or, for a format without colour channels, the value 0). The space is the one the
    // format's colour channels belong to, even incompletely; a format without colour channels
    // gives a single value of its lowest channel among Alpha, Mask, Selection and Extra, which
    // never keeps a profile.
    ColorExchange(const PixelFormat& format, const SmartPtr<CMM::cProfile>& profile, const void* pixel);
    ~ColorExchange() = default;

    ColorExchange& operator=(const ColorExchange& other);
    ColorExchange& operator=(const QColor& color);
    void swap(ColorExchange& other);

    // The layout of `values` as a pixel: the space's standard channels with Alpha (Indexed has
    // none), or the one channel of a single value; all 32-bit float.
    PixelFormat PF() const;

    // The colour for drawing under a display profile (empty: the default RGB profile). Invalid
    // when the colour cannot be converted for the display (the reason is logged).
    QColor GetQColor(const SmartPtr<CMM::cProfile>& displayProfile) const;

    // Writes the colour as one pixel of `format` meant in `profile`. Components go through a
    // colour transform when the spaces or profiles differ, else they are copied by channel;
    // integer samples round to nearest (ties to even) and saturate. Channels of `format` the
    // colour lacks get the full value (non-colour channels) or 0 (colour channels).
    // False, with a critical log line, when a needed conversion cannot be made: the pixel then
    // holds the plain by-channel copy (or, for a single value, is left untouched) and is not
    // the colour asked for.
    bool ConvertTo(const PixelFormat& format, const SmartPtr<CMM::cProfile>& profile, void* pixel) const;
    // Rewrites target's components with this colour in target's space, channel and profile.
    // False as above.
    bool ConvertTo(ColorExchange& target) const;

    // Exact comparison of the components (and alpha unless ignored); an empty profile equals
    // the registry's default of the space. Indexed values are never equal.
    bool IsEqual(const ColorExchange& other, bool ignoreAlpha) const;

    ColorSpace space;
    Channel channel;
    SmartPtr<CMM::cProfile> profile;
    float values[5];

private:
    bool convertSingleValue(const PixelFormat& format, const SmartPtr<CMM::cProfile>& target, void* pixel) const;
};

} // namespace Nurvo::DataStorage

Q_DECLARE_METATYPE(Nurvo::DataStorage::ColorExchange)
