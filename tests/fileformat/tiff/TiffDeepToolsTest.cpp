// Deep-sample TIFF files made by ImageMagick, tifffile, tiffcp and a small writer of the test's
// own (make_deep_tiff_matrix.py) load through the format manager, with and without the thumbnail
// read beside them, to the plane values that the script's model derives from the samples
// tifffile reads. The thumbnail path of the manager decodes each of them too.

#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "tests/fileformat/tiff/TiffReadTestSupport.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {

// Widening 16-bit samples to float loses nothing, since a float holds every integer up to 2^24
// exactly. That lets both depths share one exact comparison with the expected values.
std::vector<float> valuesOf(const PixelPlane& plane)
{
    if (plane.colorChannelType() == TypeU16) {
        const std::vector<unsigned short> v = PlaneValues<unsigned short>(plane, TypeU16);
        return std::vector<float>(v.begin(), v.end());
    }
    return PlaneValues<float>(plane, TypeF32);
}

TEST(TiffDeepTools, FilesOfIndependentToolsLoadToTheirSamples)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess script;
    script.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(DEEP_TIFF_MATRIX_SCRIPT), dir.path()});
    // The wait has no time limit because the script writes a few hundred files. It also returns
    // false when the interpreter cannot be started.
    ASSERT_TRUE(script.waitForFinished(-1));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

    QFile manifest(dir.filePath(QStringLiteral("manifest.txt")));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream lines(&manifest);
    FileFormatManager manager(nullptr);
    int files = 0;
    while (!lines.atEnd()) {
        const QStringList f = lines.readLine().split(' ', Qt::SkipEmptyParts);
        // A line without exactly five fields is passed over and not counted, so the total checked
        // at the end shows when the manifest's form has changed.
        if (f.size() != 5)
            continue;
        ++files;
        const QString name = f[0];
        SCOPED_TRACE(name.toStdString());
        const int width = f[1].toInt(), height = f[2].toInt(), channels = f[3].toInt();
        // Any word other than "u16" in the last field is taken as float.
        const ChannelType type = f[4] == QLatin1String("u16") ? TypeU16 : TypeF32;
        QFile expectFile(dir.filePath(name + QStringLiteral(".expect")));
        ASSERT_TRUE(expectFile.open(QIODevice::ReadOnly));
        const QByteArray raw = expectFile.readAll();
        std::vector<float> expected(std::size_t(raw.size()) / sizeof(float));
        // The expected samples are raw floats in host byte order. The size check below ties them
        // to the manifest's dimensions before any comparison.
        std::memcpy(expected.data(), raw.constData(), expected.size() * sizeof(float));
        ASSERT_EQ(expected.size(), std::size_t(width) * height * channels);

        const QString path = dir.filePath(name + QStringLiteral(".tif"));
        for (const bool withThumbnail : {false, true}) {
            SCOPED_TRACE(withThumbnail ? "with thumbnail" : "plane only");
            PixelPlane plane;
            shared_ptr<MetaData> meta;
            QImage thumbnail;
            ASSERT_TRUE(manager.LoadPlane(path, plane, meta, withThumbnail ? &thumbnail : nullptr, nullptr))
                << manager.LastError().toStdString();
            ASSERT_EQ(plane.width(), width);
            ASSERT_EQ(plane.height(), height);
            EXPECT_EQ(plane.colorChannelType(), type);
            EXPECT_EQ(valuesOf(plane), expected);
            // The thumbnail must be filled exactly when it was asked for, so a plane-only load has
            // to leave it null.
            EXPECT_EQ(withThumbnail, !thumbnail.isNull());
        }
        QImage small;
        EXPECT_TRUE(manager.LoadThumbnail(path, small, 16, nullptr)) << manager.LastError().toStdString();
        // The longer side must come out at exactly 16, whichever way the picture lies.
        EXPECT_EQ(std::max(small.width(), small.height()), 16);
    }
    // Without this floor an empty or mostly skipped manifest would pass, because the loop would
    // check nothing.
    EXPECT_GT(files, 250);
}

} // namespace
