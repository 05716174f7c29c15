#pragma once
// Compares a parsed JsonItem with the tree QJsonDocument reads from the same text: the item keeps
// escapes and literal text, so strings and names are decoded here by RFC 8259 and literals are
// compared as numbers or words.

#include "publish/web/JsonItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QVector>

namespace Nurvo::Publish::Testing {

// RFC 8259 string decoding; false on a malformed four-digit escape.
inline bool DecodeJsonString(const QString& raw, QString& out)
{
    out.clear();
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i >= raw.size())
            return false;
        switch (raw.at(i).unicode()) {
        case '"': out += QLatin1Char('"'); break;
        case '\\': out += QLatin1Char('\\'); break;
        case '/': out += QLatin1Char('/'); break;
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'u': {
            bool ok = false;
            const ushort unit = raw.mid(i + 1, 4).toUShort(&ok, 16);
            if (!ok || raw.mid(i + 1, 4).size() != 4)
                return false;
            out += QChar(unit);
            i += 4;
            break;
        }
        // Qt 5 reads an unknown escape as the character itself; so does this, to compare with it.
        default: out += raw.at(i); break;
        }
    }
    return true;
}

// True when some object of a well-formed JSON text names a member twice (after decoding). Qt's
// choice among repeated names depends on how many there are, so such texts are not compared.
inline bool HasRepeatedNames(const QString& text)
{
    // One entry per open container: the names seen so far, or none for an array.
    QVector<QSet<QString>> names;
    QVector<bool> isObject;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            names.append(QSet<QString>());
            isObject.append(c == QLatin1Char('{'));
        } else if ((c == QLatin1Char('}') || c == QLatin1Char(']')) && !names.isEmpty()) {
            names.removeLast();
            isObject.removeLast();
        } else if (c == QLatin1Char('"')) {
            int end = i + 1;
            while (end < text.size() && text.at(end) != QLatin1Char('"'))
                end += text.at(end) == QLatin1Char('\\') ? 2 : 1;
            const QString raw = text.mid(i + 1, end - i - 1);
            i = end;
            int next = end + 1;
            while (next < text.size() && text.at(next).isSpace())
                ++next;
            if (isObject.isEmpty() || !isObject.last() || next >= text.size() || text.at(next) != QLatin1Char(':'))
                continue;
            QString name;
            DecodeJsonString(raw, name);
            if (names.last().contains(name))
                return true;
            names.last().insert(name);
        }
    }
    return false;
}

// An empty text when the trees agree, otherwise where they part.
inline QString CompareJsonTrees(const JsonItem& ours, const QJsonValue& theirs, const QString& path = QString())
{
    const auto differ = [&](const QString& what) { return path + QStringLiteral(": ") + what; };
    switch (theirs.type()) {
    case QJsonValue::Object: {
        if (ours.GetType() != JsonItem::Object)
            return differ(QStringLiteral("not an object"));
        const QJsonObject object = theirs.toObject();
        // Names are compared decoded.
        QString problem;
        QMap<QString, const JsonItem*> decoded;
        for (const QString& raw : ours.memberNames()) {
            QString name;
            if (!DecodeJsonString(raw, name))
                return differ(QStringLiteral("bad escape in name ") + raw);
            decoded.insert(name, ours.getMember(raw));
        }
        if (decoded.size() != object.size())
            return differ(QStringLiteral("member count %1, expected %2").arg(decoded.size()).arg(object.size()));
        for (auto it = object.begin(); it != object.end(); ++it) {
            const JsonItem* member = decoded.value(it.key());
            if (!member)
                return differ(QStringLiteral("no member ") + it.key());
            problem = CompareJsonTrees(*member, it.value(), path + QLatin1Char('/') + it.key());
            if (!problem.isEmpty())
                return problem;
        }
        return QString();
    }
    case QJsonValue::Array: {
        if (ours.GetType() != JsonItem::Array)
            return differ(QStringLiteral("not an array"));
        const QJsonArray array = theirs.toArray();
        if (ours.getItemsNumber() != array.size())
            return differ(QStringLiteral("%1 items, expected %2").arg(ours.getItemsNumber()).arg(array.size()));
        for (int i = 0; i < array.size(); ++i) {
            const JsonItem* item = ours.getItem(i);
            if (!item)
                return differ(QStringLiteral("no item %1").arg(i));
            const QString problem = CompareJsonTrees(*item, array.at(i), path + QStringLiteral("/%1").arg(i));
            if (!problem.isEmpty())
                return problem;
        }
        return QString();
    }
    case QJsonValue::String: {
        QString text;
        if (ours.GetType() != JsonItem::String || !DecodeJsonString(ours.getValue(), text))
            return differ(QStringLiteral("not a string"));
        return text == theirs.toString() ? QString() : differ(QStringLiteral("string ") + ours.getValue());
    }
    case QJsonValue::Double: {
        bool ok = false;
        const double number = ours.getValue().toDouble(&ok);
        if (ours.GetType() != JsonItem::Literal || !ok || number != theirs.toDouble())
            return differ(QStringLiteral("number ") + ours.getValue());
        return QString();
    }
    case QJsonValue::Bool:
        return ours.GetType() == JsonItem::Literal &&
                       ours.getValue() == (theirs.toBool() ? QLatin1String("true") : QLatin1String("false"))
                   ? QString()
                   : differ(QStringLiteral("word ") + ours.getValue());
    case QJsonValue::Null:
        return ours.GetType() == JsonItem::Literal && ours.getValue() == QLatin1String("null")
                   ? QString()
                   : differ(QStringLiteral("null ") + ours.getValue());
    default: return differ(QStringLiteral("unexpected value"));
    }
}

} // namespace Nurvo::Publish::Testing
