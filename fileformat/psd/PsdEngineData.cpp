/*
 * Parses the text-based engine data held in a descriptor's raw data item into nodes, and writes
 * such nodes back as text. GetTree looks for the opening "<<"; from there block and array call
 * each other for nested content, asking GetToken what comes next and letting GetName, GetText or
 * GetValue read the rest. EPSGenerator walks the tree in a similar way, with level_ holding the
 * indentation, and returns the byte counts from which WriteRawData makes the stored length. The
 * blanks and escapes it writes are what the parser needs to find where a value ends.
 */
#include "fileformat/psd/PsdEngineData.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PsdNodes_p.h"

namespace Nurvo::Document::FileFormat {

namespace {

// ASCII classes only: bytes above 0x7F are neither blanks nor letters, whatever the locale.
bool isBlank(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isAlpha(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAlnum(int c)
{
    return isAlpha(c) || (c >= '0' && c <= '9');
}

bool isArray(const QMap<QByteArray, QVariant>& attributes)
{
    const auto type = attributes.find("Type");
    return type != attributes.end() && type.value().toString() == QLatin1String("Array");
}

} // namespace

EPSParser::EPSParser(BaseReadWrite* stream, quint32 length) : bytes_(stream->Read(qint64(length))) {}

void EPSParser::GetTree(const QByteArray& name, PContainerNode parent)
{
    // GetToken skips the line feeds that WriteRawData puts first. Data that opens with anything
    // other than "<<" adds nothing to `parent`.
    if (GetToken() == TokenDictStart)
        parent.AddNode(GetBlock(name));
}

PContainerNode EPSParser::GetBlock(const QByteArray& name)
{
    return block(name);
}

void EPSParser::GetArray(const QByteArray& name, PContainerNode parent)
{
    PsdNodeCollector collector(parent);
    array(name, collector);
    collector.Finish();
}

// Called with the opening "<<" already consumed, and reads through the matching ">>". If the data
// ends first, the entries gathered so far are returned.
PContainerNode EPSParser::block(const QByteArray& name)
{
    // Dictionaries inside arrays come back through here, so this count limits the mutual recursion
    // with array as well.
    if (++depth_ > kMaxDepth)
        throw FileFormatError(FormatText("Damaged file!"));
    PContainerNode container(name);
    PsdNodeCollector collector(container);
    // A value without a name of its own goes under the previous key.
    QByteArray key = name;
    bool closed = false;
    while (!closed && !atEnd()) {
        switch (GetToken()) {
        case TokenName:
            key = GetName();
            break;
        case TokenDictStart:
            collector.Add(block(key));
            break;
        case TokenDictEnd:
            closed = true;
            break;
        case TokenArrayStart:
            array(key, collector);
            break;
        case TokenTextStart:
            collector.Add(PDataNode(key, GetText()));
            break;
        case TokenNumber:
        case TokenWord:
            collector.Add(PDataNode(key, GetValue()));
            break;
        default:
            break;
        }
    }
    collector.Finish();
    --depth_;
    return container;
}

// Dictionaries and plain values are kept apart: dictionaries are named "[0]", "[1]" and so on
// inside one container, the others gather as values of one data node, and both take the array's
// name. They are handed over only at the closing bracket, and an empty array adds nothing.
void EPSParser::array(const QByteArray& name, PsdNodeCollector& parent)
{
    PDataNode values;
    values->name = name;
    PContainerNode dictionaries(name);
    int count = 0;
    while (!atEnd()) {
        switch (GetToken()) {
        case TokenDictStart:
            dictionaries->containers.push_back(block("[" + QByteArray::number(count++) + "]"));
            break;
        case TokenArrayEnd:
            if (!dictionaries.IsEmpty())
                parent.Add(dictionaries);
            if (!values.IsEmpty())
                parent.Add(values);
            return;
        case TokenTextStart:
            values.AddValue(GetText());
            break;
        case TokenNumber:
        case TokenWord:
            values.AddValue(GetValue());
            break;
        default:
            break;
        }
    }
}

// Consumes the characters that mark a token: both of "<<", and for text the parenthesis and the
// byte order mark FE FF. The first character of a number or word is put back because GetValue
// needs it.
int EPSParser::GetToken()
{
    int c = next();
    while (isBlank(c))
        c = next();
    switch (c) {
    case '/':
        return TokenName;
    case '<':
        return next() == '<' ? TokenDictStart : TokenMalformed;
    case '>':
        return next() == '>' ? TokenDictEnd : TokenMalformed;
    case '[':
        return TokenArrayStart;
    case ']':
        return TokenArrayEnd;
    case '(': {
        const int high = next();
        const int low = next();
        return high == 0xFE && low == 0xFF ? TokenTextStart : TokenMalformed;
    }
    case ')':
        return TokenTextEnd;
    default:
        break;
    }
    if (c == '-' || c == '.' || (c >= '0' && c <= '9')) {
        pushBack();
        return TokenNumber;
    }
    if (isAlpha(c)) {
        pushBack();
        return TokenWord;
    }
    return TokenIgnored;
}

// Reads up to and including the next blank. A letter anywhere makes it a word, giving a bool for
// true and false and the raw bytes otherwise; a point makes it a float, so "12" is an int and
// "12.0" a float.
QVariant EPSParser::GetValue()
{
    int c = next();
    while (isBlank(c))
        c = next();
    QByteArray bytes;
    bool word = false;
    bool point = false;
    while (c >= 0 && !isBlank(c)) {
        bytes.append(char(c));
        word = word || isAlpha(c);
        point = point || c == '.';
        c = next();
    }
    if (word) {
        if (bytes == "true")
            return true;
        if (bytes == "false")
            return false;
        return bytes;
    }
    if (point)
        return QVariant::fromValue(bytes.toFloat());
    return int(bytes.toLong());
}

// The character that ends the name is consumed too, so a blank has to follow it; WriteDataNode and
// WriteContainer write one.
QByteArray EPSParser::GetName()
{
    QByteArray name;
    for (int c = next(); isAlnum(c); c = next())
        name.append(char(c));
    return name;
}

// Text is big-endian byte pairs. The end is looked for only at the first byte of a pair and the
// escape only at the second, where WriteWideText puts it: 00 5C 28 is read as U+0028, an opening
// parenthesis.
QString EPSParser::GetText()
{
    QString text;
    for (;;) {
        const int high = next();
        if (high < 0 || high == ')')
            break;
        int low = next();
        if (low == '\\')
            low = next();
        if (low < 0)
            break;
        text.append(QChar(ushort(high << 8 | low)));
    }
    return text;
}

unsigned EPSGenerator::write(const QByteArray& bytes)
{
    return unsigned(stream_->WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()));
}

unsigned EPSGenerator::tabs()
{
    return write(QByteArray(int(level_), '\t'));
}

unsigned EPSGenerator::WriteRootContainer(const PContainerNode& container)
{
    unsigned n = WriteOpenBrace();
    for (const PDataNode& d : container->dataNodes)
        n += WriteDataNode(d);
    for (const PContainerNode& c : container->containers)
        n += WriteContainer(c);
    return n + WriteCloseBrace();
}

unsigned EPSGenerator::WriteOpenBrace()
{
    const unsigned n = tabs() + write("<<\n");
    ++level_;
    return n;
}

unsigned EPSGenerator::WriteCloseBrace()
{
    if (level_)
        --level_;
    return tabs() + write(">>\n");
}

unsigned EPSGenerator::WriteName(const QByteArray& name)
{
    return tabs() + write("/" + name);
}

unsigned EPSGenerator::WriteDataNode(const PDataNode& node)
{
    unsigned n = WriteName(node->name) + write(" ");
    if (isArray(node->attributes)) {
        n += write("[ ");
        // The blank after a value is required, since GetValue would otherwise take the bracket
        // into it.
        for (const QVariant& v : node->values)
            n += WriteValue(v) + write(" ");
        n += write("]");
    } else {
        n += WriteValue(node.GetValue(0));
    }
    return n + write("\n");
}

unsigned EPSGenerator::WriteContainer(const PContainerNode& container)
{
    unsigned n = WriteName(container->name);
    if (isArray(container->attributes)) {
        n += write(" [\n");
        // Element names such as "[0]" are not written; array numbers them anew by position.
        for (const PContainerNode& c : container->containers)
            n += WriteRootContainer(c);
        return n + tabs() + write("]\n");
    }
    n += write("\n") + WriteOpenBrace();
    for (const PDataNode& d : container->dataNodes)
        n += WriteDataNode(d);
    for (const PContainerNode& c : container->containers)
        n += WriteContainer(c);
    return n + WriteCloseBrace();
}

// Keeps at most four decimals and drops trailing zeros, but leaves a point so that GetValue reads
// a float back: 3 gives "3.0", 12.25 gives "12.25" and 0.5 gives ".5". A negative fraction keeps
// its zero, because the whole part of -0.5 is "-0".
QByteArray EPSGenerator::ShortDecimal(double value)
{
    const QByteArray fixed = QByteArray::number(value, 'f', 4);
    const int point = fixed.indexOf('.');
    if (point < 0)
        return fixed + ".0";
    const QByteArray whole = fixed.left(point);
    QByteArray fraction = fixed.mid(point + 1);
    while (fraction.size() > 1 && fraction.endsWith('0'))
        fraction.chop(1);
    if (fraction == "0")
        return whole + ".0";
    if (whole == "0")
        return "." + fraction;
    return whole + "." + fraction;
}

unsigned EPSGenerator::WriteValue(const QVariant& value)
{
    switch (int(value.userType())) {
    case QMetaType::Bool:
        return write(value.toBool() ? "true" : "false");
    case QMetaType::Int:
        return write(QByteArray::number(value.toInt()));
    case QMetaType::UInt:
        return write(QByteArray::number(value.toUInt()));
    case QMetaType::Double:
    case QMetaType::Float:
        return write(ShortDecimal(value.toDouble()));
    case QMetaType::QString:
        return WriteWideText(value.toString());
    default:
        return write(QByteArray::number(value.toInt()));
    }
}

// Opens with the byte order mark GetToken asks for. An escape goes between the two bytes of a
// character, so a closing parenthesis is written 00 5C 29.
unsigned EPSGenerator::WriteWideText(const QString& text)
{
    QByteArray bytes("(\xFE\xFF");
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        bytes.append(char(u >> 8));
        // The reader takes a backslash in the low byte as an escape, whatever the high byte.
        if (u == '(' || u == ')' || (u & 0xFF) == '\\')
            bytes.append('\\');
        bytes.append(char(u & 0xFF));
    }
    bytes.append(')');
    return write(bytes);
}

} // namespace Nurvo::Document::FileFormat
