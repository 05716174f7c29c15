/*
 * Encodes pictures through the dialog, writes the bytes to a temporary folder and lets Pillow and
 * ImageMagick decode them in separate processes. Their pixels are brought to one layout, 8-bit
 * RGBA without padding, and compared with a reference that the test rescales itself from a chosen
 * pyramid level. A second test asks ImageMagick for the embedded colour profile. The tests need
 * python3 with Pillow, ImageMagick's tools and the AdobeRGB1998 profile at the fixed paths used
 * here.
 */
#include "publish/UploadEncodingSupport.h"

#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/resample/ImageRescale.h"
#include "services/app/NurvoApplication.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Nurvo;
using namespace Nurvo::Test;

namespace {

// The file as 8-bit RGBA and its size, decoded by Pillow.
std::vector<unsigned char> decodeWithPillow(const QString& file, QSize& size)
{
    // The decoder's output lies beside the input, so it disappears with the temporary folder.
    const QString raw = file + QStringLiteral(".pil");
    const QString script = QStringLiteral(
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1])\n"
        "im.load()\n"
        "open(sys.argv[2], 'wb').write(('%d %d\\n' % im.size).encode() + im.convert('RGBA').tobytes())\n");
    // With -c, sys.argv[0] is "-c" itself, so file and raw arrive as argv[1] and argv[2]. If the
    // tool fails, size stays as the caller set it.
    if (!runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file, raw}))
        return {};
    const QByteArray bytes = readAll(raw);
    // The header holds only digits and a space, so the first newline ends it, even though pixel
    // bytes may also have the value 10.
    const int eol = bytes.indexOf('\n');
    const QList<QByteArray> sides = bytes.left(eol).split(' ');
    size = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
    return std::vector<unsigned char>(bytes.begin() + eol + 1, bytes.end());
}

QString identify(const QString& file, const char* format)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/identify"), {QStringLiteral("-format"), QLatin1String(format), file});
    // The limit is two minutes, in place of Qt's default of 30 seconds.
    EXPECT_TRUE(process.waitForFinished(120000)) << "identify does not end";
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
}

// The file as 8-bit RGBA and its size, decoded by ImageMagick.
std::vector<unsigned char> decodeWithImageMagick(const QString& file, QSize& size)
{
    // Raw RGBA output has no header, so the size needs a call of its own.
    const QStringList sides = identify(file, "%w %h").split(' ');
    size = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
    const QString raw = file + QStringLiteral(".rgba");
    // The "rgba:" prefix selects the raw format, and the depth of 8 makes each sample one byte, as
    // in the Pillow path.
    if (!runTool(QStringLiteral("/usr/bin/convert"), {file, QStringLiteral("-depth"), QStringLiteral("8"),
                                                      QStringLiteral("rgba:") + raw}))
        return {};
    const QByteArray bytes = readAll(raw);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// JPEG stores no alpha; a constant fourth byte would only thin out the mean error behind psnr.
std::vector<unsigned char> withoutAlpha(const std::vector<unsigned char>& rgba)
{
    std::vector<unsigned char> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    // The bound skips an incomplete last pixel, and an empty input gives an empty result.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

} // namespace

// What the services receive is the rescaled image: PNG sample for sample, JPEG close to it,
// for two independent decoders.
TEST(UploadDecode, OutsideDecodersReadTheRescaledImage)
{
    using namespace DataStorage;
    struct Case
    {
        const char* name;
        QSize base;
        bool alpha;
        Detail::SizeT<int> limit;
        // The pyramid level the reference is rescaled from; -1: the full image as it is.
        int level;
        QSize encoded;
    };
    // The level follows from the limit: 4000 is more than 2 * 1000, so level 1 is the source, but
    // not more than 2 * 2048, so level 0 is. A picture that already fits is not rescaled at all.
    const Case cases[] = {
        {"png from the half-size level", {4000, 3000}, true, {1000, 1000}, 1, {1000, 750}},
        {"jpeg from the base level", {4000, 3000}, false, {2048, 2048}, 0, {2048, 1536}},
        {"png at full size", {1200, 800}, true, {2048, 2048}, -1, {1200, 800}},
        {"jpeg at full size", {1200, 800}, false, {0, 0}, -1, {1200, 800}},
    };
    QSettings& settings = qobject_cast<NurvoApplication*>(qApp)->settings;
    // The user's own quality is not the upload's.
    settings.setValue(QStringLiteral("FileOptions/Jpeg/Quality"), 75);
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataPyramid pyramid(testPlane(c.base.width(), c.base.height(), c.alpha, 255, c.alpha ? 9 : 0));
        EncodingDialog dialog;
        dialog.SetDataSource({}, pyramid);
        dialog.sizeLimit = c.limit;
        dialog.StartSaving();
        ASSERT_TRUE(dialog.WaitSaving());

        PixelPlane reference = planeOf(pyramid);
        if (c.level >= 0) {
            // The reference takes its channels from the base level and its size from the expected
            // result; the rescaler then fills it from the chosen level.
            reference = PixelPlane(pyramid.level(0).channelSet(FilterColor | FilterSpecial), TypeU8,
                                   {c.encoded.width(), c.encoded.height()}, {});
            const PixelPlane source = planeOf(pyramid.level(c.level));
            // The sample type in the template has to match the TypeU8 planes.
            rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(&source, &reference, nullptr, false);
        }
        const std::vector<unsigned char> expected = rgbaOf(reference);

        // The row's index keeps the names apart, the third row giving upload2.png. This works only
        // because c is a reference into the array.
        const QString file = folder.filePath(QStringLiteral("upload%1.%2").arg(&c - cases).arg(dialog.imageFormat));
        writeAll(file, dialog.imageData);
        for (auto decode : {decodeWithPillow, decodeWithImageMagick}) {
            QSize size;
            const std::vector<unsigned char> decoded = decode(file, size);
            EXPECT_EQ(size, c.encoded);
            // PNG is lossless, so each byte must match. For JPEG, 40 dB at a peak of 255 means a
            // mean squared error of about 6.5, or some 2.5 steps per sample.
            if (c.alpha) {
                EXPECT_TRUE(decoded == expected) << "PNG samples differ";
            } else {
                EXPECT_GT(psnr(withoutAlpha(decoded), withoutAlpha(expected)), 40.0);
            }
        }
        if (!c.alpha) {
            // ImageMagick estimates this from the file's quantization tables, so it shows the
            // quality really used: 90, despite the 75 stored in the settings above.
            EXPECT_EQ(identify(file, "%Q"), QStringLiteral("90"));
        }
    }
    settings.remove(QStringLiteral("FileOptions"));
}

// A rescaled upload stays in the same colour space as the full-size one: without the image's
// profile its samples would be shown as those of the standard space.
TEST(UploadDecode, TheImagesProfileGoesWithARescaledUpload)
{
    PixelPlane plane = testPlane(600, 400, false);
    const DataStorage::PixelPlane::ProfilePtr adobe(new CMM::cProfile);
    ASSERT_TRUE(adobe->Load(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc")));
    // The profile has to be on the plane before the pyramid is built from it.
    plane.setProfile(adobe);
    const DataStorage::DataPyramid pyramid(plane);
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The first limit keeps 600 x 400, the second halves it, so both the direct and the rescaled
    // path must carry the profile.
    for (const Detail::SizeT<int> limit : {Detail::SizeT<int>(0, 0), Detail::SizeT<int>(300, 300)}) {
        SCOPED_TRACE(limit.width);
        EncodingDialog dialog;
        dialog.SetDataSource({}, pyramid);
        dialog.sizeLimit = limit;
        dialog.StartSaving();
        ASSERT_TRUE(dialog.WaitSaving());
        // The extension can be fixed because an opaque picture is encoded as JPEG.
        const QString file = folder.filePath(QStringLiteral("upload%1.jpg").arg(limit.width));
        writeAll(file, dialog.imageData);
        // Width and description are checked in one string, so a run that kept the profile but
        // ignored the limit fails too.
        EXPECT_EQ(identify(file, "%w %[icc:description]").toStdString(),
                  QStringLiteral("%1 Compatible with Adobe RGB (1998)").arg(limit.width ? 300 : 600).toStdString());
    }
}
