#include "publish/dialog/UploadSizing.h"

#include <gtest/gtest.h>

using namespace Nurvo::Publish;

TEST(UploadSizing, LevelAndSizeUnderASizeLimit)
{
    struct Case
    {
        QSize base;
        QSize limit;
        int levels;
        bool rescale;
        int level;
        QSize size;
    };
    const Case cases[] = {
        // 4000 is not more than twice 2048: rescaled from the base level.
        {{4000, 3000}, {2048, 2048}, 6, true, 0, {2048, 1536}},
        {{4000, 3000}, {1000, 1000}, 6, true, 1, {1000, 750}},
        // Fewer levels than the ratio asks for: the last one.
        {{4000, 3000}, {100, 100}, 2, true, 1, {100, 75}},
        {{3000, 4000}, {2048, 2048}, 6, true, 0, {1536, 2048}},
        {{1200, 800}, {2048, 2048}, 6, false, 0, {1200, 800}},
        {{4000, 3000}, {0, 2048}, 6, false, 0, {4000, 3000}},
        {{4000, 3000}, {-1, -1}, 6, false, 0, {4000, 3000}},
        // A sliver keeps at least one pixel a side.
        {{10000, 2}, {100, 100}, 8, true, 6, {100, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base.width() << "x" << c.base.height() << " in " << c.limit.width());
        const UploadScale scale = ChooseUploadScale(c.base, c.limit, c.levels);
        EXPECT_EQ(scale.rescale, c.rescale);
        EXPECT_EQ(scale.level, c.level);
        EXPECT_EQ(scale.size, c.size);
    }
}

TEST(UploadSizing, ByteLimitShrinksTheNextPass)
{
    EXPECT_EQ(ShrinkForByteLimit({4000, 3000}, 12000000, 3000000), QSize(1818, 1363));
    EXPECT_EQ(ShrinkForByteLimit({4000, 3000}, 2000000, 3000000), QSize(4000, 3000));
    EXPECT_EQ(ShrinkForByteLimit({4000, 3000}, 12000000, 0), QSize(4000, 3000));
    // A side that would vanish ends the loop rather than switching the size limit off.
    EXPECT_FALSE(ShrinkForByteLimit({4000, 1}, 12000000, 3000000).has_value());
}

TEST(UploadSizing, BaseNameOfASourceWithExactlyOneDot)
{
    struct Case
    {
        QString name;
        std::optional<QString> base;
    };
    const Case cases[] = {
        {QStringLiteral("holiday.jpg"), QStringLiteral("holiday")},
        {QStringLiteral("/home/a.b/holiday.jpg"), QStringLiteral("holiday")},
        {QStringLiteral("C:\\Pictures\\holiday.jpg"), QStringLiteral("holiday")},
        {QStringLiteral(".jpg"), QString()},
        {QStringLiteral("my.holiday.jpg"), std::nullopt},
        {QStringLiteral("holiday"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(UploadBaseName(c.name), c.base);
    }
}
