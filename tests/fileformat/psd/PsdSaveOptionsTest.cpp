// The save honours the stored choices of "FileOptions/PSD/Used...", read when the record is made
// (a missing key counts as on).
#include "services/AppInstance.h"

#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "tests/fileformat/psd/PsdSavedFile.h"
#include "tests/fileformat/psd/PsdTestDocuments.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace Nurvo::Document::FileFormat {
namespace {

using namespace DataStorage;
using namespace Nurvo::Test::Psd;

TEST(PsdSaveOptionsTest, StoredChoicesShapeTheFile)
{
    AppInstance app;
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, bool>> stored;
        int channels;
        int records;
        bool exif;
    };
    const Case cases[] = {
        {"nothing stored", {}, 4, 2, true},
        {"no alpha", {{"UsedAlpha", false}}, 3, 2, true},
        {"no layers: alpha still exports the tree", {{"UsedLayers", false}}, 4, 2, true},
        {"neither", {{"UsedLayers", false}, {"UsedAlpha", false}}, 3, 0, true},
        {"no metadata", {{"UsedExif", false}}, 4, 2, false},
    };
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, true);
    const auto pixels = [](int x, int, Channel id) -> unsigned short {
        return id == Alpha ? (x == 0 ? 0 : 65535) : static_cast<unsigned short>(x * 9000);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        app->settings.clear();
        for (const auto& [key, value] : k.stored)
            app->settings.setValue(QStringLiteral("FileOptions/PSD/") + key, value);
        TestDocument doc(ColorSpaceRGB, TypeU8, 6, 4);
        doc.raster("one", makePlane(set, TypeU8, 6, 4, pixels));
        doc.raster("two", makePlane(set, TypeU8, 3, 2, pixels), {1, 1});
        shared_ptr<MetaData> meta(new MetaData);
        meta->rwGetSection("/EXIF")->SetValue("ExposureTime", 0.5);
        doc.document->SetMetaData(meta);
        PixelPlane merged = makePlane(set, TypeU8, 6, 4, pixels);

        const FileFormatPSD format;
        const snapshots_t snapshots = doc.snapshots();
        BaseCapsFlags caps;
        LostFeaturesFlags lost;
        format.CollectFeatures(snapshots, merged, caps, lost);
        FileFormatBase::SaveOptionsPtr record =
            format.CreateNativeSaveOptions(ColorSpaceRGB, TypeU8, merged.size(), caps, lost);
        format.FinalizeSaveOptions(record, snapshots, merged);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        record->device = &buffer;
        ASSERT_TRUE(format.Save(record, nullptr)) << format.lastError.toStdString();
        const SavedFile f = parseSaved(bytes);
        EXPECT_EQ(f.channels, k.channels);
        EXPECT_EQ(int(f.layerInfo.records.size()), k.records);
        EXPECT_EQ(!f.resource(1058).isEmpty(), k.exif);
        EXPECT_EQ(!f.resource(1053).isEmpty(), k.channels == 4);
    }
}

} // namespace
} // namespace Nurvo::Document::FileFormat
