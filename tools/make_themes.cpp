// Draws the built-in themes' files and the old style's pictures, and lists them in the two Qt
// resource bundles:
//   make_themes <output folder>        (the repository's resources/ folder)
//
// Output, relative to the folder:
//   Styles/<Theme>/...       every picture of the three themes and their two palette files
//   OldStyle/skin/...        the old style's slider and progress pictures
//   NurvoStyle.qrc           the style bundle: palettes, skin/, skin/win/, std/, png/, texttab/,
//                            Docking/ and other/ of the themes, OldStyle/ and png/Warning.png
//   png/Warning.png          the file dialog's warning badge, the same for every theme
//   appicon/Resources/Palvorine_<n>x<n>.png
//                            the application icon at its eight sizes
//   logo/click_me-normal.png the product logo of the main window's top bar (listed by
//                            app/app_resources.qrc, in neither bundle)
//   NurvoThemeIcons.qrc      the program's other bundle: components/, tools/, splitmodes/,
//                            topbar/, select/ and DocumentFilters/ of the themes, and the
//                            application icon
// Every file is written from code (SVG as text, PNG through QImage), and the output depends on
// nothing but this program: running it twice gives the same bytes. The pictures are drawn by
// Qt's painter and SVG renderer and unpremultiplied by our own integer code (StraightPicture.h),
// since Qt's conversion rounds differently from one processor to the next; the painter's own
// pixels have come out the same on every processor tried, but should one round otherwise, the
// committed pictures are still the right ones: MakeThemesTest compares pictures within a level.
// Files it no longer writes are not removed; delete Styles/ and OldStyle/ first when names change.
#include "themes/AppIcon.h"
#include "themes/PaletteFiles.h"
#include "themes/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSet>

#include <algorithm>
#include <cstdio>

using namespace Themes;

namespace {

struct Output
{
    QDir root;
    QStringList styleBundle;
    QStringList iconBundle;
    bool ok = true;

    // `path` is relative to the root.
    bool save(const QString& path, const QByteArray& bytes)
    {
        const QString full = root.filePath(path);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "make_themes: cannot write %s\n", qPrintable(full));
            ok = false;
            return false;
        }
        return true;
    }

    // Writes one file of a theme and files it under its bundle.
    void write(const QString& path, const QByteArray& bytes)
    {
        if (save(path, bytes))
            bundleOf(path) << path;
    }

    void write(const QString& path, const QImage& image)
    {
        const QByteArray bytes = encode(path, image);
        if (!bytes.isEmpty())
            write(path, bytes);
    }

    // A picture outside both bundles: the editor's own resource list (app/app_resources.qrc)
    // names it.
    void writeUnbundled(const QString& path, const QImage& image)
    {
        const QByteArray bytes = encode(path, image);
        if (!bytes.isEmpty())
            save(path, bytes);
    }

    QByteArray encode(const QString& path, const QImage& image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image)) {
            std::fprintf(stderr, "make_themes: cannot encode %s\n", qPrintable(path));
            ok = false;
            return QByteArray();
        }
        return bytes;
    }

    QStringList& bundleOf(const QString& path)
    {
        static const QSet<QString> iconFolders{"components", "tools", "splitmodes", "topbar",
                                               "select", "DocumentFilters"};
        const QStringList parts = path.split(QLatin1Char('/'));
        const bool icons = (parts.value(0) == QLatin1String("Styles") && iconFolders.contains(parts.value(2)))
            || parts.value(0) == QLatin1String("appicon");
        return icons ? iconBundle : styleBundle;
    }
};

QString formName(Form form)
{
    switch (form) {
    case Form::Checked:
        return QStringLiteral("-checked");
    case Form::Partial:
        return QStringLiteral("-partial");
    case Form::Normal:
        break;
    }
    return QStringLiteral("-normal");
}

QString variantName(Variant variant)
{
    switch (variant) {
    case Variant::Hovered:
        return QStringLiteral("-hovered");
    case Variant::Clicked:
        return QStringLiteral("-clicked");
    case Variant::Disabled:
        return QStringLiteral("-disabled");
    case Variant::None:
        break;
    }
    return QString();
}

void writePicture(Output& out, const QString& folder, const Theme& theme, const Picture& p)
{
    const QString prefix = folder + p.name;
    if (p.kind == Picture::Kind::Indexed) {
        out.write(prefix, p.raster(theme));
        return;
    }
    if (p.kind == Picture::Kind::Png) {
        SvgPicture svg(p.view().width(), p.view().height());
        p.draw(svg, p.form);
        out.write(prefix, svg.render(p.size, Ink(theme, p.form, p.variant)));
        return;
    }
    QVector<Form> forms{Form::Normal};
    if (p.toggles)
        forms << Form::Checked;
    if (p.partial)
        forms << Form::Partial;
    for (Form form : forms) {
        SvgPicture formSvg(p.view().width(), p.view().height());
        p.draw(formSvg, form);
        for (Variant v : {Variant::None, Variant::Hovered, Variant::Clicked, Variant::Disabled}) {
            const QString name = prefix + formName(form) + variantName(v);
            const Ink ink(theme, form, v);
            if (p.kind == Picture::Kind::SvgStates)
                out.write(name + ".svg", formSvg.text(p.size, ink).toUtf8());
            else
                out.write(name + ".png", formSvg.render(p.size, ink));
        }
    }
}

QByteArray resourceList(QStringList files)
{
    std::sort(files.begin(), files.end());
    QByteArray qrc("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const QString& f : files)
        qrc += "    <file>" + f.toUtf8() + "</file>\n";
    return qrc + "</qresource>\n</RCC>\n";
}

} // namespace

int main(int argc, char** argv)
{
    // QSvgRenderer needs a GUI application; the offscreen platform keeps it off any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_themes <output folder>\n");
        return 2;
    }
    Output out;
    out.root = QDir(QString::fromLocal8Bit(argv[1]));
    if (!out.root.exists() && !QDir().mkpath(out.root.path())) {
        std::fprintf(stderr, "make_themes: cannot create %s\n", argv[1]);
        return 1;
    }

    QVector<Picture> pictures = skinPictures();
    pictures << toolIcons() << panelIcons() << standardIcons();

    for (const Theme* theme : {&nurvoTheme(), &darkTheme(), &midTheme()}) {
        const QString folder = QStringLiteral("Styles/%1/").arg(theme->folder);
        out.write(folder + "Standard.palette", standardPaletteFile(theme->folder));
        out.write(folder + "Extended.palette", extendedPaletteFile(theme->folder));
        for (const Picture& p : pictures)
            if (p.themes & theme->bit)
                writePicture(out, folder, *theme, p);
    }
    for (const Picture& p : pictures)
        if (p.themes & kOld)
            writePicture(out, QStringLiteral("OldStyle/"), oldTheme(), p);

    out.write(QStringLiteral("png/Warning.png"), warningPicture());

    for (int pixels : kAppIconSizes)
        out.write(appIconPath(pixels), appIcon(pixels));
    out.writeUnbundled(logoPicturePath(), logoPicture());

    out.save("NurvoStyle.qrc", resourceList(out.styleBundle));
    out.save("NurvoThemeIcons.qrc", resourceList(out.iconBundle));
    return out.ok ? 0 : 1;
}
