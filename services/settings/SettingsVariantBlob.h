#pragma once

#include <QByteArray>
#include <QVariant>

namespace Nurvo {

// The "@Variant(...)" payload of the XML settings format: a QVariant serialised with
// QDataStream version 7 (Qt 4.0), as Base64. Decoding never hands the bytes to QVariant's own
// loader, which would build any registered type (images, regions, user types) from a file:
// it reads only plain values (booleans, integers, floating point, strings, byte arrays,
// string lists, colours, and lists and maps of these), so a hostile file can neither
// construct other objects nor make it allocate more than the file holds.
class SettingsVariantBlob
{
public:
    static QByteArray encode(const QVariant& value);
    // True with the value when the Base64 text (characters outside the alphabet skipped)
    // holds one accepted value; false for anything else.
    static bool decode(const QByteArray& base64, QVariant* value);
};

} // namespace Nurvo
