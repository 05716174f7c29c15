#include "publish/UploadEncodingSupport.h"

#include <gtest/gtest.h>

using namespace Nurvo;
using namespace Nurvo::Test;

TEST(UploadSource, FormatFollowsTransparency)
{
    using namespace DataStorage;
    struct Case
    {
        const char* name;
        PixelPlane plane;
        const char* format;
    };
    const Case cases[] = {
        {"no alpha", testPlane(40, 30, false), "jpeg"},
        {"opaque 8-bit alpha", testPlane(40, 30, true), "jpeg"},
        {"one transparent pixel", testPlane(40, 30, true, 255, 1), "png"},
        {"uniform half alpha", testPlane(40, 30, true, 128), "png"},
        {"opaque 16-bit alpha", planeOf(ChannelSet{Red, Green, Blue, Alpha}, 2, 1, std::vector<unsigned char>(8, 255), TypeU16), "jpeg"},
        {"16-bit alpha below full", planeOf(ChannelSet{Red, Green, Blue, Alpha}, 1, 1, {9, 9, 9, 254}, TypeU16), "png"},
        {"opaque float alpha", planeOf(ChannelSet{Red, Green, Blue, Alpha}, 1, 1, {9, 9, 9, 255}, TypeF32), "jpeg"},
        {"float alpha below full", planeOf(ChannelSet{Red, Green, Blue, Alpha}, 1, 1, {9, 9, 9, 254}, TypeF32), "png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataPyramid pyramid(c.plane);
        EncodingDialog dialog;
        dialog.SetDataSource({}, pyramid);
        EXPECT_EQ(dialog.imageFormat, QLatin1String(c.format));
    }
}

TEST(UploadSource, BaseNameFromTheOriginalFileName)
{
    struct Case
    {
        const char* name;
        Document::shared_ptr<Document::MetaData> meta;
        QString baseName;
    };
    const Case cases[] = {
        {"one dot", metaWithValue("/TMP/FileHints", "OriginalFilename", "/photos/2026/holiday.jpg"), "holiday"},
        {"entry name in other case, deeper section",
         metaWithValue("/A/B/C", "originalFILENAME", "holiday.jpg"), "holiday"},
        {"two dots", metaWithValue("/TMP/FileHints", "OriginalFilename", "my.holiday.jpg"), ""},
        {"no dot", metaWithValue("/TMP/FileHints", "OriginalFilename", "holiday"), ""},
        {"no such entry", metaWithValue("/TMP/FileHints", "FileFormat", "holiday.jpg"), ""},
        {"no metadata", {}, ""},
    };
    const DataStorage::DataPyramid pyramid(testPlane(8, 8, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncodingDialog dialog;
        dialog.SetDataSource(c.meta, pyramid);
        EXPECT_EQ(dialog.baseName, c.baseName);
    }
}

TEST(UploadSource, ANameWithoutOneDotKeepsTheEarlierBaseName)
{
    const DataStorage::DataPyramid pyramid(testPlane(8, 8, false));
    EncodingDialog dialog;
    dialog.SetDataSource(metaWithValue("/TMP/FileHints", "OriginalFilename", "holiday.jpg"), pyramid);
    dialog.SetDataSource(metaWithValue("/TMP/FileHints", "OriginalFilename", "my.holiday.jpg"), pyramid);
    EXPECT_EQ(dialog.baseName, QStringLiteral("holiday"));
}
