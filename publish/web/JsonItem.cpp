#include "JsonItem.h"

namespace Nurvo::Publish {

namespace {

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

void appendHex4(QString& out, ushort unit)
{
    out += QStringLiteral("\\u") + QStringLiteral("%1").arg(unit, 4, 16, QLatin1Char('0'));
}

void writeEscaped(QString& out, const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                appendHex4(out, c.unicode());
            else
                out += c;
        }
    }
}

} // namespace

JsonItem::JsonItem(std::initializer_list<std::pair<QString, JsonItem>> items) : kind(Object)
{
    for (const auto& item : items)
        members.insert(item.first, item.second);
}

JsonItem::JsonItem(const char* text) : JsonItem(QString::fromLatin1(text)) {}

JsonItem::JsonItem(const QString& text) : kind(String), value(text), plainText(true) {}

JsonItem::JsonItem(bool b) : kind(Literal), value(b ? QStringLiteral("true") : QStringLiteral("false")) {}

JsonItem::JsonItem(int number) : kind(Literal), value(QString::number(number)) {}

QString JsonItem::getValue() const { return kind == String || kind == Literal ? value : QString(); }

const JsonItem* JsonItem::getMember(const QString& name) const
{
    if (kind != Object)
        return nullptr;
    const auto it = members.constFind(name);
    return it == members.constEnd() ? nullptr : &*it;
}

QString JsonItem::getMemberValue(const QString& name) const
{
    const JsonItem* member = getMember(name);
    return member ? member->getValue() : QString();
}

const JsonItem* JsonItem::getItem(int index) const
{
    if (kind != Array || index < 0)
        return nullptr;
    const auto it = members.constFind(QString::number(index));
    return it == members.constEnd() ? nullptr : &*it;
}

int JsonItem::getItemsNumber() const { return kind == Array ? members.size() : 0; }

void JsonItem::clear()
{
    kind = None;
    value.clear();
    members.clear();
    plainText = false;
}

QString JsonItem::toString(bool asciiOnly) const
{
    QString out;
    write(out, asciiOnly);
    return out;
}

void JsonItem::write(QString& out, bool asciiOnly) const
{
    switch (kind) {
    case Object: {
        out += QLatin1Char('{');
        bool first = true;
        for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            out += QLatin1Char('"') + it.key() + QLatin1String("\": ");
            it.value().write(out, asciiOnly);
        }
        out += QLatin1Char('}');
        break;
    }
    case Array:
        out += QLatin1Char('[');
        // Keys are decimal indexes, which text order does not sort numerically.
        for (int i = 0; i < members.size(); ++i) {
            if (i)
                out += QLatin1String(", ");
            members.value(QString::number(i)).write(out, asciiOnly);
        }
        out += QLatin1Char(']');
        break;
    case String: {
        out += QLatin1Char('"');
        const int start = out.size();
        if (plainText)
            writeEscaped(out, value);
        else
            out += value;
        if (asciiOnly) {
            const QString body = out.mid(start);
            out.truncate(start);
            for (const QChar c : body) {
                if (c.unicode() > 0x7e)
                    appendHex4(out, c.unicode());
                else
                    out += c;
            }
        }
        out += QLatin1Char('"');
        break;
    }
    case Literal: out += value; break;
    default: break;
    }
}

bool JsonItem::Parse(const QString& text)
{
    int position = 0;
    return Parse(text, position);
}

bool JsonItem::Parse(const QString& text, int& position)
{
    clear();
    return parseAt(text, position, 0);
}

bool JsonItem::parseAt(const QString& text, int& pos, int depth)
{
    const int n = text.size();
    if (pos < 0 || pos >= n || depth > kMaxDepth)
        return false;
    enum
    {
        ExpectMember,
        InName,
        AfterName
    } sub = ExpectMember;
    QString collected;
    // In strings and names a backslash takes the next character with it, so "\\" ends before a quote.
    bool escaped = false;
    for (; pos < n; ++pos) {
        const QChar c = text.at(pos);
        switch (kind) {
        case None:
            if (isSpace(c))
                break;
            if (c == QLatin1Char('{'))
                kind = Object;
            else if (c == QLatin1Char('['))
                kind = Array;
            else if (c == QLatin1Char('"'))
                kind = String;
            else {
                kind = Literal;
                --pos; // read again as the literal's first character
            }
            break;
        case Object:
            if (sub == ExpectMember) {
                if (c == QLatin1Char('}'))
                    return true;
                if (c == QLatin1Char('"')) {
                    sub = InName;
                    collected.clear();
                    escaped = false;
                }
            } else if (sub == InName) {
                if (c == QLatin1Char('"') && !escaped) {
                    sub = AfterName;
                } else {
                    escaped = !escaped && c == QLatin1Char('\\');
                    collected += c;
                }
            } else {
                if (isSpace(c))
                    break;
                if (c != QLatin1Char(':'))
                    return false;
                ++pos;
                while (pos < n && isSpace(text.at(pos)))
                    ++pos;
                JsonItem member;
                if (!member.parseAt(text, pos, depth + 1))
                    return false;
                members.insert(collected, member);
                sub = ExpectMember;
            }
            break;
        case Array:
            if (isSpace(c) || c == QLatin1Char(','))
                break;
            if (c == QLatin1Char(']'))
                return true;
            {
                JsonItem item;
                if (!item.parseAt(text, pos, depth + 1))
                    return false;
                members.insert(QString::number(members.size()), item);
            }
            break;
        case String:
            if (c == QLatin1Char('"') && !escaped) {
                value = collected;
                return true;
            }
            escaped = !escaped && c == QLatin1Char('\\');
            collected += c;
            break;
        case Literal:
            if (isSpace(c) || c == QLatin1Char(']') || c == QLatin1Char('}') || c == QLatin1Char(',')) {
                // An empty literal (a stray delimiter) would leave an array re-reading it forever.
                if (collected.isEmpty())
                    return false;
                value = collected;
                --pos; // the delimiter belongs to the enclosing object or array
                return true;
            }
            collected += c;
            break;
        default: break;
        }
    }
    // The text ended before the item closed.
    pos = n - 1;
    if (kind == Literal)
        value = collected;
    return true;
}

} // namespace Nurvo::Publish
