#pragma once

#include "style/themes/Skin.h"

#include <QColor>

#include <map>

namespace Nurvo {
namespace Style {

// A theme's named colours: an ordered map from colour id to an ARGB value. An id without an
// entry is a colour the theme does not define. Built empty and filled by XmlPaletteReader;
// copies are independent.
class ExtendedPalette
{
public:
    // The stored colour of `id`, else `fallback`.
    QColor getColor(Skin::ColorId id, const QColor& fallback) const;

    bool contains(Skin::ColorId id) const { return colors_.count(id) != 0; }
    // Replaces an earlier entry of the same id.
    void setColor(Skin::ColorId id, QRgb argb) { colors_[id] = argb; }
    bool isEmpty() const { return colors_.empty(); }
    int size() const { return int(colors_.size()); }

private:
    std::map<Skin::ColorId, QRgb> colors_;
};

} // namespace Style
} // namespace Nurvo
