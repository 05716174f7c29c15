#pragma once

// Streams and the independent frame walker shared by the layered document tests.

#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"
#include "tests/fileformat/TestDevices.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QVariant>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace Nurvo::Test {

// Little-endian field bytes, as the records spell them.
template <class T>
QByteArray le(T value)
{
    QByteArray b(int(sizeof(T)), '\0');
    qToLittleEndian<T>(value, b.data());
    return b;
}
inline QByteArray f32(float v) { return le<float>(v); }
inline QByteArray u16(quint16 v) { return le<quint16>(v); }
inline QByteArray u32(quint32 v) { return le<quint32>(v); }

// A metadata value of one of the eleven kinds the value records carry back unchanged; the
// channel kind is made by `channel`.
inline QVariant randomMetaValue(std::mt19937& rng, const std::function<QVariant()>& channel)
{
    switch (rng() % 11) {
    case 0: return bool(rng() % 2);
    case 1: return int(quint32(rng()) - quint32(rng())); // any int, without signed overflow
    case 2: return uint(rng());
    case 3: return qlonglong(rng()) << 20;
    case 4: return qulonglong(rng()) << 30;
    case 5: return double(rng()) / 7.0;
    case 6: return QByteArray::number(qulonglong(rng()), 36);
    case 7: return QString::number(rng()) + QChar(0x263A);
    case 8: return QColor(int(rng() % 256), int(rng() % 256), int(rng() % 256));
    case 9: return channel();
    default: return QVariantList{int(rng() % 9), int(rng() % 9)};
    }
}

// The writer over a growing byte array.
struct NurvoOutput
{
    NurvoOutput()
        : buffer(&content)
    {
        buffer.open(QIODevice::ReadWrite);
        writer = std::make_unique<Document::FileFormat::NurvoFileStruct>(&buffer);
    }

    // The bytes written so far; the writer's codec is finished first when asked.
    QByteArray bytes() const { return content; }

    QByteArray content;
    QBuffer buffer;
    std::unique_ptr<Document::FileFormat::NurvoFileStruct> writer;
};

// A plain stream over a copy of some bytes, and a window on all of them.
struct NurvoInput
{
    explicit NurvoInput(const QByteArray& data)
        : content(data)
        , buffer(&content)
    {
        buffer.open(QIODevice::ReadOnly);
        stream = std::make_unique<Document::FileFormat::BaseReadWrite>(&buffer, 0x4949);
    }

    Document::FileFormat::BlockFileStruct window() { return {stream.get(), 0, quint64(content.size())}; }

    QByteArray content;
    QBuffer buffer;
    std::unique_ptr<Document::FileFormat::BaseReadWrite> stream;
};

// Reads the frame with nothing but struct and its own bitwise CRC-32: the input is a mode
// byte ('F' a whole file, 'B' one container block) and the bytes. Every block whose tag has
// bit 23 set is a container and is walked too; every table must have the right CRC, lie inside
// its block and leave a header of 0 or more bytes (exactly 10 for a file). Prints the number of
// tables walked; in mode 'R' (a whole file) the number of tile records instead, which the tile
// runs of the file's own table (tags 30 and 13) must fill exactly.
inline const char* kFrameWalker = R"PY(
import struct, sys
data = sys.stdin.buffer.read()
mode, data = data[:1], data[1:]

def crc32(buf):
    crc = 0xFFFFFFFF
    for b in buf:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ (0xEDB88320 if crc & 1 else 0)
    return crc ^ 0xFFFFFFFF

tables = 0
records = 0
def run(start, size, with_codec):
    global records
    pos, end = start, start + size
    if with_codec:
        if size < 1 or data[pos] > 3:
            raise SystemExit('tile run without a codec at %d' % start)
        pos += 1
    while pos < end:
        if pos + 2 > end:
            raise SystemExit('tile record length cut at %d' % pos)
        (n,) = struct.unpack_from('<H', data, pos)
        pos += 2 + n
        records += 1
    if pos != end:
        raise SystemExit('tile record overruns its run at %d' % start)

def walk(start, size, header=None, top=False):
    global tables
    if size < 8:
        raise SystemExit('block of %d bytes at %d' % (size, start))
    end = start + size
    (length,) = struct.unpack_from('<I', data, end - 4)
    if length < 4 or length + 4 > size:
        raise SystemExit('table length %d in block of %d at %d' % (length, size, start))
    table = end - 4 - length
    pos, entries = table, []
    while pos < end - 8:
        (word,) = struct.unpack_from('<I', data, pos)
        if word & 0x80000000:
            (n,) = struct.unpack_from('<Q', data, pos + 4); pos += 12
        else:
            (n,) = struct.unpack_from('<I', data, pos + 4); pos += 8
        entries.append((word & 0xFFFFFF, n))
    if pos != end - 8:
        raise SystemExit('entries overrun the crc at %d' % start)
    (crc,) = struct.unpack_from('<I', data, end - 8)
    if crc != crc32(data[table:end - 8]):
        raise SystemExit('crc mismatch at %d' % start)
    total = sum(n for _, n in entries)
    head = table - start - total
    if head < 0 or (header is not None and head != header):
        raise SystemExit('children of %d bytes in block of %d at %d' % (total, size, start))
    tables += 1
    child = start + head
    for tag, n in entries:
        if tag & 0x800000 and n:
            walk(child, n)
        elif top and tag in (30, 13):
            run(child, n, tag == 30)
        child += n

if mode in (b'F', b'R'):
    if data[:8] != b'Nurvo\r\n\0':
        raise SystemExit('signature')
    walk(0, len(data), 10, mode == b'R')
else:
    walk(0, len(data))
print(records if mode == b'R' else tables)
)PY";

// The number of tables the walker found consistent (it fails the test otherwise).
inline int walkFrame(const QByteArray& data, bool wholeFile)
{
    const QByteArray out = runPython(kFrameWalker, (wholeFile ? QByteArray("F") : QByteArray("B")) + data);
    return out.trimmed().toInt();
}

// The number of tile records in a whole file, counted by the walker.
inline int walkTileRecords(const QByteArray& file)
{
    return runPython(kFrameWalker, QByteArray("R") + file).trimmed().toInt();
}

} // namespace Nurvo::Test
