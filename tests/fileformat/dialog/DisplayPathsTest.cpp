#include "fileformat/dialog/DisplayPaths.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace FF = Nurvo::Document::FileFormat;

namespace {

TEST(DisplayPathsTest, NamesAndPathsTakeThePlainFallbacks)
{
    struct Case
    {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/no/such/b.txt", "b.txt"},
        {"/no/such/folder/", ""},
        {"/", "/"}, // the root's file name is empty; it shows as "/"
        {"/tmp", "tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FF::GetDisplayName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name));
        EXPECT_EQ(FF::GetDisplayName(QFileInfo(QString::fromUtf8(c.path))), QString::fromUtf8(c.name));
        // No display names on this desktop: the path comes back as given, even a relative one.
        EXPECT_EQ(FF::GetDisplayPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.path));
    }
    EXPECT_EQ(FF::GetDisplayPath(QStringLiteral("rel/x.png")), QStringLiteral("rel/x.png"));
}

TEST(DisplayPathsTest, RelativePath)
{
    struct Case
    {
        const char* base;
        const char* path;
        const char* expected; // nullptr: a null string
    };
    const Case cases[] = {
        {"/a", "/ab/c", "ab/c"}, // a plain text prefix: two parts below, b and c
        {"/a", "/a/b.jpg", "b.jpg"},
        {"/a/", "/a/b.jpg", "b.jpg"},
        {"/a", "/a/sub/b.jpg", "sub/b.jpg"},
        {"/a", "/a", nullptr},
        {"/a", "/a/", nullptr},
        {"/a", "/other/b.jpg", nullptr},
        {"/A", "/a/b.jpg", nullptr}, // case counts
        {"", "/x/y", "x/y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " | " + c.path);
        const QString result = FF::GetRelativePath(QString::fromUtf8(c.base), QString::fromUtf8(c.path));
        if (c.expected) {
            EXPECT_EQ(result, QString::fromUtf8(c.expected));
        } else {
            EXPECT_TRUE(result.isNull()) << result.toStdString();
        }
    }
}

TEST(DisplayPathsTest, CleanFilterList)
{
    struct Case
    {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Images (*.png *.jpg)", {"*.png", "*.jpg"}},
        {"All Files (*)", {"*"}},
        {"Tagged Image File Format (*.tif *.tiff)", {"*.tif", "*.tiff"}},
        {"*.png   *.jpg  ", {"*.png", "*.jpg"}}, // runs of blanks, no empty entries
        {"Odd (*.a (*.b))", {"Odd", "(*.a", "(*.b))"}}, // nested: split unchanged
        {"Spaces (  *.png   *.bmp )", {"*.png", "*.bmp"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(FF::qt_clean_filter_list(QString::fromUtf8(c.filter)), c.expected);
    }
}

} // namespace
