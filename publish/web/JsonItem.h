#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace Nurvo::Publish {

// A JSON value that keeps text as text: numbers and words stay the characters of the input and
// strings read from a reply keep their escapes, so they are written back exactly as read.
class JsonItem
{
public:
    enum Kind
    {
        None = 0,
        Object = 1,
        Array = 2,
        String = 3,
        Literal = 4,
    };

    // Nesting deeper than this fails to parse rather than exhausting the stack.
    static constexpr int kMaxDepth = 256;

    JsonItem() = default;
    JsonItem(std::initializer_list<std::pair<QString, JsonItem>> items);
    JsonItem(const char* text);
    JsonItem(const QString& text);
    JsonItem(bool value);
    JsonItem(int value);

    int GetType() const { return kind; }
    QString getValue() const;
    const JsonItem* getMember(const QString& name) const;
    QString getMemberValue(const QString& name) const;
    const JsonItem* getItem(int index) const;
    int getItemsNumber() const;
    // The names of an object's members as written, in the writer's order.
    QStringList memberNames() const { return kind == Object ? members.keys() : QStringList(); }
    void clear();

    // Compact JSON text. With asciiOnly every non-ASCII character of a string is written as a
    // \u escape, for texts that travel in an HTTP header.
    QString toString(bool asciiOnly = false) const;

    bool Parse(const QString& text);
    // Parses from position and leaves it on the last character the item used.
    bool Parse(const QString& text, int& position);

private:
    bool parseAt(const QString& text, int& position, int depth);
    void write(QString& out, bool asciiOnly) const;

    int kind = None;
    QString value;
    QMap<QString, JsonItem> members;
    // A string made from plain text is escaped when written; one read from JSON is written as read.
    bool plainText = false;
};

} // namespace Nurvo::Publish
