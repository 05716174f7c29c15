#pragma once

namespace Nurvo::Document::FileFormat {

// Three samples of one colour, red first: palette entries, colour maps and working rows of the
// readers. One definition for every format, so that the template means the same in each.
template <class T>
struct RGBstruct
{
    T r = 0;
    T g = 0;
    T b = 0;
};

} // namespace Nurvo::Document::FileFormat
