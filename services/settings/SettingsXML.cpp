/*
 * Stores a settings map as an XML file and converts single values to and from attribute text.
 * QSettings calls the read and write functions through the format that format() registers, passing
 * the whole store as one flat map with "/"-separated keys. The writer turns shared key prefixes
 * into nested groups, and the reader rebuilds them from its stack of open elements.
 * VariantToString and StringToVariant have to agree, since one parses what the other wrote. A
 * document is read back and its keys compared before it reaches the device. The last read error is
 * kept per thread.
 */
#include "SettingsXML.h"

#include "AdobeTypes.h"
#include "SettingsVariantBlob.h"

#include <QBuffer>
#include <QIODevice>
#include <QKeySequence>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace Nurvo {

// Indexed by ElementKind, so both must keep the same order; kOther lies past the end and has no
// name here.
const char* const strXmlElementType[4] = {"group", "item", "array", "aitem"};

// The read callback can return only a bool, so its message is left here, one per thread, and is
// empty after a successful read.
QThreadStorage<QString> _XML_LastTextError_;

namespace {

enum ElementKind { kGroup = 0, kItem = 1, kArray = 2, kArrayItem = 3, kOther = 4 };

const QLatin1String kDocumentElement("Nurvo");
const QLatin1String kInvalid("@Invalid()");
const QLatin1String kRectTag("@Rect(");
const QLatin1String kSizeTag("@Size(");
const QLatin1String kPointTag("@Point(");
const QLatin1String kEnumTag("@Enum(");
const QLatin1String kUntFTag("@UntF(");
const QLatin1String kVariantTag("@Variant(");

ElementKind kindOf(const QStringRef& name)
{
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(strXmlElementType[i]))
            return ElementKind(i);
    }
    return kOther;
}

// A text that starts with "@" would read back as a tag.
QString escapeAt(const QString& text)
{
    return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
}

// Whether every character may appear in an XML document; the stream writer would drop or
// mangle the others, so such strings travel as a serialised value instead.
bool isXmlText(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            // Steps over the low half of a valid pair, so a low surrogate met by the test below is
            // an unpaired one.
            ++i;
            continue;
        }
        const ushort u = c.unicode();
        if (c.isLowSurrogate() || (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}

// The shortest decimal that reads back as the same double, always with a "." so that it
// reads back as a double and not as an integer.
QString doubleText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The 'f' format avoids exponents, which typeOfString would take for a string. 0.1 gives
    // "0.1", and 5 gives "5", completed to "5.0" below.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (std::signbit(value) && !text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('-')); // -0.0
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return text;
}

QString variantText(const QVariant& value)
{
    return kVariantTag + QString::fromLatin1(SettingsVariantBlob::encode(value)) + QLatin1Char(')');
}

quint32 strToKey(const QString& text)
{
    // Inverse of keyToStr. Short text is filled with zero bytes at the low end: "Ab" becomes
    // 0x41620000. Characters after the fourth are dropped.
    const QByteArray bytes = text.left(4).toLatin1();
    quint32 key = 0;
    for (int i = 0; i < 4; ++i)
        key = (key << 8) | (i < bytes.size() ? quint8(bytes.at(i)) : 0u);
    return key;
}

// The blank-separated parts between the tag's "(" and the first ")".
QStringList tagParts(const QString& text, int tagLength)
{
    // StringToVariant has already checked that the text ends with ")", so one is found.
    const int close = text.indexOf(QLatin1Char(')'), tagLength);
    // Keeping empty parts preserves a zero key, which is written as empty text. It also makes a
    // doubled blank in "@Size(1  2)" count as a third part, and the size test then rejects the
    // text.
    return text.mid(tagLength, close - tagLength).split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

// The value of a tagged text, or false when it is malformed (it then reads as a string).
bool readTagged(const QString& text, QVariant* value)
{
    if (text.startsWith(kRectTag)) {
        const QStringList p = tagParts(text, kRectTag.size());
        if (p.size() != 4)
            return false;
        *value = QRect(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt());
        return true;
    }
    if (text.startsWith(kSizeTag)) {
        const QStringList p = tagParts(text, kSizeTag.size());
        if (p.size() != 2)
            return false;
        *value = QSize(p[0].toInt(), p[1].toInt());
        return true;
    }
    if (text.startsWith(kPointTag)) {
        const QStringList p = tagParts(text, kPointTag.size());
        if (p.size() != 2)
            return false;
        *value = QPoint(p[0].toInt(), p[1].toInt());
        return true;
    }
    if (text.startsWith(kEnumTag)) {
        const QStringList p = tagParts(text, kEnumTag.size());
        if (p.size() != 2)
            return false;
        *value = QVariant::fromValue(AdobeEnumerated(strToKey(p[0]), strToKey(p[1])));
        return true;
    }
    if (text.startsWith(kUntFTag)) {
        const QStringList p = tagParts(text, kUntFTag.size());
        if (p.size() != 2)
            return false;
        *value = QVariant::fromValue(AdobeUntF(strToKey(p[0]), p[1].toDouble()));
        return true;
    }
    if (text.startsWith(kVariantTag))
        return SettingsVariantBlob::decode(text.mid(kVariantTag.size()).toLatin1(), value);
    return false;
}

void setLastError(const QString& text) { _XML_LastTextError_.setLocalData(text); }

QString lastError() { return _XML_LastTextError_.hasLocalData() ? _XML_LastTextError_.localData() : QString(); }

bool writeDocument(QIODevice& device, const QSettings::SettingsMap& map)
{
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kDocumentElement);
    // Keys arrive sorted, so the keys of a group are written inside one "group" element and
    // nested groups inside their parents. Items are closed at once: a key that is also the
    // prefix of deeper keys (a/x and a/x/y) then gets a group beside its item.
    QStringList open;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QStringList parts = it.key().split(QLatin1Char('/'), Qt::KeepEmptyParts);
        // The last key part becomes the item's attribute name and the parts before it become
        // groups: "a/b/c" is an item with attribute c inside group b inside group a.
        const QString last = parts.takeLast();
        int j = 0;
        // Finds how many open groups the key shares. With a and b open, "a/c/x" gives j = 1: b is
        // closed, a stays open and c is opened.
        while (j < open.size() && j < parts.size() && open.at(j) == parts.at(j))
            ++j;
        while (open.size() > j) {
            xml.writeEndElement();
            open.removeLast();
        }
        for (int i = j; i < parts.size(); ++i) {
            xml.writeStartElement(QLatin1String(strXmlElementType[kGroup]));
            xml.writeAttribute(QLatin1String("name"), parts.at(i));
            open.append(parts.at(i));
        }
        xml.writeEmptyElement(QLatin1String(strXmlElementType[kItem]));
        xml.writeAttribute(last, SettingsXML::VariantToString(it.value()));
    }
    // The groups of the last key are still open here and must close before the document element.
    for (int i = 0; i < open.size(); ++i)
        xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

} // namespace

// Recognises "true", "false" and an optional "-" with digits, alone or followed by "." and more
// digits. "-12" is an integer and "1.50" a double; "+1", "1.", ".5" and "1e3" are strings. Digits
// are compared by code, so those of other scripts don't count.
QMetaType::Type typeOfString(const QString& text)
{
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return QMetaType::Bool;
    int i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    int digitsBefore = 0;
    while (i < text.size() && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') {
        ++i;
        ++digitsBefore;
    }
    if (digitsBefore == 0)
        return QMetaType::QString;
    if (i == text.size())
        return QMetaType::Int;
    if (text.at(i) != QLatin1Char('.'))
        return QMetaType::QString;
    ++i;
    int digitsAfter = 0;
    while (i < text.size() && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') {
        ++i;
        ++digitsAfter;
    }
    return digitsAfter > 0 && i == text.size() ? QMetaType::Double : QMetaType::QString;
}

QString keyToStr(unsigned key)
{
    QString text;
    // Takes the most significant byte first and stops at a zero byte: 0x41620000 gives "Ab", and
    // key 0 gives an empty text.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((key >> shift) & 0xFF);
        if (c == 0)
            break;
        text += QLatin1Char(c);
    }
    return text;
}

QSettings::Format SettingsXML::format()
{
    // registerFormat() hands out a new format at each call and has only a few to give, so the
    // first result is kept for the whole process.
    static const QSettings::Format registered = [] {
        registerAdobeTypes();
        return QSettings::registerFormat(QStringLiteral("xml"), &SettingsXML::ReadXmlFile, &SettingsXML::WriteXmlFile,
                                         Qt::CaseSensitive);
    }();
    return registered;
}

// Base classes are initialised before members, so store() runs on a base that has already been
// given the new QSettings.
SettingsXML::SettingsXML(const QString& fileName)
    : TSettings<QSettings>(new QSettings(fileName, format())), own_(store())
{
}

SettingsXML::~SettingsXML() = default;

// Each item or array item becomes one map entry as it is met, so after an error `map` still holds
// the entries read before it.
bool SettingsXML::ReadXmlFile(QIODevice& device, QSettings::SettingsMap& map)
{
    struct Open
    {
        ElementKind kind;
        QString name;
    };
    QVector<Open> stack;
    // Array items still due from the last "size" attribute. A new array is refused while any are
    // due, and an array item when none are.
    int announcedItems = 0;
    // Joins the names of open groups and arrays; the other elements on the stack add nothing to
    // the key.
    auto path = [&stack] {
        QString p;
        for (const Open& e : stack) {
            if (e.kind != kGroup && e.kind != kArray)
                continue;
            if (!p.isEmpty())
                p += QLatin1Char('/');
            p += e.name;
        }
        return p;
    };

    QXmlStreamReader xml(&device);
    while (!xml.atEnd() && !xml.hasError()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!stack.isEmpty())
                stack.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const ElementKind kind = kindOf(xml.name());
        if (kind == kOther) {
            // Unknown elements, the document element among them, still take a stack slot, because
            // their end tag removes one.
            stack.append({kOther, QString()});
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.isEmpty()) {
            xml.raiseError(QStringLiteral("Expectied Attributes"));
            break;
        }
        switch (kind) {
        case kGroup: {
            const QString name = attributes.value(QLatin1String("name")).toString();
            if (name.isEmpty()) {
                // The break leaves only the switch; the raised error ends the loop at its next
                // test.
                xml.raiseError(QStringLiteral("Expectied Group Name"));
                break;
            }
            stack.append({kGroup, name});
            break;
        }
        case kItem: {
            const QString prefix = path();
            // The first attribute carries the setting: its name ends the key and its value is the
            // text. Within groups a and b, c="3" gives "a/b/c" the integer 3.
            const QXmlStreamAttribute& first = attributes.first();
            const QString key = prefix.isEmpty() ? first.name().toString()
                                                 : prefix + QLatin1Char('/') + first.name().toString();
            map.insert(key, StringToVariant(first.value().toString()));
            stack.append({kItem, QString()});
            break;
        }
        // Arrays are accepted on reading, but writeDocument writes such keys as plain groups.
        case kArray: {
            const QString name = attributes.value(QLatin1String("name")).toString();
            if (name.isEmpty()) {
                xml.raiseError(QStringLiteral("Expectied Array Name"));
                break;
            }
            // A missing or malformed size converts to 0 and is refused with the negative ones.
            const int size = attributes.value(QLatin1String("size")).toInt();
            if (size <= 0 || announcedItems > 0) {
                xml.raiseError(QStringLiteral("Invalid Array Size"));
                break;
            }
            announcedItems = size;
            stack.append({kArray, name});
            break;
        }
        case kArrayItem: {
            if (announcedItems <= 0 || attributes.size() != 2) {
                xml.raiseError(QStringLiteral("Invalid Array item"));
                break;
            }
            // The value is taken by position, so "idx" has to come first. In array p, idx="2"
            // followed by x="5" gives "p/2/x" the integer 5.
            const QXmlStreamAttribute& second = attributes.at(1);
            const QString key = path() + QLatin1Char('/') + attributes.value(QLatin1String("idx")).toString()
                + QLatin1Char('/') + second.name().toString();
            map.insert(key, StringToVariant(second.value().toString()));
            --announcedItems;
            stack.append({kArrayItem, QString()});
            break;
        }
        case kOther:
            break;
        }
    }
    // A document that breaks off early ends here too, since the reader reports a premature end as
    // an error.
    if (xml.hasError()) {
        setLastError(QStringLiteral("Error[%1]: %2 (L: %3, C: %4)")
                         .arg(int(xml.error()))
                         .arg(xml.errorString())
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber()));
        return false;
    }
    setLastError(QString());
    return true;
}

// Builds and checks the document in memory, so the device is not touched unless the check
// succeeds.
bool SettingsXML::WriteXmlFile(QIODevice& device, const QSettings::SettingsMap& map)
{
    // An empty map is written too, as an empty document: refusing it would keep the old
    // file, and keys removed from the store would come back on the next read.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!writeDocument(buffer, map))
            return false;
    }
    // Key parts become attribute names unchecked; a file the reader would reject loses every
    // preset in it, so such a map is refused and the old file stays.
    {
        // The check goes through ReadXmlFile, which replaces the last error; saving it keeps the
        // message of the last real read.
        const QString previousError = lastError();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QSettings::SettingsMap check;
        // Compares keys, not values. A part such as "a b" is no valid attribute name and fails the
        // parse; "a//x" gives a group without a name, which the reader refuses.
        const bool readable = ReadXmlFile(buffer, check) && check.keys() == map.keys();
        setLastError(previousError);
        if (!readable)
            return false;
    }
    // A short write counts as a failure.
    return device.write(bytes) == bytes.size();
}

// The text keeps the value but not always the type: an unsigned 7 reads back as an int, and a key
// sequence as a string.
QString SettingsXML::VariantToString(const QVariant& value)
{
    if (!value.isValid())
        return kInvalid;
    registerAdobeTypes();
    const int type = value.userType();
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QKeySequence:
        return escapeAt(value.toString());
    case QMetaType::QString: {
        const QString text = value.toString();
        // "@home" is written as "@@home", and StringToVariant takes the extra "@" off again.
        return isXmlText(text) ? escapeAt(text) : variantText(value);
    }
    case QMetaType::Double: {
        // Full precision: presets hold computed levels that must come back unchanged.
        const double d = value.toDouble();
        // "inf" or "nan" would read back as a string, so these travel serialised.
        return std::isfinite(d) ? doubleText(d) : variantText(value);
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        // Holds position and size, not corners, in the order readTagged passes them to QRect.
        return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    default:
        break;
    }
    if (type == qMetaTypeId<AdobeEnumerated>()) {
        const AdobeEnumerated e = value.value<AdobeEnumerated>();
        return kEnumTag + keyToStr(e.first) + QLatin1Char(' ') + keyToStr(e.second) + QLatin1Char(')');
    }
    if (type == qMetaTypeId<AdobeUntF>()) {
        const AdobeUntF u = value.value<AdobeUntF>();
        return kUntFTag + keyToStr(u.first) + QLatin1Char(' ') + doubleText(u.second) + QLatin1Char(')');
    }
    // Other user-registered types become an empty text; the blob decoder accepts none of them.
    if (type >= QMetaType::User)
        return QString();
    // Colours, byte arrays, lists and maps are among the types that end here.
    return variantText(value);
}

// The order of the tests matters: tags come before the "@@" escape, and both before the guess by
// typeOfString, which sees untagged text.
QVariant SettingsXML::StringToVariant(const QString& text)
{
    if (text == kInvalid)
        return QVariant();
    if (text.startsWith(QLatin1Char('@')) && text.endsWith(QLatin1Char(')'))) {
        registerAdobeTypes();
        QVariant tagged;
        if (readTagged(text, &tagged))
            return tagged;
        // A known tag with a malformed body stays a string: "@Size(5)" has one part instead of two
        // and comes back as that text.
        if (text.startsWith(kRectTag) || text.startsWith(kSizeTag) || text.startsWith(kPointTag)
            || text.startsWith(kEnumTag) || text.startsWith(kUntFTag) || text.startsWith(kVariantTag))
            return text;
    }
    // "@@Size(1 2)" matches no tag above, since its second character is "@"; it loses one "@" and
    // comes back as the string "@Size(1 2)".
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    switch (typeOfString(text)) {
    case QMetaType::Bool:
        return text == QLatin1String("true");
    case QMetaType::Int: {
        // Integers beyond 32 bits come back as 64-bit values rather than as a failed 0.
        bool ok = false;
        const int i = text.toInt(&ok);
        if (ok)
            return i;
        // "3000000000" fails the 32-bit conversion and is returned from here; the unsigned step
        // catches values above the signed 64-bit range, and longer digit strings stay text.
        const qlonglong ll = text.toLongLong(&ok);
        if (ok)
            return ll;
        const qulonglong ull = text.toULongLong(&ok);
        if (ok)
            return ull;
        return text;
    }
    case QMetaType::Double:
        return text.toDouble();
    default:
        return text;
    }
}

} // namespace Nurvo
