#pragma once

#include "datastorage/Channel.h"

namespace Nurvo::DataStorage {

// The colour of a gradient stop: a colour space, up to four components 0..1 in that space's
// channel order, and an alpha. It stands in for the library's colour value type, which brings
// profiles and colour-managed conversion; until then the components are taken to be in the
// colour space of the plane a gradient is drawn into.
struct GradientColor
{
    ColorSpace space = ColorSpaceRGB;
    float components[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float alpha = 1.0f;

    static GradientColor rgb(float r, float g, float b, float a = 1.0f)
    {
        GradientColor c;
        c.components[0] = r;
        c.components[1] = g;
        c.components[2] = b;
        c.alpha = a;
        return c;
    }

    bool operator==(const GradientColor& o) const
    {
        return space == o.space && components[0] == o.components[0] && components[1] == o.components[1] &&
               components[2] == o.components[2] && components[3] == o.components[3] && alpha == o.alpha;
    }
    bool operator!=(const GradientColor& o) const { return !(*this == o); }
};

} // namespace Nurvo::DataStorage
