/*
 * Keeps one source thumbnail in front and grows a cache of scaled copies behind it. Update empties
 * the list and sets the front image; Get searches by longer side and appends a copy on a miss, so
 * a lookup may write. The tag travels in the image text and is carried over to each scaled copy.
 */
#include "document/model/ThumbnailList.h"

#include "datastorage/qimage/CheatScaled.h"

#include <algorithm>

namespace Nurvo::Document {

namespace {

const char* const kTagKey = "Thumbnail";
constexpr int kStoredSide = 256;

int longerSide(const QImage& image)
{
    return std::max(image.width(), image.height());
}

} // namespace

void ThumbnailList::Update(const QImage& image, const QString& tag)
{
    m_images.clear();
    if (image.isNull() && tag.isEmpty())
        return;
    QImage stored = longerSide(image) > kStoredSide ? DataStorage::CheatScaled_FitToSize(image, kStoredSide) : image;
    // QImage shares its pixels until written; setText detaches, so the caller's image does not
    // gain the tag.
    stored.setText(QLatin1String(kTagKey), tag);
    m_images.push_back(stored);
}

bool ThumbnailList::Get(QImage& out, int size)
{
    if (m_images.empty()) {
        out = QImage();
        return false;
    }
    if (size < 0) {
        out = m_images.front();
        return true;
    }
    for (const QImage& image : m_images)
        if (longerSide(image) == size) {
            out = image;
            return true;
        }
    const QImage& first = m_images.front();
    // A null stored image scales to nothing; answering with it would also add a null copy on
    // every request.
    if (first.isNull())
        return false;
    // `first` refers into the vector, so its last use must come before push_back, which may
    // reallocate.
    QImage scaled = DataStorage::CheatScaled_FitToSize(first, size);
    scaled.setText(QLatin1String(kTagKey), first.text(QLatin1String(kTagKey)));
    m_images.push_back(scaled);
    out = scaled;
    return true;
}

QString ThumbnailList::Tag() const
{
    return m_images.empty() ? QString() : m_images.front().text(QLatin1String(kTagKey));
}

// Get gives each copy the front's tag, so testing the front alone is enough.
void ThumbnailList::TagIfUntagged(const QString& tag)
{
    if (m_images.empty() || !m_images.front().text(QLatin1String(kTagKey)).isEmpty())
        return;
    for (QImage& image : m_images)
        image.setText(QLatin1String(kTagKey), tag);
}

} // namespace Nurvo::Document
