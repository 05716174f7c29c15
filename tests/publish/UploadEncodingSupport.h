#pragma once

// A publish dialog with the two widgets the upload encoding reports to, and the images and
// metadata the encoding tests feed it.
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/FormatTestSupport.h"
#include "publish/dialog/PublishDialog.h"
#include "publish/dialog/SaveThread.h"
#include "publish/dialog/UploadImage.h"

#include <QLabel>
#include <QProgressBar>

#include <cmath>
#include <random>
#include <vector>

namespace Nurvo::Test {

class EncodingDialog : public Publish::PublishDialog
{
public:
    EncodingDialog()
        : PublishDialog(nullptr)
        , progressBar(findChild<QProgressBar*>(QStringLiteral("progressBar")))
        , pixmapLabel(findChild<QLabel*>(QStringLiteral("pixmapLabel")))
    {
    }

    using PublishDialog::StartSaving;
    using PublishDialog::WaitSaving;
    using PublishDialog::baseName;
    using PublishDialog::byteLimit;
    using PublishDialog::imageData;
    using PublishDialog::imageFormat;
    using PublishDialog::saveThread;
    using PublishDialog::sizeLimit;

    // The form's widgets the encoding shows itself in.
    QProgressBar* progressBar;
    QLabel* pixmapLabel;
};

// Smooth colour ramps with a soft ripple (JPEG keeps them well above 40 dB) or, with `noise`,
// random samples (large files that take the encoder a while); 8-bit values in any sample type. With alpha, the Alpha channel
// holds `alpha` everywhere except `holes` transparent pixels along the first row.
inline PixelPlane testPlane(int width, int height, bool withAlpha, unsigned char alpha = 255, int holes = 0,
                            bool noise = false, DataStorage::ChannelType type = DataStorage::TypeU8)
{
    using namespace DataStorage;
    const ChannelSet set = withAlpha ? ChannelSet{Red, Green, Blue, Alpha} : ChannelSet{Red, Green, Blue};
    const int n = withAlpha ? 4 : 3;
    std::vector<unsigned char> bytes(std::size_t(width) * height * n);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &bytes[(std::size_t(y) * width + x) * n];
            if (noise) {
                p[0] = (unsigned char)(random() & 255);
                p[1] = (unsigned char)(random() & 255);
                p[2] = (unsigned char)(random() & 255);
            } else {
                p[0] = (unsigned char)(40 + 170 * x / width);
                p[1] = (unsigned char)(30 + 180 * y / height);
                p[2] = (unsigned char)(128 + 60 * std::sin(x / 97.0) * std::cos(y / 131.0));
            }
            if (withAlpha)
                p[3] = (y == 0 && x < holes) ? 0 : alpha;
        }
    }
    return planeOf(set, width, height, bytes, type);
}

inline Document::shared_ptr<Document::MetaData> metaWithValue(const char* section, const char* name,
                                                              const QString& value)
{
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    if (Document::MetaDataSection* s = meta.ExclusiveData()->rwGetSection(section).ExclusiveData())
        s->SetValue(name, value);
    return meta;
}

} // namespace Nurvo::Test
