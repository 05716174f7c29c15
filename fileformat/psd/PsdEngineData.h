#pragma once

#include "fileformat/meta/ContainerNode.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace Nurvo::Document::FileFormat {

class BaseReadWrite;
class PsdNodeCollector;

// Reads the text engine data of a type layer (a PostScript-like notation of dictionaries,
// arrays, names, numbers and UTF-16 strings) into a node tree. It lives for one raw-data item
// and reads only that item's bytes: the data ends at `length`, however the bytes are formed.
class EPSParser
{
public:
    enum Token {
        TokenName = 0,
        TokenDictStart = 1,
        TokenDictEnd = 2,
        TokenArrayStart = 3,
        TokenArrayEnd = 4,
        TokenTextStart = 5,
        TokenTextEnd = 6,
        TokenNumber = 7,
        TokenWord = 8,
        TokenIgnored = 9,
        TokenMalformed = 10,
    };
    // Dictionaries nested deeper fail with "Damaged file!": the notation has no limit of its own.
    static constexpr unsigned kMaxDepth = 64;

    // Takes the `length` bytes at the stream's position (fewer when the stream ends first).
    EPSParser(BaseReadWrite* stream, quint32 length);

    // A dictionary at the start becomes a container `name` added to `parent`; anything else adds
    // nothing.
    void GetTree(const QByteArray& name, PContainerNode parent);
    // The rest of a dictionary whose opener was consumed.
    PContainerNode GetBlock(const QByteArray& name);
    // The rest of an array whose bracket was consumed, added to `parent` under `name`.
    void GetArray(const QByteArray& name, PContainerNode parent);
    int GetToken();
    QVariant GetValue();
    QByteArray GetName();
    QString GetText();

    quint32 Consumed() const { return consumed_; }

private:
    PContainerNode block(const QByteArray& name);
    void array(const QByteArray& name, PsdNodeCollector& parent);
    bool atEnd() const { return consumed_ >= quint32(bytes_.size()); }
    int next() { return atEnd() ? -1 : quint8(bytes_[int(consumed_++)]); }
    void pushBack() { --consumed_; }

    QByteArray bytes_;
    quint32 consumed_ = 0;
    unsigned depth_ = 0;
};

// Writes a node tree in the engine-data notation. Every operation returns the bytes it wrote.
// A data node or container is an array only with the attribute "Type" = "Array".
class EPSGenerator
{
public:
    explicit EPSGenerator(BaseReadWrite* stream) : stream_(stream) {}

    unsigned WriteRootContainer(const PContainerNode& container);
    unsigned WriteContainer(const PContainerNode& container);
    unsigned WriteDataNode(const PDataNode& node);
    unsigned WriteValue(const QVariant& value);
    unsigned WriteWideText(const QString& text);
    unsigned WriteOpenBrace();
    unsigned WriteCloseBrace();
    unsigned WriteName(const QByteArray& name);

    // The notation's numbers: four decimals at most, trailing zeros dropped, "0." as ".".
    static QByteArray ShortDecimal(double value);

private:
    unsigned write(const QByteArray& bytes);
    unsigned tabs();

    BaseReadWrite* stream_;
    unsigned level_ = 0;
};

} // namespace Nurvo::Document::FileFormat
