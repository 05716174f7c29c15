/*
 * Names the fourteen separable layer modes as class templates that are declared but not defined,
 * so code that dispatches on channel types can refer to a mode without pulling in its arithmetic.
 * An alias per mode then reduces the five type parameters to four by using the bottom colour's
 * type for the bottom alpha too. The macro at the end takes one such alias and a result type and
 * explicitly instantiates newFourTypeOperator for that pair.
 */
#pragma once

#include "datastorage/operators/BlendFactory_p.h"

// The layer modes keyed for the four-type dispatch, by result and three operand types (the
// bottom alpha has the bottom colour's type). Each mode's members are instantiated per result
// type in <Mode>Factory_u8.cpp, _u16.cpp and _f32.cpp; the dispatch sees only these declarations.
namespace Nurvo::DataStorage {

// Incomplete here: creating or sizing one needs the mode's definition first. The parameter order
// is result, bottom colour, bottom alpha, top colour, top alpha, and it must match the definition,
// because all five have the same kind and a swap would still compile.
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_darken;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_multiply;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_lighten;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_screen;
// With both layers opaque, Cb = 0.75 and Cs = 0.5 give 1 - min(1, 0.25 / 0.5) = 0.5.
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_color_burn;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_color_dodge;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_plus;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_overlay;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_soft_light;
// The top colour picks the form: with both layers opaque, Cb = 0.5 and Cs = 0.75 fail 1 >= 1.5, so
// the screen form gives 1 - 2 * (0.25 * 0.5) = 0.75.
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_hard_light;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_difference;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_exclusion;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_subtract;
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_divide;

namespace Operators {

// Passing X1 twice satisfies the static_assert in DataProcessing_combiner_fn that X1 equals A1.
// DarkenOf with TypeU8 in all four places is DataProcessing_darken with TypeU8 in all five, the
// one combination that fuses channels.
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using DarkenOf = DataProcessing_darken<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using MultiplyOf = DataProcessing_multiply<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using LightenOf = DataProcessing_lighten<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using ScreenOf = DataProcessing_screen<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using ColorBurnOf = DataProcessing_color_burn<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using ColorDodgeOf = DataProcessing_color_dodge<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using PlusOf = DataProcessing_plus<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using OverlayOf = DataProcessing_overlay<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using SoftLightOf = DataProcessing_soft_light<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using HardLightOf = DataProcessing_hard_light<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using DifferenceOf = DataProcessing_difference<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using ExclusionOf = DataProcessing_exclusion<R, X1, X1, X2, A2>;
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using SubtractOf = DataProcessing_subtract<R, X1, X1, X2, A2>;
// X1 must stay the bottom and X2 the top, since the mode is not symmetric: opaque Cb = 0.25 over
// Cs = 0.5 gives 0.5, while the reverse gives 1.
template <ChannelType R, ChannelType X1, ChannelType X2, ChannelType A2>
using DivideOf = DataProcessing_divide<R, X1, X1, X2, A2>;

} // namespace Operators

} // namespace Nurvo::DataStorage

// The members of one mode (its alias above) for result type R, in that mode's factory file.
#define NURVO_COMBINER_FACTORY_MEMBERS(ModeOf, R)                                                                      \
    namespace Nurvo::DataStorage::Operators {                                                                          \
    template BaseDataProcessing* newFourTypeOperator<ModeOf, R>(ChannelType, ChannelType, ChannelType);                \
    }
