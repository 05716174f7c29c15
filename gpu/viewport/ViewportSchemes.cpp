/*
 * Holds the viewport's background and mask colours and three two-colour patterns, and reports
 * whether a new value differs from the stored one. PatternIndex gives a pattern's slot, so its
 * scheme and its validity flag share one index.
 */
#include "gpu/viewport/ViewportSchemes.h"

#include <QtGlobal>

namespace Nurvo::GPU {

ViewportSchemes::ViewportSchemes()
    : m_background(136, 136, 136)
    , m_mask(255, 0, 0, 128)
{
    m_patterns[PatternIndex(SchemeTransparent)] = {QColor(214, 214, 214), QColor(255, 255, 255), 8};
    m_patterns[PatternIndex(SchemeProtect)] = {QColor(240, 240, 200), QColor(15, 15, 15), 4};
    m_patterns[PatternIndex(SchemeAnts)] = {QColor(Qt::white), QColor(Qt::black), 4};
}

int ViewportSchemes::PatternIndex(eScheme which)
{
    switch (which) {
    case SchemeTransparent: return 0;
    case SchemeProtect: return 1;
    case SchemeAnts: return 2;
    default: break;
    }
    // qFatal ends the program, so background and mask, which have no pattern slot, do not get as
    // far as an array access.
    qFatal("Not a pattern scheme: %d\n", int(which));
    return 0;
}

bool ViewportSchemes::SetBgrColor(const QColor& c)
{
    if (c == m_background)
        return false;
    m_background = c;
    return true;
}

bool ViewportSchemes::SetMaskColor(const QColor& c)
{
    if (c == m_mask)
        return false;
    m_mask = c;
    return true;
}

bool ViewportSchemes::SetScheme(eScheme which, const DataView::SpecialScheme& s)
{
    const int i = PatternIndex(which);
    if (s == m_patterns[i])
        return false;
    m_patterns[i] = s;
    // An equal scheme has already returned above, so a texture is given up only for a real change.
    m_valid[i] = false;
    return true;
}

} // namespace Nurvo::GPU
