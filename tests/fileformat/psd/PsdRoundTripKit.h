#pragma once

// What the round trips of generated layers share: a layered save of a test document with the
// format's option word, and ImageMagick's read of each saved layer against the layer's own
// rendered pixels.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/psd/PsdTestDocuments.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace Nurvo::Test::Psd {

// The 8-bit sample of `id` at (x, y) of `plane`; 0 outside it.
inline int sample8(const DataStorage::PixelPlane& plane, DataStorage::Channel id, int x, int y)
{
    const DataStorage::DataChannel* channel = plane.channelReadOnly(id);
    if (!channel || x < 0 || y < 0 || x >= plane.width() || y >= plane.height())
        return 0;
    unsigned char v = 0;
    DataStorage::getData(*channel, {x, y, x + 1, y + 1}, &v, 1);
    return v;
}

// The document, RGB 8-bit, saved with its layers under `options`; empty when the save failed.
inline QByteArray saveLayered(const TestDocument& doc, int options)
{
    using namespace Document;
    using namespace Document::FileFormat;
    FileFormatPSD format;
    format.options = options;
    const snapshots_t snapshots = doc.snapshots();
    const Detail::SizeT<int> size = doc.document->GetSize();
    DataStorage::PixelPlane merged =
        makePlane(doc.set, DataStorage::TypeU8, size.width, size.height, [](int, int, DataStorage::Channel) { return 65535; });
    merged.setProfile(doc.document->GetProfile());
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    format.CollectFeatures(snapshots, merged, caps, lost);
    FileFormatBase::SaveOptionsPtr record =
        format.CreateNativeSaveOptions(DataStorage::ColorSpaceRGB, DataStorage::TypeU8, merged.size(), caps, lost);
    record->used = CapLayers;
    format.FinalizeSaveOptions(record, snapshots, merged);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    record->device = &buffer;
    EXPECT_TRUE(format.Save(record, nullptr)) << format.lastError.toStdString();
    return bytes;
}

// ImageMagick reads the file with one layer per entry of `layers` (bottom first), each with its
// place, size and pixels as the layer drew them.
inline void expectImageMagickLayers(const QByteArray& bytes, const std::vector<const Document::Layer*>& layers)
{
    using namespace DataStorage;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("layers.psd"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QList<QByteArray> lines =
        toolOutput(QStringLiteral("identify"), {"-format", "%w %h %X %Y\n", path}).trimmed().split('\n');
    ASSERT_EQ(lines.size(), int(layers.size()) + 1);
    for (std::size_t n = 0; n < layers.size(); ++n) {
        const Document::Layer& l = *layers[n];
        SCOPED_TRACE(l.Name().toStdString());
        const Detail::RectT<int> rect = l.OpacityBounds().translated(l.Offset().x, l.Offset().y);
        const QList<QByteArray> f = lines[int(n) + 1].split(' ');
        ASSERT_EQ(f.value(0).toInt(), rect.width());
        ASSERT_EQ(f.value(1).toInt(), rect.height());
        EXPECT_EQ(f.value(2).toInt(), rect.x0);
        EXPECT_EQ(f.value(3).toInt(), rect.y0);
        const QByteArray rgba =
            toolOutput(QStringLiteral("convert"), {QStringLiteral("%1[%2]").arg(path).arg(n + 1), "-depth", "8", "rgba:-"});
        ASSERT_EQ(rgba.size(), rect.width() * rect.height() * 4);
        int opaque = 0;
        for (int i = 0; i < rect.width() * rect.height(); ++i) {
            const int lx = rect.x0 - l.Offset().x + i % rect.width();
            const int ly = rect.y0 - l.Offset().y + i / rect.width();
            const auto* p = reinterpret_cast<const unsigned char*>(rgba.constData()) + 4 * i;
            const int alpha = sample8(l.RasterPlane(), Alpha, lx, ly);
            ASSERT_EQ(p[3], alpha) << "alpha at " << lx << "," << ly;
            // ImageMagick un-mattes partial alpha from white, which the file does not hold.
            if (alpha != 255)
                continue;
            ++opaque;
            ASSERT_EQ(p[0], sample8(l.RasterPlane(), Red, lx, ly)) << lx << "," << ly;
            ASSERT_EQ(p[1], sample8(l.RasterPlane(), Green, lx, ly)) << lx << "," << ly;
            ASSERT_EQ(p[2], sample8(l.RasterPlane(), Blue, lx, ly)) << lx << "," << ly;
        }
        EXPECT_GT(opaque, 0);
    }
}

} // namespace Nurvo::Test::Psd
