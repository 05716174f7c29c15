// Skin icons: the three naming schemes with their fallbacks, sizes at the interface scale,
// pictures borrowed from other themes, live icons that follow a theme switch, skin shapes and
// the application icon.
#include "common/SamePicture.h"
#include "style/StyleTestSupport.h"
#include "style/ZipFixtures.h"

#include "style/Grabs.h"
#include "style/themes/StyleIcons.h"

#include <QToolButton>

#include <memory>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

using StyleIconsTest = StyleTest;

QRgb centre(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) | 0xff000000u;
}

constexpr QRgb kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhite = 0xffffffff;

// A folder theme "Icons" holding small icon sets in flat colours.
class IconFolder
{
public:
    IconFolder()
    {
        const auto svg = [this](const QString& name, const char* colour, QSize size = QSize(16, 16)) {
            EXPECT_TRUE(writeFile(folder_.path("Icons/" + name), flatSvg(size.width(), size.height(), colour)));
        };
        const auto png = [this](const QString& name, QRgb colour, QSize size = QSize(16, 16)) {
            EXPECT_TRUE(writeFile(folder_.path("Icons/" + name), flatPng(size, colour)));
        };
        EXPECT_TRUE(writeFile(folder_.path("Icons/Standard.palette"), readFile(":/Styles/MidStyle/Standard.palette")));
        // Only the normal and hovered pictures.
        svg("std/view_list-normal.svg", "#ff0000");
        svg("std/view_list-normal-hovered.svg", "#00ff00");
        // A single PNG beside an SVG state set: the PNG decides.
        png("std/both.png", kBlue);
        svg("std/both-normal.svg", "#ff0000");
        // Every SVG state, in colours by state.
        svg("std/full-normal.svg", "#ff0000");
        svg("std/full-normal-hovered.svg", "#00ff00");
        svg("std/full-normal-clicked.svg", "#0000ff");
        svg("std/full-normal-disabled.svg", "#ffffff");
        svg("std/full-checked.svg", "#ffff00");
        svg("std/full-checked-hovered.svg", "#00ffff");
        svg("std/full-checked-clicked.svg", "#ff00ff");
        svg("std/full-checked-disabled.svg", "#808080");
        // Raster state sets and single files of their own size.
        png("png/wide-normal.png", kRed, QSize(20, 10));
        png("png/single.png", kRed, QSize(20, 10));
        png("png/single-hover.png", kGreen, QSize(20, 10));
        png("png/single-disabled.png", kWhite, QSize(20, 10));
        svg("std/sized-normal.svg", "#ff0000", QSize(20, 12));
    }
    // The full prefix of a name of the theme folder.
    QString prefix(const QString& name) const { return folder_.path("Icons/" + name); }

private:
    StylesFolder folder_;
};

TEST_F(StyleIconsTest, NamingSchemesPlacePicturesByModeAndState)
{
    IconFolder folder;
    install(QStringLiteral("Icons"), 1);
    struct Pick
    {
        QIcon::Mode mode;
        QIcon::State state;
        QRgb colour;
    };
    struct Case
    {
        const char* prefix;
        QVector<Pick> picks;
    };
    const Case cases[] = {
        {"std/view_list",
         {{QIcon::Normal, QIcon::Off, kRed},
          {QIcon::Active, QIcon::Off, kGreen},
          {QIcon::Selected, QIcon::Off, kGreen},
          {QIcon::Active, QIcon::On, kGreen},
          // No checked picture: Qt shows the Active/On one for Normal/On.
          {QIcon::Normal, QIcon::On, kGreen}}},
        {"std/both", {{QIcon::Normal, QIcon::Off, kBlue}, {QIcon::Active, QIcon::Off, kBlue}}},
        {"std/full",
         {{QIcon::Normal, QIcon::Off, kRed},
          {QIcon::Active, QIcon::Off, kGreen},
          {QIcon::Selected, QIcon::Off, kBlue},
          {QIcon::Disabled, QIcon::Off, kWhite},
          {QIcon::Normal, QIcon::On, 0xffffff00},
          {QIcon::Active, QIcon::On, 0xff00ffff},
          {QIcon::Selected, QIcon::On, 0xffff00ff},
          {QIcon::Disabled, QIcon::On, 0xff808080}}},
        {"png/wide", {{QIcon::Normal, QIcon::Off, kRed}, {QIcon::Selected, QIcon::Off, kRed}}},
        {"png/single",
         {{QIcon::Normal, QIcon::Off, kRed},
          {QIcon::Active, QIcon::Off, kGreen},
          // No clicked picture: the hover one.
          {QIcon::Active, QIcon::On, kGreen},
          {QIcon::Disabled, QIcon::Off, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        const QIcon live = iconByPrefix(QLatin1String(c.prefix), QSize(-1, -1));
        for (const Pick& p : c.picks) {
            SCOPED_TRACE(testing::Message() << "mode " << p.mode << (p.state == QIcon::On ? " on" : " off"));
            EXPECT_EQ(centre(live.pixmap(QSize(64, 64), p.mode, p.state)), p.colour);
        }
    }
    // A prefix that names nothing paints nothing; a full path gives a fixed icon.
    EXPECT_TRUE(iconByPrefix(QStringLiteral("std/none"), QSize()).pixmap(16).isNull());
    EXPECT_TRUE(buildStateIcon(QString(), QSize()).isNull());
    const QIcon fixed = iconByPrefix(folder.prefix(QStringLiteral("std/view_list")), QSize(-1, -1));
    EXPECT_EQ(centre(fixed.pixmap(16)), kRed);
}

TEST_F(StyleIconsTest, PicturesTakeTheirSizeTimesTheInterfaceScale)
{
    IconFolder folder;
    struct Case
    {
        const char* prefix;
        QSize requested;
        double scale;
        QSize size;
    };
    const Case cases[] = {
        // A raster picture keeps its own size at scale 1, whatever was asked for ...
        {"png/wide", {16, 16}, 1, {20, 10}},
        // ... and becomes the requested size times the scale otherwise, aspect ignored.
        {"png/wide", {16, 16}, 1.5, {24, 24}},
        {"png/single", {-1, -1}, 1.5, {30, 15}},
        // An SVG without a valid size renders at its default size times the scale.
        {"std/sized", {-1, -1}, 1, {20, 12}},
        {"std/sized", {-1, -1}, 1.5, {30, 18}},
        {"std/sized", {0, 8}, 2, {40, 24}},
        {"std/sized", {16, 16}, 1.5, {24, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prefix << " at " << c.scale);
        install(QStringLiteral("Icons"), c.scale);
        const QIcon live = iconByPrefix(QLatin1String(c.prefix), c.requested);
        EXPECT_EQ(live.actualSize(QSize(512, 512)), c.size);
        EXPECT_EQ(buildStateIcon(folder.prefix(QLatin1String(c.prefix)), c.requested).actualSize(QSize(512, 512)),
                  c.size);
    }
}

TEST_F(StyleIconsTest, ThemesBorrowPicturesTheyLack)
{
    IconFolder folder;
    struct Case
    {
        const char* theme;
        const char* prefix;
        const char* from; // the theme folder whose picture shows, or null for none
    };
    const Case cases[] = {
        // "testicons/dark_only" exists only in the dark theme's folder (the test's resources).
        {"MidStyle", "testicons/dark_only", ":/Styles/DarkStyle/"},
        {"DarkStyle", "testicons/dark_only", ":/Styles/DarkStyle/"},
        {"NurvoStyle", "testicons/dark_only", nullptr},
        // The tool-bar pictures exist in the base and the dark themes only.
        {"MidStyle", "topbar/ok", ":/Styles/DarkStyle/"},
        {"Icons", "topbar/ok", ":/Styles/NurvoStyle/"},
        {"Icons", "testicons/dark_only", nullptr},
        {"DarkStyle", "tools/brush", ":/Styles/DarkStyle/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theme << " " << c.prefix);
        install(QLatin1String(c.theme), 1);
        const QPixmap shown = iconByPrefix(QLatin1String(c.prefix), QSize(-1, -1)).pixmap(QSize(64, 64));
        if (!c.from) {
            EXPECT_TRUE(shown.isNull());
            continue;
        }
        const QImage expected =
            buildStateIcon(QLatin1String(c.from) + QLatin1String(c.prefix), QSize(-1, -1)).pixmap(QSize(64, 64)).toImage();
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(shown.toImage(), expected);
    }
    install(QStringLiteral("MidStyle"), 1);
    EXPECT_EQ(centre(iconByPrefix(QStringLiteral("testicons/dark_only"), QSize()).pixmap(16)), kGreen);
}

QImage grabButton(QToolButton& button, const char* name)
{
    const QImage image = button.grab().toImage();
    keepGrab(image, QStringLiteral("LiveIcon_%1").arg(QLatin1String(name)));
    return image;
}

TEST_F(StyleIconsTest, LiveIconRepaintsWithTheNewThemeUntouched)
{
    install(QStringLiteral("MidStyle"), 1);
    const auto button = [](const QIcon& icon) {
        auto b = std::make_unique<QToolButton>();
        b->setIcon(icon);
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(32, 32);
        b->setAutoRaise(true);
        return b;
    };
    const auto live = button(iconByPrefix(QStringLiteral("tools/brush"), QSize(-1, -1)));
    const auto mid = button(buildStateIcon(QStringLiteral(":/Styles/MidStyle/tools/brush"), QSize(-1, -1)));
    const auto dark = button(buildStateIcon(QStringLiteral(":/Styles/DarkStyle/tools/brush"), QSize(-1, -1)));

    const QImage before = grabButton(*live, "MidStyle");
    EXPECT_EQ(before, grabButton(*mid, "MidStyle_fixed"));

    install(QStringLiteral("DarkStyle"), 1);
    const QImage after = grabButton(*live, "DarkStyle");
    EXPECT_EQ(after, grabButton(*dark, "DarkStyle_fixed"));
    EXPECT_NE(after, grabButton(*mid, "DarkStyle_midIcon"));
}

// Every zipped theme has the folder "$/": the live icon must notice the new style itself.
TEST_F(StyleIconsTest, LiveIconFollowsASwitchBetweenTwoZippedThemes)
{
    StylesFolder folder;
    const QByteArray palette = readFile(":/Styles/MidStyle/Standard.palette");
    ASSERT_TRUE(writeZip(folder.path("Red.zip"),
                         {{"Standard.palette", palette}, {"std/dot-normal.svg", flatSvg(8, 8, "#ff0000")}}));
    ASSERT_TRUE(writeZip(folder.path("Green.zip"),
                         {{"Standard.palette", palette}, {"std/dot-normal.svg", flatSvg(8, 8, "#00ff00")}}));
    install(QStringLiteral("Red"), 1);
    const QIcon live = iconByPrefix(QStringLiteral("std/dot"), QSize(-1, -1));
    EXPECT_EQ(centre(live.pixmap(8)), kRed);
    install(QStringLiteral("Green"), 1);
    EXPECT_EQ(centre(live.pixmap(8)), kGreen);
}

TEST_F(StyleIconsTest, SkinShapeSizesAButtonToItsIcon)
{
    struct Case
    {
        const char* prefix; // null: no icon
        double scale;
        QSize iconSize;
    };
    const Case cases[] = {
        {"tools/brush", 1, {24, 24}},
        {"tools/brush", 1.5, {36, 36}},
        {nullptr, 1.5, {5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.prefix ? c.prefix : "no icon") << " at " << c.scale);
        install(QStringLiteral("MidStyle"), c.scale);
        QToolButton button;
        button.setIconSize(QSize(5, 7));
        if (c.prefix)
            button.setIcon(iconByPrefix(QLatin1String(c.prefix), QSize(-1, -1)));
        setNurvoShape(&button, nurvoShapeToolBtn);
        EXPECT_EQ(button.property(nurvoShapeProperty), QVariant(QStringLiteral("ToolButton")));
        EXPECT_EQ(button.iconSize(), c.iconSize);
    }
    // A skinned button: shape, prefix and a live icon.
    QToolButton skinned;
    setStyleIcon(&skinned, "tools/brush", nurvoShapeNone, QSize(-1, -1));
    EXPECT_EQ(skinned.property(nurvoShapeProperty), QVariant(QStringLiteral("None")));
    EXPECT_EQ(skinned.property(nurvoIconProperty), QVariant(QStringLiteral("tools/brush")));
    EXPECT_EQ(skinned.icon().actualSize(QSize(512, 512)), QSize(36, 36));
}

TEST_F(StyleIconsTest, AppIconPixmapPicksOrScalesTheNearestPicture)
{
    const auto picture = [](int n) {
        return QImage(QStringLiteral(":/appicon/Resources/Palvorine_%1x%1.png").arg(n));
    };
    ASSERT_EQ(picture(48).size(), QSize(48, 48));
    struct Case
    {
        double scale;
        int size;
        bool scaled;
        QImage expected;
    };
    const Case cases[] = {
        {1.25, 32, true, picture(48).scaledToWidth(40, Qt::SmoothTransformation)},
        {1, 32, true, picture(32)},
        {1.25, 32, false, picture(32)},
        {2, 10, true, picture(24).scaledToWidth(20, Qt::SmoothTransformation)},
        {1, 256, false, picture(256)},
        // Larger than every picture: the first one, scaled.
        {1, 300, false, picture(16).scaledToWidth(300, Qt::SmoothTransformation)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.scale);
        install(QStringLiteral("MidStyle"), c.scale);
        // A pixmap holds its picture premultiplied: the way there and back rounds as the processor
        // does.
        const QImage image = getAppIconPixmap(c.size, c.scaled).toImage();
        EXPECT_TRUE(Nurvo::Test::samePictureUpToRounding(c.expected, image));
    }
    EXPECT_TRUE(getAppIconPixmap(0, false).isNull());
}

} // namespace
