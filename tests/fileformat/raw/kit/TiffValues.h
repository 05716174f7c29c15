#pragma once

// The values a kit file's directories point to, placed one after another on even offsets, and
// the text entries whose values may stand in the entry itself.
#include "fileformat/tags/TiffBuilder.h"

#include <QByteArray>
#include <QtGlobal>

namespace RawKit {

class TiffValues
{
public:
    TiffValues(Nurvo::Test::TiffBuilder& builder, int start) : end(start), b_(builder) {}

    // The offset `bytes` are written at.
    quint32 place(const QByteArray& bytes)
    {
        const quint32 at = quint32(end);
        b_.PutBytes(end, bytes);
        end += (bytes.size() + 1) & ~1;
        return at;
    }

    // An ASCII entry with its terminator, in the value field when it fits in four bytes.
    Nurvo::Test::TiffEntry text(unsigned tag, const QByteArray& s)
    {
        const QByteArray z = s + QByteArray(1, '\0');
        quint32 field = 0;
        if (z.size() <= 4)
            for (int i = 0; i < z.size(); ++i)
                field |= quint32(uchar(z[i])) << (8 * i);
        else
            field = place(z);
        return {tag, 2, quint32(z.size()), field};
    }

    // The first byte after the values placed so far.
    int end;

private:
    Nurvo::Test::TiffBuilder& b_;
};

} // namespace RawKit
