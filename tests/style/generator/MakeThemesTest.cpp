// The theme generator (tools/make_themes) against its committed output: a fresh run gives the
// same files (its pictures within the rounding that Qt's painter and conversions take on another
// processor), the two resource lists split the folders as the bundles must, and a contact sheet
// of every theme's pictures is written for review by eye.
#include "ThemeFiles.h"
#include "common/SamePicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>
#include <iostream>

namespace {

using namespace Nurvo::Test::ThemeFiles;

// What the generator owns below a resources folder.
QStringList generated(const QString& root)
{
    QStringList files;
    for (const QString& dir : {QStringLiteral("Styles"), QStringLiteral("OldStyle"), QStringLiteral("appicon"),
                               QStringLiteral("png"), QStringLiteral("logo")})
        for (const QString& f : filesBelow(root + "/" + dir))
            files << dir + "/" + f;
    files << "NurvoStyle.qrc" << "NurvoThemeIcons.qrc";
    return files;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* const kRefresh = "run build/tools/make_themes resources to refresh the committed files";

// A picture as the PNG reader gives it, or a null image.
QImage pictureIn(const QByteArray& bytes) { return QImage::fromData(bytes, "PNG"); }

// A PNG is the same when it holds the same kind of picture and the same pixels up to the rounding
// of another processor (see SamePicture.h); every other file is the same byte for byte.
::testing::AssertionResult sameFile(const QString& name, const QByteArray& committed, const QByteArray& fresh)
{
    if (committed == fresh)
        return ::testing::AssertionSuccess();
    if (!name.endsWith(QLatin1String(".png")))
        return ::testing::AssertionFailure() << "bytes differ";
    const QImage expected = pictureIn(committed), actual = pictureIn(fresh);
    if (expected.isNull() || actual.isNull())
        return ::testing::AssertionFailure() << "not a PNG picture";
    if (expected.format() != actual.format())
        return ::testing::AssertionFailure() << "picture format " << actual.format() << " instead of " << expected.format();
    return Nurvo::Test::samePictureUpToRounding(expected, actual);
}

TEST(MakeThemesTest, AFreshRunReproducesTheCommittedFiles)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral(NURVO_MAKE_THEMES), {out.path()});
    ASSERT_TRUE(run.waitForFinished(600000));
    ASSERT_EQ(run.exitCode(), 0);

    const QStringList fresh = generated(out.path());
    const QStringList committed = generated(kResources);
    expectSameNames(committed, fresh, "the committed files (run make_themes resources)");
    int differing = 0;
    for (const QString& f : fresh) {
        if (!committed.contains(f))
            continue;
        const ::testing::AssertionResult same = sameFile(f, contents(kResources + "/" + f), contents(out.path() + "/" + f));
        if (!same && ++differing <= 10)
            ADD_FAILURE() << "differs from a fresh run: " << qPrintable(f) << ": " << same.message() << "; " << kRefresh;
    }
    EXPECT_EQ(differing, 0) << kRefresh;
}

// A fresh run on a processor that rounds otherwise (an Intel one with AVX-512: Qt unpremultiplies
// through approximate reciprocals whose last bit differs between makers) gave 39 pictures whose
// bytes differ from the committed ones, by one level in antialiased pixels: they count as the
// same. The same pictures with a real change do not.
TEST(MakeThemesTest, AnotherProcessorsRoundingPassesAndARealChangeFails)
{
    const QString other = QStringLiteral(NURVO_OTHER_PROCESSOR_RUN);
    const QStringList files = filesBelow(other);
    ASSERT_EQ(files.size(), 39);
    struct Change
    {
        const char* what;
        std::function<QImage(const QImage&)> apply;
    };
    const Change changes[] = {
        {"as drawn there", [](const QImage& image) { return image; }},
        {"shifted one pixel to the right",
         [](const QImage& image) {
             QImage shifted(image.size(), image.format());
             shifted.fill(Qt::transparent);
             QPainter p(&shifted);
             p.setCompositionMode(QPainter::CompositionMode_Source);
             p.drawImage(1, 0, image);
             return shifted;
         }},
        {"its colours 3 levels redder",
         [](const QImage& image) {
             QImage changed = image.convertToFormat(QImage::Format_ARGB32);
             for (int y = 0; y < changed.height(); ++y)
                 for (int x = 0; x < changed.width(); ++x) {
                     const QRgb c = changed.pixel(x, y);
                     changed.setPixel(x, y, qRgba(qRed(c) > 250 ? qRed(c) - 3 : qRed(c) + 3, qGreen(c), qBlue(c), qAlpha(c)));
                 }
             return changed.convertToFormat(image.format());
         }},
        {"a stray opaque dot",
         [](const QImage& image) {
             QImage changed = image.convertToFormat(QImage::Format_ARGB32);
             const QRgb c = changed.pixel(changed.width() / 2, changed.height() / 2);
             changed.setPixel(changed.width() / 2, changed.height() / 2,
                              qRgba(255 - qRed(c), 255 - qGreen(c), qBlue(c) ^ 0x80, 255));
             return changed.convertToFormat(image.format());
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const bool real = &change != &changes[0];
        int passing = 0;
        for (const QString& f : files) {
            const QByteArray committed = contents(kResources + "/" + f);
            const QImage drawn = pictureIn(contents(other + "/" + f));
            ASSERT_FALSE(drawn.isNull()) << qPrintable(f);
            QByteArray changed;
            QBuffer buffer(&changed);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(change.apply(drawn).save(&buffer, "PNG")) << qPrintable(f);
            const ::testing::AssertionResult same = sameFile(f, committed, changed);
            passing += bool(same);
            if (bool(same) == real)
                ADD_FAILURE() << qPrintable(f) << (real ? " passes" : ": ") << same.message();
        }
        EXPECT_EQ(passing, real ? 0 : files.size());
    }
}

QStringList listedIn(const QString& qrc)
{
    QFile f(kResources + "/" + qrc);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(qrc);
    QXmlStreamReader xml(&f);
    QStringList files;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("qresource")) {
            EXPECT_EQ(xml.attributes().value("prefix"), QLatin1String("/"));
        }
        if (xml.isStartElement() && xml.name() == QLatin1String("file"))
            files << xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(qrc);
    files.sort();
    return files;
}

// The style bundle carries the palettes, the style's own folders and the old style's folder;
// the program's other bundle the icon folders of the later panels and the application icon.
// Together they list every file once, with paths that become ":/Styles/<Theme>/<name>",
// ":/OldStyle/<name>", ":/png/<name>" (the few pictures shared by every theme) and
// ":/appicon/Resources/<name>".
TEST(MakeThemesTest, ResourceListsSplitTheFoldersBetweenTheBundles)
{
    const QStringList styleFolders{"skin", "std", "png", "texttab", "Docking", "other"};
    const QStringList iconFolders{"components", "tools", "splitmodes", "topbar", "select",
                                  "DocumentFilters"};
    QStringList style, icons;
    for (const QString& f : filesBelow(kResources + "/OldStyle"))
        style << "OldStyle/" + f;
    for (const QString& f : filesBelow(kResources + "/appicon"))
        icons << "appicon/" + f;
    for (const QString& f : filesBelow(kResources + "/png"))
        style << "png/" + f;
    for (const QString& theme : kThemes) {
        for (const QString& f : filesBelow(kResources + "/Styles/" + theme)) {
            const QString path = "Styles/" + theme + "/" + f;
            const QString top = f.section(QLatin1Char('/'), 0, 0);
            if (f.endsWith(QLatin1String(".palette")) || styleFolders.contains(top))
                style << path;
            else if (iconFolders.contains(top))
                icons << path;
            else
                ADD_FAILURE() << "in no bundle: " << qPrintable(path);
        }
    }
    style.sort();
    icons.sort();
    expectSameNames(listedIn("NurvoStyle.qrc"), style, "NurvoStyle.qrc");
    expectSameNames(listedIn("NurvoThemeIcons.qrc"), icons, "NurvoThemeIcons.qrc");
}

QColor windowColour(const QString& theme)
{
    QFile f(kResources + "/Styles/" + theme + "/Standard.palette");
    if (f.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&f);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.attributes().value("name") == QLatin1String("Window")) {
                const QStringList rgb = xml.attributes().value("active").toString().split(';');
                return QColor(rgb.value(0).toInt(), rgb.value(1).toInt(), rgb.value(2).toInt());
            }
        }
    }
    return QColor(128, 128, 128);
}

// Every picture of a theme at `scale` as the style would show it (an SVG rendered at its size
// times the scale, a PNG scaled smoothly), one folder per row band, on the theme's window
// colour.
QImage contactSheet(const QString& theme, double scale)
{
    const QString dir = themeDir(theme);
    const int width = int(1100 * scale), gap = int(6 * scale);
    struct Item { QImage image; bool newBand; };
    QVector<Item> items;
    QString band;
    for (const QString& f : filesBelow(dir)) {
        QImage image;
        if (f.endsWith(QLatin1String(".svg"))) {
            QSvgRenderer renderer(dir + f);
            image = QImage(renderer.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            renderer.render(&p);
        } else if (f.endsWith(QLatin1String(".png"))) {
            const QImage raw(dir + f);
            image = raw.scaled(raw.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else {
            continue;
        }
        const QString folder = QFileInfo(f).path();
        items << Item{image, folder != band};
        band = folder;
    }
    // Lay out once to find the height, then paint.
    auto layout = [&](QPainter* p) {
        int x = gap, y = gap, rowHeight = 0;
        for (const Item& item : items) {
            if ((item.newBand && x > gap) || x + item.image.width() + gap > width) {
                y += rowHeight + (item.newBand ? 3 * gap : gap);
                x = gap;
                rowHeight = 0;
                if (p && item.newBand)
                    p->fillRect(0, y - 2 * gap, width, 1, QColor(255, 0, 128, 120));
            }
            if (p)
                p->drawImage(x, y, item.image);
            x += item.image.width() + gap;
            rowHeight = std::max(rowHeight, item.image.height());
        }
        return y + rowHeight + gap;
    };
    QImage sheet(width, layout(nullptr), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(windowColour(theme));
    QPainter p(&sheet);
    layout(&p);
    return sheet;
}

TEST(MakeThemesTest, WritesAContactSheetPerThemeForReviewByEye)
{
    const QString target = qEnvironmentVariableIsSet("NURVO_CONTACT_SHEETS")
                               ? qEnvironmentVariable("NURVO_CONTACT_SHEETS")
                               : QDir::currentPath() + "/contact-sheets";
    ASSERT_TRUE(QDir().mkpath(target));
    for (const QString& theme : kThemes)
        for (int scale : {1, 2}) {
            const QImage sheet = contactSheet(theme, scale);
            const QString path = QStringLiteral("%1/%2-x%3.png").arg(target, theme).arg(scale);
            ASSERT_TRUE(sheet.save(path)) << qPrintable(path);
        }
    std::cout << "contact sheets: " << qPrintable(target) << std::endl;
    RecordProperty("contact_sheets", target.toStdString());
}

} // namespace
