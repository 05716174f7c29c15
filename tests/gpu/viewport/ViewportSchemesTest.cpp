// The viewport's colours and patterns: defaults, change detection and pattern invalidation.
#include "gpu/viewport/ViewportSchemes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Nurvo::GPU;
using Nurvo::DataView::SpecialScheme;

// Checks a plain value holder for the viewport's background and mask colours and its three pattern
// schemes, along with a valid flag for each pattern's texture. The setters return whether the
// value really changed, so a caller can skip work when it did not. Changing a scheme also clears
// that pattern's flag, while SetPatternValid raises it again. The flags start out false, so a test
// has to raise them before it can see one cleared.
TEST(ViewportSchemesTest, Defaults)
{
    const ViewportSchemes s;
    EXPECT_EQ(s.BgrColor(), QColor(136, 136, 136));
    EXPECT_EQ(s.MaskColor(), QColor(255, 0, 0, 128));
    EXPECT_EQ(s.Scheme(ViewportSchemes::SchemeTransparent), (SpecialScheme{QColor(214, 214, 214), QColor(255, 255, 255), 8}));
    EXPECT_EQ(s.Scheme(ViewportSchemes::SchemeProtect), (SpecialScheme{QColor(240, 240, 200), QColor(15, 15, 15), 4}));
    EXPECT_EQ(s.Scheme(ViewportSchemes::SchemeAnts), (SpecialScheme{QColor(255, 255, 255), QColor(0, 0, 0), 4}));
    for (auto which : {ViewportSchemes::SchemeTransparent, ViewportSchemes::SchemeProtect, ViewportSchemes::SchemeAnts})
        EXPECT_FALSE(s.PatternValid(which));
}

// Each pattern scheme: an equal value changes nothing and keeps the texture; a change in either
// colour or the size is stored and invalidates only that pattern's texture.
TEST(ViewportSchemesTest, SchemeChangesInvalidateTheirPatternOnly)
{
    const std::vector<ViewportSchemes::eScheme> all = {ViewportSchemes::SchemeTransparent, ViewportSchemes::SchemeProtect,
                                                       ViewportSchemes::SchemeAnts};
    struct Case { std::string name; int field; bool changed; };
    // Field -1 matches none of the branches below, so the scheme is set to its own value.
    const std::vector<Case> cases = {
        {"same value", -1, false}, {"first colour", 0, true}, {"second colour", 1, true}, {"size", 2, true}};
    for (const auto which : all)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " of scheme " + std::to_string(int(which)));
            ViewportSchemes s;
            // With every flag raised first, a flag found down afterwards was cleared by SetScheme.
            for (const auto w : all)
                s.SetPatternValid(w, true);
            SpecialScheme next = s.Scheme(which);
            if (c.field == 0)
                next.color1 = QColor(1, 2, 3);
            else if (c.field == 1)
                next.color2 = QColor(4, 5, 6, 7);
            else if (c.field == 2)
                next.size += 1;
            EXPECT_EQ(s.SetScheme(which, next), c.changed);
            EXPECT_EQ(s.Scheme(which), next);
            // Only the changed pattern may lose its flag: after a new size for SchemeAnts, the
            // other two must still be valid.
            for (const auto w : all)
                EXPECT_EQ(s.PatternValid(w), w != which || !c.changed) << "pattern " << int(w);
        }
}

TEST(ViewportSchemesTest, ColoursReportChangesOnly)
{
    ViewportSchemes s;
    EXPECT_FALSE(s.SetBgrColor(QColor(136, 136, 136)));
    EXPECT_TRUE(s.SetBgrColor(QColor(136, 136, 137)));
    EXPECT_EQ(s.BgrColor(), QColor(136, 136, 137));
    EXPECT_FALSE(s.SetMaskColor(QColor(255, 0, 0, 128)));
    EXPECT_TRUE(s.SetMaskColor(QColor(255, 0, 0, 127)));  // the alpha counts
    EXPECT_EQ(s.MaskColor(), QColor(255, 0, 0, 127));
    EXPECT_FALSE(s.SetMaskColor(QColor(255, 0, 0, 127)));
}
