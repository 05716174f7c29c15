#pragma once

#include <QColor>

namespace Nurvo::DataView {

// Two colours and a pattern cell size, as the viewport's patterned passes use them.
struct SpecialScheme
{
    QColor color1;
    QColor color2;
    int size = 0;

    bool operator==(const SpecialScheme& o) const
    {
        return color1 == o.color1 && color2 == o.color2 && size == o.size;
    }
    bool operator!=(const SpecialScheme& o) const { return !(*this == o); }
};

} // namespace Nurvo::DataView

namespace Nurvo::GPU {

// The viewport's colours and patterns. Each setter tells whether the value changed and, for the
// patterns, marks the pattern texture for regeneration by the next frame.
class ViewportSchemes
{
public:
    // What changed, as the viewport's scheme signal reports it.
    enum eScheme : int { SchemeBackground = 0, SchemeTransparent = 1, SchemeProtect = 2, SchemeMask = 3, SchemeAnts = 4 };
    static constexpr int kPatterns = 3;

    ViewportSchemes();

    bool SetBgrColor(const QColor& c);
    bool SetMaskColor(const QColor& c);
    // `which` is SchemeTransparent, SchemeProtect or SchemeAnts.
    bool SetScheme(eScheme which, const DataView::SpecialScheme& s);

    const QColor& BgrColor() const { return m_background; }
    const QColor& MaskColor() const { return m_mask; }
    const DataView::SpecialScheme& Scheme(eScheme which) const { return m_patterns[PatternIndex(which)]; }

    // True while the pattern texture of `which` still shows the current scheme.
    bool PatternValid(eScheme which) const { return m_valid[PatternIndex(which)]; }
    void SetPatternValid(eScheme which, bool valid) { m_valid[PatternIndex(which)] = valid; }

private:
    static int PatternIndex(eScheme which);

    QColor m_background;
    QColor m_mask;
    DataView::SpecialScheme m_patterns[kPatterns];
    bool m_valid[kPatterns] = {false, false, false};
};

} // namespace Nurvo::GPU
