// The committed theme folders (resources/Styles/, resources/OldStyle/) against what the themes
// must hold: every name in the folders its marks allow and nowhere else, state suffixes and
// formats as named, files that tools outside the project accept, pictures large enough for the
// metrics read from them, and the two indexed handle pictures as the style recolours them.
#include "ThemeFiles.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace {

using namespace Nurvo::Test::ThemeFiles;

// The names of the theme folders, as listed for the themes. A plain name is a set of SVG
// state files; "{png}" marks a set of PNG state files; a name with an extension is one file.
// Marks: [N] only in NurvoStyle, [ND] in NurvoStyle and DarkStyle, [DM] in DarkStyle and
// MidStyle; a mark after a folder applies to all its names.
const char* const kListed = R"(
skin/ nurvo_background.png all-xpm-colorsel.png all-xpm-folder_normal.png all-xpm-folder_open.png
  all-xpm-list_param.png buttonbar-plate-htint.png[N] checkbox layers_lock_move[DM]
  minislider_empty.png minislider_filled.png minislider_handler.png minislider_left.png
  minislider_right.png palette-button-minus palette-button-plus palette-dualslider-inner.png
  palette-icons-parameter-link-broken.png palette-icons-parameter-link-broken-hover.png
  palette-icons-parameter-link-disabled.png palette-icons-parameter-link-hover.png
  palette-icons-parameter-link-linked.png palette-icons-parameter-link-linked-hover.png
  palette-plate-vscale.png[DM] palette-progressbar-bar.png palette-progressbar-left.png
  palette-progressbar-no-bar.png palette-progressbar-right.png progress_bar_bar.png[DM]
  progress_bar_left.png[DM] progress_bar_no_bar.png[DM] progress_bar_right.png[DM] radiobutton
  slider_blue_brush.png[DM] slider_brush.png[DM] slider_grey_brush.png[DM]
  slider_left_brush.png[DM] slider_right_brush.png[DM] statusbar-resizeico.png
  statusbar-resizeico-clicked.png statusbar-resizeico-disabled.png statusbar-resizeico-hover.png
  toolbar-down{png}[N] toolbar-left{png}[N] toolbar-right{png}[N] toolbar-up{png}[N]
  toolbar-handle.png toolbar-handle-simple.png top-icon-closew top-icon-help.png top-icon-maxw
  top-icon-minw top-icon-restoresize workbar_left.png workbar_no_bar.png workbar_right.png
  zip_folder_normal.png zip_folder_normal_bw.png zip_folder_open.png zip_folder_open_bw.png
skin/win/ statusbar-resizeico.png statusbar-resizeico-clicked.png statusbar-resizeico-disabled.png
  statusbar-resizeico-hover.png
std/ arrow_back arrow_forward MessageBoxCritical MessageBoxInformation MessageBoxQuestion
  MessageBoxWarning new_doc new_doc_small.png new_folder no_thumbnail pin small_close_button
  tabs_arrow_dn tabs_close tabs_thumb to_parent view_detail view_list view_thumb
png/ arrow_0 arrow_1 arrow_2 arrow_3 arrow_4 arrow_5 arrow_6 arrow_7 arrow_8 arrow_9
  expand_to_bottom expand_to_left expand_to_right expand_to_top mini_load{png} mini_undo{png}
texttab/ bold italic underline
other/ snapshot
Docking/ close{png} expander menu_c{png}
splitmodes/ split_back_black split_back_custom split_back_gray split_back_white split_hor1
  split_hor2 split_swap split_tabs split_vert1 split_vert2
components/ add channels_draw_dab_select channels_draw_direct channels_draw_direct3map
  channels_draw_inverted_mask channels_draw_on_black channels_draw_on_white
  channels_draw_quick_mask checkpoint delete layers_group layers_group_empty layers_group_open
  layers_link layers_lock_all layers_lock_alpha layers_lock_color layers_lock_move
  layers_params_adjust layers_params_artistic layers_params_shapes layers_text layers_unlock
  layers_visible load newdoc neweffect newgroup newlayer newmask notifications play rec redo save
  stop undo undo_collapse undo_group_up
components/ColorWheel/ one_color two_color three_color four_color five_color square
components/NewDocument/ cancel Color_mode delete Fon Height Orientation_Land Orientation_Port
  Resolution Save_Preset Unit Width
components/Print/ print_portrait
tools/ add_select align_bottom align_centr_horz align_centr_vert align_left align_right align_top
  and_select artchalk artfelt artpen artspray blur brush burn Change_color clone_stamp colorize
  convert_points_corner convert_points_smooth create_shape crop dodge edit_shape
  ellipse_selection erase eyedropper freelines_selection gradient hand healing_stamp
  history_brush magic_brush magic_wand magnetic-selection{png} move new_select ns_linepen
  ns_locrun ns_magic_tube ns_patch ns_preview ns_shield ns_tube oilbrush paint_bucket
  paint_bucket_shape param_angle param_pressure param_rotate pause{png} pencil pencil_blue
  pencil_green pencil_red polylines_selection rectangle_selection roller rotate_crop run
  send_to_back send_to_back_one_step send_to_front send_to_front_one_step sharpen smart_brush
  smudge smudge_oilbrush sponge spot_remover spray sub_select text tilt_blur transform undo{png}
  zoom zoom_in zoom_out
topbar/[ND] batch button dropbox facebook flickr google help info learning load_outlines
  load_preset menu_load_doc menu_load_preset menu_load_stroke menu_save_doc menu_save_preset
  menu_save_stroke newdoc ok open open_m print redo rollupbar_background.png rotate_left
  rotate_right rulers run save save_outlines save_preset settings share stages strokes tumblr
  twitter undo
select/[ND] select_apply
DocumentFilters/ bevel_join flat_cap miter_join round_cap round_join select_gradient_mode
  select_no_color_mode select_solid_mode square_cap stroke_dash stroke_dash_dot
  stroke_dash_dot_dot stroke_dot stroke_line
  black-eyedropper gray-eyedropper point-eyedropper preset_delete preset_save white-eyedropper
DocumentFilters/Curves/ pen_mode spline_mode
DocumentFilters/Gradient/ gradient_angle gradient_diamond gradient_linear gradient_radial
  gradient_reflected reverse_gradient
)";

struct Listed
{
    QString path;     // folder + name
    enum { SvgSet, PngSet, File } kind;
    QStringList themes;
};

QStringList themesOf(const QString& mark)
{
    if (mark == QLatin1String("N"))
        return {"NurvoStyle"};
    if (mark == QLatin1String("ND"))
        return {"NurvoStyle", "DarkStyle"};
    if (mark == QLatin1String("DM"))
        return {"DarkStyle", "MidStyle"};
    return kThemes;
}

QVector<Listed> listedNames()
{
    static const QRegularExpression token(QStringLiteral("^([^\\[{]+)(\\{png\\})?(?:\\[(\\w+)\\])?$"));
    QVector<Listed> names;
    QString folder, folderMark;
    for (const QString& t : QString::fromLatin1(kListed).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = token.match(t);
        EXPECT_TRUE(m.hasMatch()) << qPrintable(t);
        if (m.captured(1).endsWith(QLatin1Char('/'))) {
            folder = m.captured(1);
            folderMark = m.captured(3);
            continue;
        }
        Listed n;
        n.path = folder + m.captured(1);
        n.kind = m.captured(2).isEmpty() ? (n.path.contains(QLatin1Char('.')) ? Listed::File : Listed::SvgSet)
                                         : Listed::PngSet;
        n.themes = themesOf(m.captured(3).isEmpty() ? folderMark : m.captured(3));
        names << n;
    }
    for (int i = 0; i < 22; ++i)
        names << Listed{QStringLiteral("components/Print/Print_%1.png").arg(i, 5, 10, QLatin1Char('0')),
                        Listed::File, kThemes};
    return names;
}

// The name a state file belongs to, or an empty string when `file` is no state file of a set
// of `extension` files. Only the tri-state check box has "-partial" forms.
QString setOf(const QString& file, const QString& extension)
{
    static const QRegularExpression state(
        QStringLiteral("^(.+)-(normal|checked|partial)(-hovered|-clicked|-disabled)?\\.(svg|png)$"));
    const QRegularExpressionMatch m = state.match(file);
    if (!m.hasMatch() || m.captured(4) != extension)
        return QString();
    if (m.captured(2) == QLatin1String("partial") && m.captured(1) != QLatin1String("skin/checkbox"))
        return QString();
    return m.captured(1);
}

TEST(ThemeFolderTest, EveryListedNameIsInTheFoldersItsMarksAllowAndNowhereElse)
{
    const QVector<Listed> names = listedNames();
    for (const QString& theme : kThemes) {
        SCOPED_TRACE(theme.toStdString());
        QSet<QString> accounted{"Standard.palette", "Extended.palette"};
        QHash<QString, const Listed*> sets;
        for (const Listed& n : names) {
            const bool here = n.themes.contains(theme);
            if (n.kind == Listed::File) {
                EXPECT_EQ(QFile::exists(themeDir(theme) + n.path), here) << qPrintable(n.path);
                accounted << n.path;
                continue;
            }
            const QString normal = n.path + (n.kind == Listed::SvgSet ? "-normal.svg" : "-normal.png");
            EXPECT_EQ(QFile::exists(themeDir(theme) + normal), here) << qPrintable(normal);
            sets.insert(n.path, &n);
        }
        // No file outside the list: each is a listed single file or a state of a listed set
        // in the set's format, and a "-checked" form always comes with its "-normal" form.
        for (const QString& file : filesBelow(themeDir(theme))) {
            if (accounted.contains(file))
                continue;
            const QString svgSet = setOf(file, "svg"), pngSet = setOf(file, "png");
            const Listed* n = sets.value(svgSet.isEmpty() ? pngSet : svgSet);
            const bool ok = n && n->themes.contains(theme)
                            && (n->kind == Listed::SvgSet) == !svgSet.isEmpty();
            EXPECT_TRUE(ok) << "unlisted or misnamed: " << qPrintable(file);
        }
    }
    EXPECT_FALSE(QDir(themeDir("MidStyle") + "topbar").exists());
    EXPECT_FALSE(QDir(themeDir("MidStyle") + "select").exists());
}

TEST(ThemeFolderTest, CheckBoxAndRadioButtonHaveEveryStateTheStyleDraws)
{
    QStringList wanted;
    for (const char* form : {"normal", "checked", "partial"})
        for (const char* variant : {"", "-hovered", "-clicked", "-disabled"})
            wanted << QStringLiteral("skin/checkbox-%1%2.svg").arg(form, variant);
    for (const char* form : {"normal", "checked"})
        for (const char* variant : {"", "-hovered", "-clicked", "-disabled"})
            wanted << QStringLiteral("skin/radiobutton-%1%2.svg").arg(form, variant);
    ASSERT_EQ(wanted.size(), 20);
    for (const QString& theme : kThemes) {
        for (const QString& name : wanted)
            EXPECT_TRUE(QFile::exists(themeDir(theme) + name)) << qPrintable(theme + ": " + name);
        EXPECT_FALSE(QFile::exists(themeDir(theme) + "skin/radiobutton-partial.svg"));
    }
}

TEST(ThemeFolderTest, OldStyleFolderHoldsItsNinePictures)
{
    const QStringList expected{
        "skin/progress_bar_bar.png",   "skin/progress_bar_left.png",  "skin/progress_bar_no_bar.png",
        "skin/progress_bar_right.png", "skin/slider_blue_brush.png",  "skin/slider_brush.png",
        "skin/slider_grey_brush.png",  "skin/slider_left_brush.png",  "skin/slider_right_brush.png"};
    expectSameNames(filesBelow(kResources + "/OldStyle"), expected, "OldStyle/");
    // The groove pictures share one height, the control thickness of the old style.
    const int groove = QImage(kResources + "/OldStyle/skin/slider_grey_brush.png").height();
    EXPECT_GT(groove, 0);
    for (const char* name : {"slider_blue_brush", "slider_left_brush", "slider_right_brush"})
        EXPECT_EQ(QImage(kResources + "/OldStyle/skin/" + name + ".png").height(), groove) << name;
}

// The application icon: one square picture per size the application object looks for, opaque
// somewhere and see-through at the corners (the tile is rounded).
TEST(ThemeFolderTest, AppIconHasItsEightSquareSizes)
{
    const QList<int> sizes{16, 24, 32, 48, 64, 96, 128, 256};
    QStringList expected;
    for (int n : sizes)
        expected << QStringLiteral("Palvorine_%1x%1.png").arg(n);
    expectSameNames(filesBelow(kResources + "/appicon/Resources"), expected, "appicon/Resources/");
    for (int n : sizes) {
        SCOPED_TRACE(n);
        const QImage image(QStringLiteral("%1/appicon/Resources/Palvorine_%2x%2.png").arg(kResources).arg(n));
        ASSERT_EQ(image.size(), QSize(n, n));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(n / 2, n / 2)), 255);
    }
}

// Runs a checking tool over many files at once; it fails with its own report on a bad file.
void runChecker(const QString& program, QStringList args, const QStringList& files)
{
    ASSERT_FALSE(files.isEmpty());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args << files);
    ASSERT_TRUE(p.waitForStarted()) << qPrintable(program) << " is missing (./dev.sh deps)";
    ASSERT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().left(4000).toStdString();
}

QStringList allFiles(const QString& suffix)
{
    QStringList files;
    for (const QString& dir : {kResources + "/Styles", kResources + "/OldStyle", kResources + "/appicon"})
        for (const QString& f : filesBelow(dir))
            if (f.endsWith(suffix))
                files << dir + "/" + f;
    return files;
}

TEST(ThemeFolderTest, EveryPngPassesPngcheck)
{
    runChecker("pngcheck", {"-q"}, allFiles(".png"));
}

TEST(ThemeFolderTest, EverySvgAndPaletteIsWellFormedXml)
{
    runChecker("xmllint", {"--noout"}, allFiles(".svg") + allFiles(".palette"));
}

TEST(ThemeFolderTest, EverySvgLoadsWithItsOwnSize)
{
    const QStringList files = allFiles(".svg");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        QSvgRenderer renderer(f);
        EXPECT_TRUE(renderer.isValid()) << qPrintable(f);
        EXPECT_FALSE(renderer.defaultSize().isEmpty()) << qPrintable(f);
    }
}

TEST(ThemeFolderTest, PalettesDeclareThePaletteDocumentType)
{
    for (const QString& theme : kThemes)
        for (const char* name : {"Standard.palette", "Extended.palette"}) {
            QFile f(themeDir(theme) + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
            QXmlStreamReader xml(&f);
            QString doctype;
            int colours = 0;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isDTD())
                    doctype = xml.dtdName().toString();
                else if (xml.isStartElement() && xml.name() == QLatin1String("color"))
                    ++colours;
            }
            EXPECT_FALSE(xml.hasError()) << qPrintable(f.fileName());
            EXPECT_EQ(doctype, "palette") << qPrintable(f.fileName());
            EXPECT_GT(colours, 0) << qPrintable(f.fileName());
        }
}

// The style replaces colour-table entries 1 to 3 of the handle pictures when it draws them, so
// the pixels may use nothing else, and entry 0 must be transparent.
TEST(ThemeFolderTest, ToolBarHandlesAreTheIndexedPicturesTheStyleRecolours)
{
    for (const QString& theme : kThemes) {
        SCOPED_TRACE(theme.toStdString());
        const QImage handle(themeDir(theme) + "skin/toolbar-handle.png");
        ASSERT_EQ(handle.format(), QImage::Format_Indexed8);
        EXPECT_EQ(handle.size(), QSize(6, 6));
        ASSERT_EQ(handle.colorCount(), 16);
        EXPECT_EQ(qAlpha(handle.color(0)), 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_LE(handle.pixelIndex(x, y), 3) << x << "," << y;

        const QImage simple(themeDir(theme) + "skin/toolbar-handle-simple.png");
        ASSERT_EQ(simple.format(), QImage::Format_Indexed8);
        ASSERT_EQ(simple.size(), QSize(3, 3));
        ASSERT_GE(simple.colorCount(), 4);
        EXPECT_EQ(qAlpha(simple.color(0)), 0);
        const int rows[3][3] = {{1, 1, 0}, {1, 2, 3}, {0, 3, 3}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(simple.pixelIndex(x, y), rows[y][x]) << x << "," << y;
    }
}

// The size grip's metric is the picture's height minus 5, and the indicator metrics are the
// check box's and radio button's own sizes: none of them may come out empty.
TEST(ThemeFolderTest, PicturesThatGiveMetricsAreLargeEnough)
{
    for (const QString& theme : kThemes) {
        SCOPED_TRACE(theme.toStdString());
        for (const char* grip : {"skin/statusbar-resizeico", "skin/win/statusbar-resizeico"})
            for (const char* state : {"", "-hover", "-clicked", "-disabled"})
                EXPECT_GT(QImage(themeDir(theme) + grip + state + ".png").height(), 5) << grip << state;
        for (const char* indicator : {"skin/checkbox-normal.svg", "skin/radiobutton-normal.svg"})
            EXPECT_GE(QSvgRenderer(themeDir(theme) + indicator).defaultSize().width(), 8) << indicator;
    }
}

// Every name has a picture of its own and every state looks different from the others: no
// two files of one theme hold the same bytes.
TEST(ThemeFolderTest, NoTwoFilesOfAThemeAreTheSame)
{
    for (const QString& theme : kThemes) {
        QHash<QByteArray, QString> seen;
        for (const QString& file : filesBelow(themeDir(theme))) {
            QFile f(themeDir(theme) + file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
            const auto it = seen.constFind(hash);
            EXPECT_TRUE(it == seen.constEnd())
                << qPrintable(theme + ": " + file + " repeats " + it.value());
            seen.insert(hash, file);
        }
    }
}

} // namespace
