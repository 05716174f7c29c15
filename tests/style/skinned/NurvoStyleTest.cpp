#include "style/skinned/NurvoStyle.h"
#include "style/themes/DarkStyle.h"
#include "style/themes/MidStyle.h"
#include "style/themes/StyleManager.h"

#include "style/Grabs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCommonStyle>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QtCore/private/qabstractfileengine_p.h>

#include <memory>
#include <string>

// The themes' icon folders ("topbar/", ...) are the application's bundle; the application
// object is not built here, so the test registers the bundle itself.
static void RegisterThemeIcons()
{
    Q_INIT_RESOURCE(NurvoThemeIcons);
}

using namespace Nurvo::Style;

namespace {

// Every file name Qt is asked to open while it lives, resources included; it opens nothing
// itself.
class OpenedPaths : public QAbstractFileEngineHandler
{
public:
    QAbstractFileEngine* create(const QString& fileName) const override
    {
        paths.append(fileName);
        return nullptr;
    }
    mutable QStringList paths;
};

// Installs a skinned style with the interface scale `scale`, or Fusion for 0.
void installStyle(double scale)
{
    if (scale == 0) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        return;
    }
    auto* style = new NurvoStyle;
    style->setUiScale(scale);
    QApplication::setStyle(style);
}

class NurvoStyleTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NurvoStyle registersTheBundle;
        RegisterThemeIcons();
    }
    void SetUp() override { QPixmapCache::clear(); }
    void TearDown() override { installStyle(0); }
};

TEST_F(NurvoStyleTest, ThemeClassesNameTheirFolders)
{
    struct Case
    {
        std::unique_ptr<NurvoStyle> style;
        const char* name;
    };
    Case cases[] = {
        {std::make_unique<NurvoStyle>(), "NurvoStyle"},
        {std::make_unique<DarkStyle>(), "DarkStyle"},
        {std::make_unique<MidStyle>(), "MidStyle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.style->objectName(), QLatin1String(c.name));
        EXPECT_STREQ(c.style->metaObject()->className(), (std::string("Nurvo::Style::") + c.name).c_str());
        const QString folder = QStringLiteral(":/Styles/%1/").arg(QLatin1String(c.name));
        EXPECT_EQ(c.style->property("ResourcePath").toString(), folder);
        EXPECT_EQ(c.style->prefix(), folder);
        EXPECT_EQ(c.style->uiScale(), 1.0);
    }
    // prefix() follows the property at every call.
    cases[0].style->setProperty("ResourcePath", QStringLiteral("/elsewhere/"));
    EXPECT_EQ(cases[0].style->prefix(), QStringLiteral("/elsewhere/"));
}

TEST_F(NurvoStyleTest, MidStyleReadsOnlyItsOwnFolder)
{
    MidStyle mid;
    OpenedPaths opened;
    mid.standardPalette();
    mid.extendedPalette();
    QPixmap checkbox, topbar;
    EXPECT_TRUE(mid.getPixmap("skin/checkbox-normal.svg", checkbox));
    // The grey theme has no tool-bar icons of its own, and does not borrow the base theme's.
    EXPECT_FALSE(mid.getPixmap("topbar/ok-normal.svg", topbar));
    EXPECT_TRUE(topbar.isNull());

    for (const char* name : {"Standard.palette", "Extended.palette", "skin/checkbox-normal.svg"})
        EXPECT_TRUE(opened.paths.contains(QStringLiteral(":/Styles/MidStyle/") + QLatin1String(name))) << name;
    for (const QString& path : qAsConst(opened.paths))
        EXPECT_FALSE(path.startsWith(QLatin1String(":/Styles/NurvoStyle/"))) << path.toStdString();

    // The name exists, in the base theme's folder.
    NurvoStyle light;
    QPixmap lightTopbar;
    EXPECT_TRUE(light.getPixmap("topbar/ok-normal.svg", lightTopbar));
}

TEST_F(NurvoStyleTest, SkinsAreCachedPerThemeFolderWhateverTheScale)
{
    const char* name = "skin/checkbox-normal.svg";
    const QString darkKey = QStringLiteral(":/Styles/DarkStyle/skin/checkbox-normal.svg");
    const QString midKey = QStringLiteral(":/Styles/MidStyle/skin/checkbox-normal.svg");
    DarkStyle dark;
    MidStyle mid;
    QPixmap fromDark, fromMid, cached;
    ASSERT_TRUE(dark.getPixmap(name, fromDark));
    ASSERT_TRUE(mid.getPixmap(name, fromMid));
    ASSERT_TRUE(QPixmapCache::find(darkKey, &cached));
    EXPECT_EQ(cached.cacheKey(), fromDark.cacheKey());
    ASSERT_TRUE(QPixmapCache::find(midKey, &cached));
    EXPECT_EQ(cached.cacheKey(), fromMid.cacheKey());

    // What the cache holds is what getPixmap gives, without loading.
    QPixmap planted(3, 3);
    QPixmapCache::insert(darkKey, planted);
    QPixmap again;
    ASSERT_TRUE(dark.getPixmap(name, again));
    EXPECT_EQ(again.cacheKey(), planted.cacheKey());

    // Another scale (the caller clears the cache): the same key, the picture at the new scale.
    installStyle(2);
    QPixmapCache::clear();
    QPixmap doubled;
    ASSERT_TRUE(dark.getPixmap(name, doubled));
    EXPECT_EQ(doubled.size(), fromDark.size() * 2);
    ASSERT_TRUE(QPixmapCache::find(darkKey, &cached));
    EXPECT_EQ(cached.cacheKey(), doubled.cacheKey());
}

// Pictures written by the test: a 20 x 12 SVG and a 10 x 16 PNG in a folder whose name holds
// "svg", so that only the extension can tell the loaders apart.
class SkinPictureFiles : public NurvoStyleTest
{
protected:
    void SetUp() override
    {
        NurvoStyleTest::SetUp();
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("icons.svg")));
        QFile svg(root.filePath(QStringLiteral("icons.svg/pic.svg")));
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"12\" viewBox=\"0 0 20 12\">"
                  "<rect width=\"20\" height=\"12\" fill=\"#ff0000\"/></svg>");
        svg.close();
        QImage png(10, 16, QImage::Format_RGB32);
        png.fill(Qt::blue);
        ASSERT_TRUE(png.save(root.filePath(QStringLiteral("icons.svg/pic.png"))));
    }
    QString folder() const { return root.path() + QLatin1Char('/'); }

    QTemporaryDir root;
};

TEST_F(SkinPictureFiles, ExtensionAndInstalledScaleDecideTheLoad)
{
    struct Case
    {
        double installed; // 0: a style that is not skinned
        const char* name;
        QSize size;
        QRgb centre;
    };
    const Case cases[] = {
        {0, "icons.svg/pic.svg", {20, 12}, qRgb(255, 0, 0)},
        {1, "icons.svg/pic.svg", {20, 12}, qRgb(255, 0, 0)},
        {1.5, "icons.svg/pic.svg", {30, 18}, qRgb(255, 0, 0)},
        {1, "icons.svg/pic.png", {10, 16}, qRgb(0, 0, 255)},
        {1.5, "icons.svg/pic.png", {15, 24}, qRgb(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.installed);
        installStyle(c.installed);
        EXPECT_EQ(StyleManager::StyleScale(), c.installed == 0 ? 1.0 : c.installed);
        QPixmap pixmap;
        ASSERT_TRUE(StyleManager::LoadPixmap(pixmap, folder() + QLatin1String(c.name), RasterizerDefault));
        EXPECT_EQ(pixmap.size(), c.size);
        const QImage image = pixmap.toImage();
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), c.centre);
    }
}

TEST_F(SkinPictureFiles, MissingPictureIsNeitherLoadedNorCached)
{
    NurvoStyle style;
    style.setProperty("ResourcePath", folder());
    for (const char* name : {"skin/nothing-normal.svg", "skin/nothing.png"}) {
        SCOPED_TRACE(name);
        QPixmap pixmap;
        EXPECT_FALSE(style.getPixmap(name, pixmap));
        EXPECT_TRUE(pixmap.isNull());
        QPixmap cached;
        EXPECT_FALSE(QPixmapCache::find(folder() + QLatin1String(name), &cached));
    }
    // A broken SVG fails too and leaves the caller's pixmap as it was.
    QFile broken(root.filePath(QStringLiteral("broken.svg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<svg");
    broken.close();
    QPixmap kept(2, 2);
    EXPECT_FALSE(StyleManager::LoadPixmap(kept, broken.fileName(), RasterizerDefault));
    EXPECT_EQ(kept.size(), QSize(2, 2));
}

TEST(MixColorsTest, BlendsByPercentKeepingTheFirstAlpha)
{
    struct Case
    {
        QColor first, second;
        int percent;
        QColor expected;
    };
    const Case cases[] = {
        {QColor(200, 100, 0), QColor(0, 0, 255), 50, QColor(100, 50, 127)},
        {QColor(200, 100, 0, 80), QColor(0, 0, 255, 200), 0, QColor(0, 0, 255, 80)},
        {QColor(200, 100, 0, 80), QColor(0, 0, 255), 100, QColor(200, 100, 0, 80)},
        {QColor(255, 255, 255), QColor(0, 0, 0), 33, QColor(84, 84, 84)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(mixColors(c.first, c.second, c.percent), c.expected);
    }
}

// Disabled icons keep their colours where the palette shows the disabled state like the
// normal one; elsewhere the common style greys them.
TEST(GeneratedIconPixmapTest, DisabledIconsFollowTheWindowTextColours)
{
    NurvoStyle style;
    QCommonStyle common;
    QPixmap red(16, 16);
    red.fill(Qt::red);

    QPalette same;
    same.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
    same.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
    QPalette differing = same;
    differing.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);

    QStyleOption option;
    option.palette = same;
    EXPECT_EQ(style.generatedIconPixmap(QIcon::Disabled, red, &option).toImage(), red.toImage());
    option.palette = differing;
    const QImage greyed = common.generatedIconPixmap(QIcon::Disabled, red, &option).toImage();
    ASSERT_NE(greyed, red.toImage());
    EXPECT_EQ(style.generatedIconPixmap(QIcon::Disabled, red, &option).toImage(), greyed);

    // Without an option the application palette decides, as in Qt's icon engines.
    QApplication::setPalette(differing);
    EXPECT_EQ(style.generatedIconPixmap(QIcon::Disabled, red, nullptr).toImage(), greyed);
    QApplication::setPalette(QPalette());

    // The same in a real disabled label.
    struct Case
    {
        const char* name;
        QPalette palette;
        bool fullColour;
    };
    const Case cases[] = {{"same", same, true}, {"differing", differing, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel label;
        label.setStyle(&style);
        label.setPalette(c.palette);
        label.setPixmap(red);
        label.setFixedSize(16, 16);
        label.setEnabled(false);
        const QImage grab = label.grab().toImage();
        Nurvo::Test::keepGrab(grab, QStringLiteral("DisabledIcon_%1").arg(QLatin1String(c.name)));
        const QColor centre = grab.pixelColor(8, 8);
        if (c.fullColour) {
            EXPECT_EQ(centre, QColor(Qt::red));
        } else {
            EXPECT_NE(centre, QColor(Qt::red));
            EXPECT_NEAR(centre.red(), centre.green(), 2);
        }
    }
}

} // namespace
