/*
 * Helpers shared by the tag codecs: they read and write the 8-byte type header, convert 8-bit text
 * to and from QString, and measure what is left of a tag. Failures travel through the QDataStream
 * status, so a caller can test the stream after any step.
 */
#include "TagBase.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QTextCodec>

#include <cstdarg>
#include <cstdio>

namespace Nurvo::CMM {

icTagTypeSignature ReadTagBase(sTagIO& io, std::initializer_list<icTagTypeSignature> accepted)
{
    QDataStream& s = *io.stream;
    icTagTypeSignature type = 0;
    uint32_t reserved = 0;
    s >> type >> reserved;
    if (s.status() != QDataStream::Ok)
        return 0;
    if (type == 0) {
        FailTag(s, "Bad icTagBase\n");
        return 0;
    }
    for (icTagTypeSignature t : accepted)
        if (t == type)
            return type;
    FailTag(s, "Bad tag signature %x found\n", unsigned(type));
    return 0;
}

bool WriteTagBase(sTagIO& io, icTagTypeSignature type)
{
    *io.stream << type << uint32_t(0);
    return io.stream->status() == QDataStream::Ok;
}

void FailTag(QDataStream& stream, const char* format, ...)
{
    char message[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // QDataStream::setStatus ignores a new status while an earlier error is set, so the reset is
    // needed for ReadCorruptData to replace, say, ReadPastEnd.
    stream.resetStatus();
    stream.setStatus(QDataStream::ReadCorruptData);
    qCritical("%s", message);
}

QString DecodeTagText(const QByteArray& bytes)
{
    const int end = bytes.indexOf('\0');
    const QByteArray text = end < 0 ? bytes : bytes.left(end);
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    const QString decoded = utf8->toUnicode(text.constData(), text.size(), &state);
    // A sequence cut off at the end counts in remainingChars, not invalidChars. A lone final byte
    // E9 therefore falls through to Latin-1 and reads as é.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return decoded;
    return QString::fromLatin1(text);
}

QByteArray EncodeTagText(const QString& text)
{
    return text.toUtf8();
}

qint64 BytesLeft(const sTagIO& io)
{
    const QIODevice* dev = io.stream->device();
    return dev ? qint64(io.size) - dev->pos() : 0;
}

} // namespace Nurvo::CMM
