#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace Nurvo::Document {

// The thumbnail cache of a layer, a mask or a selection: the stored thumbnail first, then copies
// scaled from it to other sizes. Each carries its tag (snapshot, object, id) as the image text
// "Thumbnail". Not synchronised: the owner guards it.
class ThumbnailList
{
public:
    // Drops every thumbnail; then, unless image is null and tag empty, stores image (scaled to
    // fit 256 when larger) tagged with `tag`.
    void Update(const QImage& image, const QString& tag);
    void Clear() { m_images.clear(); }
    // size < 0: the stored thumbnail. Otherwise one whose longer side is `size`, made from the
    // stored one and kept on first request. False (out untouched) when the stored one is null;
    // false with a null out when there is none.
    bool Get(QImage& out, int size);
    // The stored thumbnail's tag; a null string when there is none.
    QString Tag() const;
    // Tags every image with `tag` when the stored one has none.
    void TagIfUntagged(const QString& tag);
    bool isEmpty() const { return m_images.empty(); }
    std::size_t count() const { return m_images.size(); }

private:
    std::vector<QImage> m_images;
};

} // namespace Nurvo::Document
