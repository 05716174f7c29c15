/*
 * Examines an image ahead of its upload: it picks the file format from the full-size alpha
 * channel, finds the source file's name in the metadata and makes a small preview. The functions
 * share no state, and an empty pyramid or missing metadata gives a default instead of an error.
 */
#include "UploadImage.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/qimage/QImageConversion.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FormatSamples_p.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace Nurvo::Publish {

using namespace DataStorage;

QString UploadImageFormat(const DataPyramid& pyramid)
{
    if (pyramid.levelCount() == 0)
        return QStringLiteral("jpeg");
    const DataChannel* alpha = pyramid.channelReadOnly(Alpha);
    if (!alpha || Document::FileFormat::IsFullyOpaque(alpha, true))
        return QStringLiteral("jpeg");
    // A uniform alpha of a sample type without a known full value says nothing about
    // transparency.
    alignas(8) unsigned char value[256];
    const ChannelType type = alpha->type();
    if (type != TypeU8 && type != TypeU16 && type != TypeF32 && alpha->isMonotone(value))
        return QStringLiteral("jpeg");
    return QStringLiteral("png");
}

QString OriginalFileName(const Document::shared_ptr<Document::MetaData>& metaData)
{
    if (!metaData)
        return {};
    std::vector<QString> paths;
    metaData->FindByValueName("OriginalFilename", paths, true);
    if (paths.empty())
        return {};
    // Held in a local so that the pointer from constData stays valid during the lookup.
    const QByteArray path = paths.front().toUtf8();
    const Document::shared_ptr<Document::MetaDataSection>& section = metaData->GetSection(path.constData());
    return section ? section->GetValue("OriginalFilename").toString() : QString();
}

QImage UploadPreview(const DataPyramid& pyramid, int side)
{
    if (pyramid.levelCount() == 0 || side <= 0)
        return {};
    // The last level whose larger side, halved once per level, is still above twice the box.
    const SizeT<int>& base = pyramid.level(0).size();
    int m = std::max(base.width, base.height);
    int halvings = 0;
    do {
        m /= 2;
        ++halvings;
    } while (m > 2 * side);
    // With a side of 200, a base side of 4000 goes to 2000, 1000, 500 and 250: four halvings, so
    // level 3. A small image gives level 0, and a short pyramid stops at its last level.
    const int level = std::min(halvings - 1, pyramid.levelCount() - 1);
    QImage image;
    DataStorage2QImage(image, pyramid.level(level), true);
    if (image.isNull())
        return image;
    // This also enlarges a picture that is smaller than the box.
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace Nurvo::Publish
