#pragma once

namespace Nurvo {

// A compile-time integer as a type, so that one template serves a family of specialised
// per-pixel routines chosen once from run-time flags.
template <int N>
struct Int2Type
{
    enum { value = N };
};

} // namespace Nurvo
