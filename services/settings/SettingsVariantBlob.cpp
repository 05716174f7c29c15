/*
 * Serialises a QVariant to Base64 and reads it back through a reader with a fixed list of accepted
 * types. encode() leaves the writing to QVariant, while decode() reads the type id itself and
 * picks the matching reader, recursing for lists and maps. Both directions must set the same
 * stream version, because type ids and field layouts depend on it. A failed read at any level
 * fails the whole decode and leaves the caller's value untouched.
 */
#include "SettingsVariantBlob.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace Nurvo {

namespace {

// The format's stream version: Qt 4.0.
constexpr int kStreamVersion = 7;
// Lists and maps nest at most this deep; presets never nest at all.
constexpr int kMaxDepth = 16;

// Type ids as a version-7 stream writes them (Qt 4 numbering).
enum StreamTypeId : quint32 {
    kBool = 1,
    kInt = 2,
    kUInt = 3,
    kLongLong = 4,
    kULongLong = 5,
    kDouble = 6,
    kMap = 8,
    kList = 9,
    kString = 10,
    kStringList = 11,
    kByteArray = 12,
    kColor = 67,
    kFloat = 135,
};

bool ok(const QDataStream& s) { return s.status() == QDataStream::Ok; }

template <class T>
bool readPlain(QDataStream& s, QVariant* out)
{
    T v{};
    s >> v;
    *out = QVariant::fromValue(v);
    // QDataStream reports running out of data through its status, so the value counts only after
    // this test.
    return ok(s);
}

bool readColor(QDataStream& s, QVariant* out)
{
    // Only the colour specs of a version-7 stream; the fields are fixed-size.
    QIODevice* device = s.device();
    // The spec byte is read ahead for checking; the seek back lets QColor's own operator read the
    // colour from its first byte.
    const qint64 start = device->pos();
    qint8 spec = 0;
    s >> spec;
    if (!ok(s) || spec < QColor::Invalid || spec > QColor::Hsl)
        return false;
    device->seek(start);
    QColor color;
    s >> color;
    *out = color;
    return ok(s);
}

bool readValue(QDataStream& s, QVariant* out, int depth)
{
    // In version 7 the value follows the type id directly; the null flag between them came with
    // later stream versions.
    quint32 typeId = 0;
    s >> typeId;
    if (!ok(s))
        return false;
    switch (typeId) {
    case kBool: {
        qint8 v = 0;
        s >> v;
        *out = bool(v != 0);
        return ok(s);
    }
    case kInt:
        return readPlain<qint32>(s, out);
    case kUInt:
        return readPlain<quint32>(s, out);
    case kLongLong:
        return readPlain<qint64>(s, out);
    case kULongLong:
        return readPlain<quint64>(s, out);
    case kDouble:
        return readPlain<double>(s, out);
    case kFloat:
        return readPlain<float>(s, out);
    case kString:
        return readPlain<QString>(s, out); // Qt reads strings in bounded chunks
    case kByteArray:
        return readPlain<QByteArray>(s, out);
    case kColor:
        return readColor(s, out);
    case kStringList: {
        // Not Qt's container reader: it reserves the announced count before reading.
        quint32 n = 0;
        s >> n;
        QStringList list;
        // The announced count is not trusted: a count of 1000000 with two strings present stops
        // after the third read fails, and the result is false.
        for (quint32 i = 0; i < n && ok(s); ++i) {
            QString item;
            s >> item;
            list.append(item);
        }
        *out = list;
        return ok(s);
    }
    case kList: {
        // Bounds the recursion. The outermost value has depth 0, so containers are accepted at
        // depths 0 to 15 and a seventeenth nested one is refused.
        if (depth >= kMaxDepth)
            return false;
        quint32 n = 0;
        s >> n;
        QVariantList list;
        for (quint32 i = 0; i < n && ok(s); ++i) {
            QVariant item;
            if (!readValue(s, &item, depth + 1))
                return false;
            list.append(item);
        }
        *out = list;
        return ok(s);
    }
    case kMap: {
        if (depth >= kMaxDepth)
            return false;
        quint32 n = 0;
        s >> n;
        QVariantMap map;
        for (quint32 i = 0; i < n && ok(s); ++i) {
            QString key;
            s >> key;
            QVariant item;
            if (!ok(s) || !readValue(s, &item, depth + 1))
                return false;
            // A repeated key keeps its last value.
            map.insert(key, item);
        }
        *out = map;
        return ok(s);
    }
    default:
        // Includes id 0, an invalid variant.
        return false;
    }
}

} // namespace

QByteArray SettingsVariantBlob::encode(const QVariant& value)
{
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setVersion(kStreamVersion);
        s << value;
    }
    return bytes.toBase64();
}

bool SettingsVariantBlob::decode(const QByteArray& base64, QVariant* value)
{
    QByteArray bytes = QByteArray::fromBase64(base64);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s.setVersion(kStreamVersion);
    QVariant result;
    // Bytes after the first complete value are not looked at.
    if (!readValue(s, &result, 0))
        return false;
    *value = result;
    return true;
}

} // namespace Nurvo
