/*
 * Holds one row per blend mode, tying it to its compose function, the mode that replaces it over
 * CMYK and the rule for inverting colours. The operator factories live in a separate atomic array
 * indexed by row position, so they can be swapped at run time while the rows stay constant.
 * MakeOperator joins the two: it finds the row, picks the factory of the mode or its CMYK partner,
 * and falls back to Normal when there is none.
 */
#include "document/combiner/BlendModeTable.h"

#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/blend/CombinerFactory.h"
#include "datastorage/operators/BlendFactory.h"

#include <atomic>
#include <cstddef>
#include <iterator>

namespace Nurvo::Document {

namespace {

using Mode = LayerCombiner;
using Invert = BlendModeTable::eCmykInvert;

// Pairs the constant entry that Find hands out with the data needed to fill and guard the factory
// array.
struct sRow
{
    BlendModeTable::sEntry entry;
    // The factory the entry starts with; each mode operator, as it is added, fills its own here.
    BlendModeFactory factory;
    // Pass Through and Dissolve take no mode operator.
    bool takesFactory;
};

// clang-format off
const sRow kRows[] = {
    {{Mode::PassThrough, nullptr,             Mode::PassThrough, Invert::Never},       nullptr, false},
    {{Mode::Normal,      &ComposeNormal,      Mode::Normal,      Invert::Never},       &DataStorage::GetDataProcessing_blend, true},
    {{Mode::Dissolve,    &ComposeDissolve,    Mode::Dissolve,    Invert::Never},       nullptr, false},
    {{Mode::Darken,      &ComposeDarken,      Mode::Lighten,     Invert::Never},       &DataStorage::GetDataProcessing_darken, true},
    {{Mode::Multiply,    &ComposeMultiply,    Mode::Screen,      Invert::Never},       &DataStorage::GetDataProcessing_multiply, true},
    {{Mode::ColorBurn,   &ComposeColorBurn,   Mode::ColorDodge,  Invert::Never},       &DataStorage::GetDataProcessing_color_burn, true},
    {{Mode::Lighten,     &ComposeLighten,     Mode::Darken,      Invert::Never},       &DataStorage::GetDataProcessing_lighten, true},
    {{Mode::Screen,      &ComposeScreen,      Mode::Multiply,    Invert::Never},       &DataStorage::GetDataProcessing_screen, true},
    {{Mode::ColorDodge,  &ComposeColorDodge,  Mode::ColorBurn,   Invert::Never},       &DataStorage::GetDataProcessing_color_dodge, true},
    {{Mode::LinearDodge, &ComposeLinearDodge, Mode::LinearDodge, Invert::Always},      &DataStorage::GetDataProcessing_plus, true},
    {{Mode::Overlay,     &ComposeOverlay,     Mode::Overlay,     Invert::Never},       &DataStorage::GetDataProcessing_overlay, true},
    {{Mode::SoftLight,   &ComposeSoftLight,   Mode::SoftLight,   Invert::Never},       &DataStorage::GetDataProcessing_soft_light, true},
    {{Mode::HardLight,   &ComposeHardLight,   Mode::HardLight,   Invert::Never},       &DataStorage::GetDataProcessing_hard_light, true},
    {{Mode::Difference,  &ComposeDifference,  Mode::Difference,  Invert::ComposeOnly}, &DataStorage::GetDataProcessing_difference, true},
    {{Mode::Exclusion,   &ComposeExclusion,   Mode::Exclusion,   Invert::ComposeOnly}, &DataStorage::GetDataProcessing_exclusion, true},
    {{Mode::Subtract,    &ComposeSubtract,    Mode::Subtract,    Invert::ComposeOnly}, &DataStorage::GetDataProcessing_subtract, true},
    {{Mode::Divide,      &ComposeDivide,      Mode::Divide,      Invert::ComposeOnly}, &DataStorage::GetDataProcessing_divide, true},
};
// clang-format on

constexpr std::size_t kRowCount = std::size(kRows);

// The factories as they stand, one per row: read by the compositing threads, written by set-up
// and tests.
std::atomic<BlendModeFactory>* factories()
{
    // Slot i belongs to kRows[i], so both arrays share kRowCount and reordering the rows needs no
    // change here.
    static std::atomic<BlendModeFactory> s_factories[kRowCount];
    // The language runs a local static's initialiser once and makes other threads wait for it, so
    // relaxed stores are enough and no caller sees an unfilled slot.
    static const bool s_initialised = [] {
        for (std::size_t i = 0; i < kRowCount; ++i)
            s_factories[i].store(kRows[i].factory, std::memory_order_relaxed);
        return true;
    }();
    (void)s_initialised;
    return s_factories;
}

const sRow* rowOf(int mode)
{
    for (const sRow& row : kRows)
        if (row.entry.mode == mode)
            return &row;
    return nullptr;
}

} // namespace

// The result points into the constant table, so it must not be freed and stays valid; it is null
// for a mode without a row.
const BlendModeTable::sEntry* BlendModeTable::Find(int mode)
{
    const sRow* row = rowOf(mode);
    return row ? &row->entry : nullptr;
}

// Only a mode without a row falls back to Normal. Pass Through has a row with no compose function,
// so it yields null and a caller has to allow for that.
ComposeFunction BlendModeTable::ComposeOf(int mode)
{
    const sRow* row = rowOf(mode);
    return row ? row->entry.compose : &ComposeNormal;
}

// Null has three causes: no row, a row that takes no operator, or a slot that SetFactory set to
// null.
BlendModeFactory BlendModeTable::Factory(int mode)
{
    const sRow* row = rowOf(mode);
    if (!row || !row->takesFactory)
        return nullptr;
    // The row's distance from the table start is its slot: Normal, the second row, reads slot 1.
    // The acquire pairs with the release in SetFactory's exchange.
    return factories()[std::size_t(row - kRows)].load(std::memory_order_acquire);
}

// Returns the factory that was in place, so a caller can put it back later. Because CMYK goes
// through the partner's slot, replacing Screen's factory also changes Multiply over CMYK.
BlendModeFactory BlendModeTable::SetFactory(LayerCombiner::eMode mode, BlendModeFactory factory)
{
    const sRow* row = rowOf(mode);
    if (!row || !row->takesFactory)
        return nullptr;
    return factories()[std::size_t(row - kRows)].exchange(factory, std::memory_order_acq_rel);
}

SmartPtr<DataStorage::BaseDataProcessing> BlendModeTable::MakeOperator(int mode, bool cmyk, eCaller caller, int r,
                                                                       int x1, int a1, int x2, int a2)
{
    BlendModeFactory factory = nullptr;
    bool invert = false;
    if (const sEntry* entry = Find(mode)) {
        // Multiply over CMYK has Screen as its cmykMode and so takes Screen's factory; otherwise
        // it takes its own.
        factory = Factory(cmyk ? entry->cmykMode : entry->mode);
        // The rule comes from the requested mode's row, not the partner's; the rows that invert
        // are their own partners. Difference over CMYK is inverted for a Compose caller only,
        // Linear Dodge for either.
        invert = cmyk
                 && (entry->cmykInvert == eCmykInvert::Always
                     || (entry->cmykInvert == eCmykInvert::ComposeOnly && caller == eCaller::Compose));
    }
    // Reached by Pass Through, Dissolve, unlisted modes and emptied slots. The flag is cleared
    // too, or a Linear Dodge without a factory would leave Normal running on inverted colours.
    if (!factory) {
        factory = Factory(LayerCombiner::Normal);
        invert = false;
    }
    // Normal's own slot can be emptied through SetFactory, so the built-in blend is the last
    // resort and the call below always has a target.
    if (!factory)
        factory = &DataStorage::GetDataProcessing_blend;
    SmartPtr<DataStorage::BaseDataProcessing> op = factory(r, x1, a1, x2, a2);
    // A factory may give no operator for the types asked; the null is passed on, and callers must
    // test for it.
    if (op)
        op->inverted = invert;
    return op;
}

} // namespace Nurvo::Document
