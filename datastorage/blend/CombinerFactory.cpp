/*
 * Gives each layer mode a plain function that returns its four-operand operator. Every function
 * passes its operand types on unchanged to one shared selector template, and the mode is fixed at
 * compile time by the template argument. Type checks and the choice of operator are therefore
 * common to all modes, and a new mode needs only its own formula class and a forwarding function
 * here.
 */
#include "datastorage/blend/CombinerFactory.h"

#include "datastorage/blend/CombinerFactory_p.h"

namespace Nurvo::DataStorage {

using Operators::tGetLayerModeOperator;

// The five types are plain ints, so a swapped pair compiles without complaint; keep the order
// result, bottom colour, bottom alpha, top colour, top alpha. For example, (-1, -2, -2, -3, -3)
// asks for an 8-bit result from a 16-bit bottom and a float top.
SmartPtr<BaseDataProcessing> GetDataProcessing_darken(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::DarkenOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_multiply(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::MultiplyOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_lighten(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::LightenOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_screen(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::ScreenOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_color_burn(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::ColorBurnOf>(r, x1, a1, x2, a2);
}

// The members with 8-bit results for this mode are instantiated in ColorDodgeFactory_u8.cpp, apart
// from this selection.
SmartPtr<BaseDataProcessing> GetDataProcessing_color_dodge(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::ColorDodgeOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_plus(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::PlusOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_overlay(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::OverlayOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_soft_light(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::SoftLightOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_hard_light(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::HardLightOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_difference(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::DifferenceOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_exclusion(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::ExclusionOf>(r, x1, a1, x2, a2);
}

// Subtraction depends on which colour is the bottom one, so x1 and x2 cannot trade places as they
// could for a symmetric mode such as Difference.
SmartPtr<BaseDataProcessing> GetDataProcessing_subtract(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::SubtractOf>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_divide(int r, int x1, int a1, int x2, int a2)
{
    return tGetLayerModeOperator<Operators::DivideOf>(r, x1, a1, x2, a2);
}

} // namespace Nurvo::DataStorage
