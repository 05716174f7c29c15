#include "fileformat/tags/TagsFileStruct.h"

#include "TiffBuilder.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::TiffBuilder;

namespace {

// exiftool's value of a tag in a group, as text: lists joined by blanks, numbers as written.
QJsonObject Exiftool(const QString& path)
{
    QProcess tool;
    tool.start("exiftool", {"-j", "-u", "-G1", "-D", "-n", path});
    if (!tool.waitForFinished(60000))
        return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
}

QString NodeText(const PDataNode& node)
{
    QStringList parts;
    for (const QVariant& v : node->values) {
        if (v.userType() == QMetaType::QByteArray) {
            QByteArray b = v.toByteArray();
            parts << QString::fromLatin1(b.left(b.indexOf('\0') < 0 ? b.size() : b.indexOf('\0')));
        } else if (v.userType() == QMetaType::QDateTime) {
            parts << v.toDateTime().toString("yyyy:MM:dd HH:mm:ss");
        } else {
            parts << QString::number(v.toDouble(), 'g', 10);
        }
    }
    return parts.join(' ');
}

QString JsonText(const QJsonValue& value)
{
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 10) : value.toVariant().toString();
}

} // namespace

// Every kept entry of both image directories, in both byte orders, has the value exiftool reads
// for the same tag of the same directory.
TEST(TagsExiftoolTest, ImageDirectoryValuesMatchExiftool)
{
    for (bool le : {true, false}) {
        SCOPED_TRACE(le ? "II" : "MM");
        TiffBuilder b(le, 8);
        b.Directory(8,
                    {{256, 3, 1, 16},
                     {257, 4, 1, 12},
                     {258, 3, 3, 300},
                     {271, 2, 6, 310},
                     {282, 5, 1, 320},
                     {283, 5, 1, 328},
                     {306, 2, 20, 340},
                     {34000, 8, 2, 0xfffe0005},
                     {34001, 9, 1, 0xfffffff9},
                     {34002, 10, 1, 360}},
                    200);
        b.Directory(200, {{256, 4, 1, 8}, {296, 3, 1, 2}}, 0);
        b.Put16(300, 8);
        b.Put16(302, 8);
        b.Put16(304, 16);
        b.PutBytes(310, QByteArray("Canon\0", 6));
        b.Put32(320, 300);
        b.Put32(324, 1);
        b.Put32(328, 3);
        b.Put32(332, 4);
        b.PutBytes(340, QByteArray("2012:05:17 10:20:30\0", 20));
        b.Put32(360, 0xfffffffd);
        b.Put32(364, 4);

        QTemporaryDir dir;
        const QString path = dir.filePath("t.tif");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(b.Data());
        }
        const QJsonObject tool = Exiftool(path);
        ASSERT_FALSE(tool.isEmpty());

        QByteArray bytes = b.Data();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        TagsFileStruct tags(&device, 0);
        PContainerNode root;
        ASSERT_TRUE(tags.ReadMetaData(root));
        int compared = 0;
        for (const char* group : {"IFD0", "IFD1"}) {
            const PContainerNode ifd = root.FindContainer(QByteArray("/TMP/") + group);
            ASSERT_FALSE(ifd->dataNodes.empty()) << group;
            for (const PDataNode& node : ifd->dataNodes) {
                SCOPED_TRACE(node->name.toStdString());
                const int id = node.GetAttribute("Id").toInt();
                QJsonValue found;
                for (auto it = tool.begin(); it != tool.end(); ++it)
                    if (it.key().startsWith(QString(group) + ":") && it.value().toObject().value("id").toInt() == id)
                        found = it.value().toObject().value("val");
                ASSERT_FALSE(found.isUndefined()) << group << " " << id;
                EXPECT_EQ(NodeText(node), JsonText(found));
                ++compared;
            }
        }
        EXPECT_EQ(compared, 12);
    }
}
