#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace Nurvo::Publish {

// Where an upload's image comes from: the pyramid level to rescale from and the size to encode at.
struct UploadScale
{
    int level = 0;
    QSize size;
    bool rescale = false;
};

// For a base level of `base` in a pyramid of `levels` levels under `limit` (a side of 0 or less
// turns the limit off): the first level no more than twice the limit on both sides, and the
// base size shrunk into the limit keeping its aspect ratio.
UploadScale ChooseUploadScale(const QSize& base, const QSize& limit, int levels);

// The size limit of the next encoding pass after a file of `bytes` exceeded `byteLimit`: both
// sides shrunk by the square root of the ratio plus 10 %. Empty when a side would reach 0, so the
// caller fails instead of silently dropping the limit.
std::optional<QSize> ShrinkForByteLimit(const QSize& plane, qint64 bytes, qint64 byteLimit);

// The upload's base name from the source file's name: the part before the dot of a name with
// exactly one dot; nothing for other names.
std::optional<QString> UploadBaseName(const QString& originalFileName);

} // namespace Nurvo::Publish
