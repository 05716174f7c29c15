#include "style/themes/XmlPaletteReader.h"

#include <QMetaEnum>
#include <QVector>

#include <stdexcept>

namespace Nurvo {
namespace Style {

namespace {

struct RoleKey
{
    const char* key;
    QPalette::ColorRole role;
};

// The roles a standard palette may name. Qt's own meta-enum also knows aliases ("Foreground",
// "Background") and non-roles ("NoRole", "NColorRoles"), which are not keys here.
constexpr RoleKey kRoleKeys[] = {
    {"WindowText", QPalette::WindowText},
    {"Button", QPalette::Button},
    {"Light", QPalette::Light},
    {"Midlight", QPalette::Midlight},
    {"Dark", QPalette::Dark},
    {"Mid", QPalette::Mid},
    {"Text", QPalette::Text},
    {"BrightText", QPalette::BrightText},
    {"ButtonText", QPalette::ButtonText},
    {"Base", QPalette::Base},
    {"Window", QPalette::Window},
    {"Shadow", QPalette::Shadow},
    {"Highlight", QPalette::Highlight},
    {"HighlightedText", QPalette::HighlightedText},
    {"Link", QPalette::Link},
    {"LinkVisited", QPalette::LinkVisited},
    {"AlternateBase", QPalette::AlternateBase},
    {"ToolTipBase", QPalette::ToolTipBase},
    {"ToolTipText", QPalette::ToolTipText},
};

struct GroupAttribute
{
    const char* attribute;
    QPalette::ColorGroup group;
};

constexpr GroupAttribute kGroups[] = {
    {"active", QPalette::Active},
    {"inactive", QPalette::Inactive},
    {"disabled", QPalette::Disabled},
};

// "r;g;b[;a]": empty parts are skipped, a part that is not a decimal number counts as 0.
QVector<int> components(const QStringRef& value)
{
    QVector<int> parts;
    for (const QStringRef& part : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        parts.append(part.toInt(nullptr, 10));
    return parts;
}

bool inByteRange(int v) { return v >= 0 && v <= 255; }

bool roleOf(const QStringRef& key, QPalette::ColorRole* role)
{
    for (const RoleKey& entry : kRoleKeys) {
        if (key == QLatin1String(entry.key)) {
            *role = entry.role;
            return true;
        }
    }
    return false;
}

// Keys are the enumerators' names, compared whole and case-sensitively (the meta-enum alone
// would also take scoped names such as "Skin::OverlayEdge").
bool colorIdOf(const QStringRef& key, Skin::ColorId* id)
{
    const QMetaEnum ids = QMetaEnum::fromType<Skin::ColorId>();
    bool ok = false;
    const int value = ids.keyToValue(key.toUtf8().constData(), &ok);
    if (!ok || key != QLatin1String(ids.valueToKey(value)))
        return false;
    *id = Skin::ColorId(value);
    return true;
}

} // namespace

XmlPaletteReader::XmlPaletteReader(QIODevice* device) : xml_(device) {}

template <class Palette>
Palette XmlPaletteReader::readDocument(const Palette& defaults)
{
    Palette working = defaults;
    while (!xml_.atEnd()) {
        switch (xml_.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml_.name() == QLatin1String("color"))
                readColor(working);
            break;
        case QXmlStreamReader::DTD:
            if (xml_.dtdName() != QLatin1String("palette"))
                throw std::runtime_error("Type of document is not a palette");
            break;
        case QXmlStreamReader::Invalid:
            // Also a truncated file: what was read before the error does not count either.
            return defaults;
        default:
            break;
        }
    }
    return working;
}

QPalette XmlPaletteReader::readStdPalette(const QPalette& defaults) { return readDocument(defaults); }

ExtendedPalette XmlPaletteReader::readExtPalette(ExtendedPalette defaults) { return readDocument(defaults); }

void XmlPaletteReader::readColor(QPalette& palette)
{
    const QXmlStreamAttributes attributes = xml_.attributes();
    QPalette::ColorRole role;
    if (!roleOf(attributes.value(QLatin1String("name")).trimmed(), &role))
        return;

    // All three groups are read before any is set: an element with a missing attribute or
    // fewer than three components is skipped as a whole, never half applied.
    QColor colors[3];
    for (int g = 0; g < 3; ++g) {
        const QVector<int> parts = components(attributes.value(QLatin1String(kGroups[g].attribute)));
        if (parts.size() < 3)
            return;
        // Alpha is always opaque here; a component out of range gives an invalid colour,
        // as QColor::setRgb would (without its warning).
        if (inByteRange(parts[0]) && inByteRange(parts[1]) && inByteRange(parts[2]))
            colors[g] = QColor(parts[0], parts[1], parts[2]);
    }
    for (int g = 0; g < 3; ++g)
        palette.setBrush(kGroups[g].group, role, QBrush(colors[g]));
}

void XmlPaletteReader::readColor(ExtendedPalette& palette)
{
    const QXmlStreamAttributes attributes = xml_.attributes();
    Skin::ColorId id;
    if (!colorIdOf(attributes.value(QLatin1String("name")).trimmed(), &id) || id == Skin::None)
        return;

    const QVector<int> parts = components(attributes.value(QLatin1String("active")));
    if (parts.size() != 3 && parts.size() != 4)
        return;
    const int alpha = parts.size() == 4 ? parts[3] : 255;
    const bool valid = inByteRange(parts[0]) && inByteRange(parts[1]) && inByteRange(parts[2]) && inByteRange(alpha);
    // An invalid colour's ARGB value is opaque black.
    palette.setColor(id, valid ? qRgba(parts[0], parts[1], parts[2], alpha) : qRgba(0, 0, 0, 255));
}

} // namespace Style
} // namespace Nurvo
