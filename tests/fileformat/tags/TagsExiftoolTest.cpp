#include "fileformat/tags/TagsFileStruct.h"

#include "TiffBuilder.h"

#include <QBuffer>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::TiffBuilder;

namespace {
namespace TagsExiftoolTestFile {

// exiftool's value of a tag in a group, as text: lists joined by blanks, numbers as written.
QJsonObject Exiftool(const QString& path)
{
    QProcess tool;
    tool.start("exiftool", {"-j", "-u", "-G1", "-D", "-n", path});
    if (!tool.waitForFinished(60000))
        return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
}

// exiftool's reading of the block saved as a TIFF file; empty when it could not run.
QJsonObject ExiftoolOfBytes(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.tif");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    return Exiftool(path);
}

bool ReadInto(QByteArray bytes, PContainerNode root)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&device, 0);
    return tags.ReadMetaData(root);
}

QString NodeText(const PDataNode& node)
{
    QStringList parts;
    for (const QVariant& v : node->values) {
        if (v.userType() == QMetaType::QByteArray) {
            QByteArray b = v.toByteArray();
            parts << QString::fromLatin1(b.left(b.indexOf('\0') < 0 ? b.size() : b.indexOf('\0')));
        } else if (v.userType() == QMetaType::QString) {
            parts << v.toString();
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

// Compares every data node of each container with exiftool's value of the same tag in the
// matching group and returns how many were compared. The GPS version is kept as "2.3.0.0" where
// exiftool lists the bytes.
int CompareWithExiftool(const PContainerNode& root, const QJsonObject& tool,
                        const std::vector<std::pair<QByteArray, QString>>& groups)
{
    int compared = 0;
    for (const auto& [containerPath, group] : groups) {
        const PContainerNode container = root.FindContainer(containerPath);
        EXPECT_FALSE(container->dataNodes.empty()) << containerPath.constData();
        for (const PDataNode& node : container->dataNodes) {
            SCOPED_TRACE(node->name.toStdString());
            const int id = node.GetAttribute("Id").toInt();
            QJsonValue found;
            for (auto it = tool.begin(); it != tool.end(); ++it)
                if (it.key().startsWith(group + ":") && it.value().toObject().value("id").toInt() == id)
                    found = it.value().toObject().value("val");
            EXPECT_FALSE(found.isUndefined()) << group.toStdString() << " " << id;
            QString ours = NodeText(node);
            if (group == "GPS" && id == 0)
                ours.replace('.', ' ');
            EXPECT_EQ(ours, JsonText(found));
            ++compared;
        }
    }
    return compared;
}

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

        const QJsonObject tool = ExiftoolOfBytes(b.Data());
        ASSERT_FALSE(tool.isEmpty());
        PContainerNode root;
        ASSERT_TRUE(ReadInto(b.Data(), root));
        const int compared = CompareWithExiftool(root, tool, {{"/TMP/IFD0", "IFD0"}, {"/TMP/IFD1", "IFD1"}});
        EXPECT_EQ(compared, 12);
    }
}

// The EXIF, Interoperability and GPS directories behind IFD0, in both byte orders, against
// exiftool's reading of the same file.
TEST(TagsExiftoolTest, ExifAndGpsValuesMatchExiftool)
{
    for (bool le : {true, false}) {
        SCOPED_TRACE(le ? "II" : "MM");
        TiffBuilder b(le, 8);
        b.Directory(8, {{256, 3, 1, 16}, {257, 3, 1, 16}, {34665, 4, 1, 100}, {34853, 4, 1, 300}}, 0);
        b.Directory(100,
                    {{33434, 5, 1, 500},
                     {33437, 5, 1, 508},
                     {34855, 3, 1, 400},
                     {36864, 7, 4, 0x30333230},
                     {36867, 2, 20, 520},
                     {37386, 5, 1, 540},
                     {40965, 4, 1, 250},
                     {41986, 3, 1, 1}},
                    0);
        b.Directory(250, {{1, 2, 4, 0x00383952}}, 0);
        b.Directory(300,
                    {{0, 1, 4, 0x00000302},
                     {1, 2, 2, 'N'},
                     {6, 5, 1, 548},
                     {18, 2, 7, 560},
                     {29, 2, 11, 570},
                     {30, 3, 1, 1}},
                    0);
        b.Put32(500, 1);
        b.Put32(504, 250);
        b.Put32(508, 28);
        b.Put32(512, 10);
        b.PutBytes(520, QByteArray("2019:11:03 08:09:10\0", 20));
        b.Put32(540, 50);
        b.Put32(544, 1);
        b.Put32(548, 241);
        b.Put32(552, 2);
        b.PutBytes(560, QByteArray("WGS-84\0", 7));
        b.PutBytes(570, QByteArray("2020:01:02\0", 11));

        const QJsonObject tool = ExiftoolOfBytes(b.Data());
        ASSERT_FALSE(tool.isEmpty());
        PContainerNode root;
        ASSERT_TRUE(ReadInto(b.Data(), root));
        const int compared = CompareWithExiftool(
            root, tool, {{"/EXIF", "ExifIFD"}, {"/EXIF/Interoperability", "InteropIFD"}, {"/GPS", "GPS"}});
        EXPECT_EQ(compared, 14);
    }
}

// An entry whose value cannot lie where it says (a count no block can hold, one whose byte size
// wraps in 32 bits, an offset that wraps with its count) costs that entry alone: the entries
// around it, the EXIF and GPS directories behind IFD0 and their own entries are read as
// exiftool reads them, and nothing of the bad entry is kept.
TEST(TagsExiftoolTest, AnImpossibleEntryCostsOnlyItself)
{
    struct Case
    {
        const char* what;
        unsigned type;
        quint32 count;
        quint32 field;
        // exiftool gives up the rest of a directory when its read at such an offset fails, so
        // there only our own reading is checked.
        bool judged;
    };
    const Case cases[] = {
        {"ASCII count of 0xFFFFFFFF", 2, 0xffffffff, 16, true},
        {"RATIONAL count whose byte size wraps to 0", 5, 0x20000000, 16, true},
        {"SHORT count whose byte size wraps to 2", 3, 0x80000001, 16, true},
        {"offset that wraps with its count", 7, 8, 0xfffffffc, false},
    };
    for (bool le : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(le ? "II " : "MM ") + c.what);
            TiffBuilder b(le, 8);
            b.Directory(8,
                        {{270, c.type, c.count, c.field},
                         {271, 2, 5, 600},
                         {272, 2, 6, 610},
                         {306, 2, 20, 620},
                         {34665, 4, 1, 200},
                         {34853, 4, 1, 400}},
                        0);
            b.Directory(200, {{33434, 5, 1, 660}, {37510, c.type, c.count, c.field}, {37386, 5, 1, 668}}, 0);
            b.Directory(400, {{0, 1, 4, 0x00000302}, {1, 2, 2, 'N'}, {27, c.type, c.count, c.field}, {6, 5, 1, 676}},
                        0);
            b.PutBytes(600, QByteArray("Acme\0", 5));
            b.PutBytes(610, QByteArray("Box 1\0", 6));
            b.PutBytes(620, QByteArray("2020:01:02 03:04:05\0", 20));
            b.Put32(660, 1);
            b.Put32(664, 125);
            b.Put32(668, 35);
            b.Put32(672, 1);
            b.Put32(676, 241);
            b.Put32(680, 2);

            const QJsonObject tool = ExiftoolOfBytes(b.Data());
            ASSERT_FALSE(tool.isEmpty());
            PContainerNode root;
            ASSERT_TRUE(ReadInto(b.Data(), root));
            const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
            EXPECT_TRUE(ifd0.GetDataNode("Id", 270).IsEmpty());
            EXPECT_TRUE(root.FindContainer("/EXIF").GetDataNode("Id", 37510).IsEmpty());
            EXPECT_TRUE(root.FindContainer("/GPS").GetDataNode("Id", 27).IsEmpty());
            EXPECT_EQ(ifd0.GetDataNode("DateTime").GetValue(0).toDateTime(),
                      QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
            EXPECT_EQ(ifd0->dataNodes.size() + root.FindContainer("/EXIF")->dataNodes.size()
                          + root.FindContainer("/GPS")->dataNodes.size(),
                      8u);
            if (c.judged) {
                EXPECT_EQ(CompareWithExiftool(root, tool, {{"/TMP/IFD0", "IFD0"}, {"/EXIF", "ExifIFD"}, {"/GPS", "GPS"}}),
                          8);
            }
        }
    }
}

}  // namespace TagsExiftoolTestFile
} // namespace
