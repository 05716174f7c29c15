#pragma once

// The tags the directory writer is able to write, one table per kind of directory, under the
// node names the reader gives them. A tag without a row is never written. Filled before main
// and only read afterwards, so any thread may read them without a lock.

#include <QByteArray>
#include <QtGlobal>

#include <iterator>

namespace Nurvo::Document::FileFormat {

// Type mask bits: 1 << n is TIFF field type n (2 BYTE, 4 ASCII, 8 SHORT, 16 LONG, 32 RATIONAL,
// 128 UNDEFINED, 1024 SRATIONAL, 8192 IFD, ...); 16384 marks a date written as 20 ASCII bytes.
// 10 (SHORT or BYTE) is written as SHORT, 24 (LONG or SHORT) as LONG.
struct TAG
{
    quint16 tag;
    qint32 typeMask;
    quint32 count; // 0 where the number of values comes from the node
    QByteArray name;
};

constexpr qint32 kDateTimeMask = 16384;

extern const TAG IFDtags[65];
extern const TAG EXIFtags[69];
extern const TAG InteroperabilityIFDtags[5];
extern const TAG GPStags[32];

// The table for a container: "EXIF", "GPS" and "Interoperability" have their own, every
// other name writes image-directory tags. Sets `rows` to the table's length.
const TAG* TagTableFor(const QByteArray& containerName, int* rows);

} // namespace Nurvo::Document::FileFormat
