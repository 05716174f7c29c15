#pragma once

#include "cmm/profile/ICCSignatures.h"
#include "sTagIO.h"

#include <QtGlobal>

#include <initializer_list>

class QByteArray;
class QDataStream;
class QString;

// Helpers shared by every tag reader and writer.
namespace Nurvo::CMM {

// Reads the type signature and the 4 reserved bytes. A zero type logs "Bad icTagBase", a
// type not in `accepted` logs "Bad tag signature %x found"; both set ReadCorruptData. A short
// read fails silently. Returns the type, or 0 on failure.
icTagTypeSignature ReadTagBase(sTagIO& io, std::initializer_list<icTagTypeSignature> accepted);
// Type signature and 4 zero bytes; false on a stream error.
bool WriteTagBase(sTagIO& io, icTagTypeSignature type);

// Sets ReadCorruptData on the stream and logs the critical message.
void FailTag(QDataStream& stream, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);

// 8-bit tag text: the bytes up to the first zero, as UTF-8 when they are valid UTF-8, else
// as Latin-1 (7-bit ASCII reads the same either way).
QString DecodeTagText(const QByteArray& bytes);
QByteArray EncodeTagText(const QString& text);

// Remaining bytes of the tag from the current position of a reading stream.
qint64 BytesLeft(const sTagIO& io);

} // namespace Nurvo::CMM
