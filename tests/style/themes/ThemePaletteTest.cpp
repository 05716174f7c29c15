/*
 * Reads the palette files of three themes from the application's resources and compares their
 * colours with tables written out as text. A theme's index picks both the table column and the
 * resource folder; parseGroups and parseColor turn a table cell into colours, and XmlPaletteReader
 * delivers the colours to compare. The resources have to be registered before a file is opened,
 * which the fixture does once for the suite. Two further tests check the contrast of the hint
 * colours and the colour lookup through whichever style the application has installed.
 */
#include "style/skinned/NurvoStyle.h"
#include "style/themes/DarkStyle.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/MidStyle.h"
#include "style/themes/XmlPaletteReader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMetaEnum>
#include <QStyleFactory>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Nurvo::Style;

namespace {

// The colours the shipped themes must have, typed in here (not taken from the generator).
// Columns: MidStyle, DarkStyle, NurvoStyle. A standard value is "a" (all three groups),
// "a, disabled d" or "a / i / d"; an extended value is "r;g;b[;alpha]" or "-" for no entry.
const char* const kThemes[] = {"MidStyle", "DarkStyle", "NurvoStyle"};

// The key is the name of a QPalette::ColorRole and is turned into the role by text, so it must
// match the enumerator exactly. The values follow the order of kThemes.
struct StandardRow
{
    const char* key;
    const char* value[3];
};

// In the first column "Button" means 77 for active and inactive and 66 for disabled. "Mid" in the
// last column needs the form with slashes, because there only the inactive colour differs.
const StandardRow kStandardTable[] = {
    {"WindowText", {"230;230;230, disabled 130;130;130", "230;230;230, disabled 134;134;134", "10;10;10, disabled 128;128;128"}},
    {"Button", {"77;77;77, disabled 66;66;66", "67;67;67, disabled 81;81;81", "185;185;185, disabled 205;207;210"}},
    {"Light", {"137;137;137, disabled 112;112;112", "147;147;147, disabled 90;90;90", "245;245;245"}},
    {"Midlight", {"118;118;118, disabled 87;87;87", "129;130;132, disabled 71;72;74", "125;125;125, disabled 144;144;144"}},
    {"Dark", {"41;41;41, disabled 47;47;47", "32;32;32", "85;85;85"}},
    {"Mid", {"59;59;59, disabled 66;66;66", "61;61;61", "199;199;199 / 203;203;203 / 199;199;199"}},
    {"Text", {"255;255;255, disabled 200;200;200", "255;255;255, disabled 134;134;134", "10;10;10, disabled 199;199;199"}},
    {"BrightText", {"224;225;227, disabled 130;130;130", "227;227;227, disabled 134;134;134", "255;255;255"}},
    {"ButtonText", {"255;255;255, disabled 133;133;133", "255;255;255, disabled 134;134;134", "10;10;10, disabled 128;128;128"}},
    {"Base", {"106;106;106", "66;66;66", "246;246;246, disabled 239;239;239"}},
    {"Window", {"74;74;74", "45;45;45", "230;230;230"}},
    {"Shadow", {"96;96;96", "64;64;64", "125;125;125"}},
    {"Highlight", {"150;150;150, disabled 148;148;148", "130;130;130", "174;174;174"}},
    {"HighlightedText", {"255;255;255", "255;255;255", "255;255;255"}},
    {"Link", {"195;252;162, disabled 182;182;182", "123;250;126, disabled 0;0;238", "0;140;17, disabled 0;0;238"}},
    {"LinkVisited", {"77;131;52, disabled 139;139;139", "123;250;126, disabled 82;24;139", "0;140;17, disabled 82;24;139"}},
    {"AlternateBase", {"60;60;60", "90;90;90", "224;224;224"}},
    {"ToolTipBase", {"255;255;220", "255;255;220", "255;255;220"}},
    {"ToolTipText", {"20;20;20", "24;24;24, disabled 53;53;53", "0;0;0"}},};

struct ExtendedRow
{
    // The number is written out, not taken from the row's position, so the test pins the value of
    // each enumerator as well as its name.
    int id;
    const char* key;
    const char* value[3];
};

// The "-" entries are None in all themes, Button1 and Button2 in NurvoStyle, and
// ViewportBackground outside DarkStyle. An entry with alpha 0, such as "0;0;0;0", is something
// else: it must be present in the file.
const ExtendedRow kExtendedTable[] = {
    {0, "None", {"-", "-", "-"}},
    {1, "ToolButtonHighlight", {"13;13;13", "141;141;141", "81;81;91"}},
    {2, "MenuItemHighlight", {"46;46;46", "75;75;75", "81;81;91"}},
    {3, "Button1", {"141;141;141", "141;141;141", "-"}},
    {4, "Button2", {"171;171;171", "171;171;171", "-"}},
    {5, "Splitter1", {"255;255;255;128", "255;255;255;128", "255;255;255;128"}},
    {6, "ChartPen", {"44;44;44", "44;44;44", "0;0;0"}},
    {7, "ChartGrid", {"187;187;187", "187;187;187", "187;187;187"}},
    {8, "Layers1", {"255;0;0", "255;0;0", "255;0;0"}},
    {9, "Layers2", {"179;179;179", "179;179;179", "255;255;255"}},
    {10, "Layers3", {"30;30;30", "30;30;30", "0;0;0"}},
    {11, "ColorComponent1", {"85;85;85", "85;85;85", "85;85;85"}},
    {12, "RangeGradientSlider1", {"135;131;126", "135;135;135", "135;131;126"}},
    {13, "RangeGradientSlider2", {"255;255;255", "255;255;255", "255;255;255"}},
    {14, "ColorWidget2Pen", {"200;0;0", "200;0;0", "200;0;0"}},
    {15, "ColorPalette1", {"0;0;0;100", "0;0;0;100", "0;0;0;100"}},
    {16, "ColorPalette2", {"255;255;255;155", "255;255;255;155", "255;255;255;155"}},
    {17, "ColorPaletteDelimiter", {"255;255;255", "255;255;255", "255;255;255"}},
    {18, "ColorPaletteInnerFrame", {"217;217;217", "217;217;217", "217;217;217"}},
    {19, "ColorPaletteGradient0", {"80;80;80", "80;80;80", "119;119;119"}},
    {20, "ColorPaletteGradient1", {"185;185;185", "185;185;185", "185;185;185"}},
    {21, "ColorPaletteGradient2", {"0;0;3;0", "0;0;3;0", "0;0;3;0"}},
    {22, "ColorBasketDark", {"70;70;70", "42;42;42", "153;153;153"}},
    {23, "ColorBasketLight", {"96;96;96", "96;96;96", "255;255;255"}},
    {24, "ColorBasketSelected", {"123;123;123", "123;123;123", "255;255;255"}},
    {25, "ColorBasketNormal", {"0;0;0;0", "0;0;0;0", "0;0;0;0"}},
    {26, "ColorButton1", {"192;220;192", "192;220;192", "192;220;192"}},
    {27, "ColorButton2", {"217;217;217", "217;217;217", "217;217;217"}},
    {28, "ColorButton3", {"119;119;119", "119;119;119", "119;119;119"}},
    {29, "ColorButton4", {"185;185;185", "185;185;185", "185;185;185"}},
    {30, "ColorButton5", {"255;255;255", "255;255;255", "255;255;255"}},
    {31, "ComponentDark", {"44;44;44", "37;37;37", "162;162;162"}},
    {32, "ComponentLight", {"119;119;119", "119;119;119", "255;255;255"}},
    {33, "ViewportTilteScheme", {"255;255;255;160", "255;255;255;160", "255;255;255;160"}},
    {34, "ZipViewUiBase", {"64;64;64", "64;64;64", "255;255;255"}},
    {35, "ZipViewUiHighlight", {"119;119;119", "119;119;119", "176;176;176"}},
    {36, "ZipViewUiText", {"22;24;26", "26;26;26", "112;112;112"}},
    {37, "OverlayEdge", {"255;160;0", "255;160;0", "0;160;255"}},
    {38, "OverlayTransparent", {"255;160;0;100", "255;160;0;100", "0;160;255;100"}},
    {39, "SwatchesLine", {"85;85;85", "85;85;85", "85;85;85"}},
    {40, "HintText", {"232;232;232", "232;232;232", "255;255;255"}},
    {41, "HintBackground", {"102;102;102", "102;102;102", "116;116;116"}},
    {42, "SepartingLines", {"112;112;112", "112;112;112", "112;112;112"}},
    {43, "TabLineHighlight", {"165;165;165", "179;179;179", "85;85;85"}},
    {44, "TabLineShadow", {"66;66;66", "96;96;96", "161;161;161"}},
    {45, "TabShadow", {"94;94;94", "70;70;70", "199;199;199"}},
    {46, "TabBorder", {"96;96;96", "96;96;96", "255;255;255"}},
    {47, "WindowTitle", {"190;190;190", "174;175;178", "75;75;75"}},
    {48, "WindowBorder", {"96;96;96", "147;147;147", "125;125;125"}},
    {49, "RulersBackground", {"165;165;165", "176;176;176", "255;255;255"}},
    {50, "RulersMarks", {"48;48;48", "32;32;32", "0;0;0"}},
    {51, "RulersMouseMark", {"136;136;136", "136;136;136", "136;136;136"}},
    {52, "NavigatorTicks", {"160;160;160", "160;160;160", "136;136;136"}},
    {53, "RollupHeaderColor", {"64;64;64", "38;38;38", "200;200;200"}},
    {54, "IndicatorArrowBase", {"194;194;194", "194;194;194", "85;85;85"}},
    {55, "IndicatorArrowShadow", {"126;126;126", "121;123;126", "85;85;85"}},
    {56, "IndicatorArrowHidhlight", {"255;255;255", "255;255;255", "255;255;255"}},
    {57, "IndicatorArrowDisabled", {"126;126;126", "126;126;126", "200;200;200"}},
    {58, "SliderFrame", {"41;41;41", "41;41;41", "100;100;100"}},
    {59, "SliderArrow", {"224;225;227", "165;166;167", "100;100;100"}},
    {60, "TopBarBackground", {"64;64;64", "64;64;64", "106;106;106"}},
    {61, "ProgressBarBackground", {"74;74;74", "74;74;74", "200;200;200"}},
    {62, "ProgressBarItem", {"136;136;136", "136;136;136", "106;106;106"}},
    {63, "ShowCaseCheckedItem", {"131;131;131", "131;131;131", "198;198;198"}},
    {64, "WindowBase", {"74;74;74", "45;45;45", "224;224;224"}},
    {65, "WindowAlternateBase", {"99;99;99", "51;51;51", "217;217;217"}},
    {66, "ViewportBackground", {"-", "76;76;76", "-"}},
    {67, "DualSliderMiddleArea", {"165;165;165", "129;130;133", "81;81;91"}},
};

QColor parseColor(const QString& text)
{
    // The trim matters for cells with slashes, whose pieces keep the blanks around them. At least
    // three parts are required, since they are indexed without a check; with only three the colour
    // stays opaque.
    const QStringList parts = text.trimmed().split(QLatin1Char(';'));
    QColor color(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    if (parts.size() == 4)
        color.setAlpha(parts[3].toInt());
    return color;
}

// Active, inactive, disabled.
std::array<QColor, 3> parseGroups(const QString& text)
{
    // Tested first, because this form names its three groups in order and has no "disabled" word
    // to split at.
    if (text.contains(QLatin1Char('/'))) {
        const QStringList parts = text.split(QLatin1Char('/'));
        return {parseColor(parts[0]), parseColor(parts[1]), parseColor(parts[2])};
    }
    const QStringList parts = text.split(QLatin1String(", disabled "));
    const QColor normal = parseColor(parts[0]);
    // A cell without ", disabled " gives a single part, and the disabled group then falls back to
    // it: "45;45;45" yields the same colour three times, while "67;67;67, disabled 81;81;81"
    // yields 67, 67 and 81.
    return {normal, normal, parseColor(parts.value(1, parts[0]))};
}

QString themeFile(int theme, const char* name)
{
    // Gives for example ":/Styles/DarkStyle/Standard.palette". The leading colon makes it a Qt
    // resource path, so it opens only once the bundle is registered.
    return QStringLiteral(":/Styles/%1/%2").arg(QLatin1String(kThemes[theme]), QLatin1String(name));
}

class ThemePaletteTest : public testing::Test
{
protected:
    // The first style object of the process registers the style bundle.
    static void SetUpTestSuite() { NurvoStyle registersTheBundle; }
};

TEST_F(ThemePaletteTest, StandardPalettesMatchTheTables)
{
    // Same order as the array parseGroups returns, because one index runs through both.
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    // A role the file leaves out would keep this colour.
    const QPalette defaults(QColor(1, 2, 3));
    for (int theme = 0; theme < 3; ++theme) {
        SCOPED_TRACE(kThemes[theme]);
        QFile file(themeFile(theme, "Standard.palette"));
        // Stops the test at a file that cannot be opened, which would otherwise show up as a long
        // list of wrong colours.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QPalette palette = XmlPaletteReader(&file).readStdPalette(defaults);
        for (const StandardRow& row : kStandardTable) {
            SCOPED_TRACE(row.key);
            const auto role = QPalette::ColorRole(roles.keyToValue(row.key));
            const std::array<QColor, 3> expected = parseGroups(QLatin1String(row.value[theme]));
            for (int g = 0; g < 3; ++g) {
                // The colour alone would also match a brush that paints nothing, so the pattern is
                // checked as well.
                EXPECT_EQ(palette.brush(groups[g], role).style(), Qt::SolidPattern);
                EXPECT_EQ(palette.color(groups[g], role), expected[g]) << "group " << g;
            }
        }
    }
}

TEST_F(ThemePaletteTest, ExtendedPalettesMatchTheTables)
{
    const QMetaEnum ids = QMetaEnum::fromType<Skin::ColorId>();
    // The table has rows 0 to 67. An id added to the enumeration fails here until it gets a row,
    // and the loop over ids in the last test uses the same count.
    ASSERT_EQ(ids.keyCount(), 68);
    for (const ExtendedRow& row : kExtendedTable)
        EXPECT_STREQ(ids.valueToKey(row.id), row.key);

    // No cell of the table holds 1;2;3 with alpha 4, so getting this colour back means that the
    // file has no entry for the id.
    const QColor absent(1, 2, 3, 4);
    for (int theme = 0; theme < 3; ++theme) {
        SCOPED_TRACE(kThemes[theme]);
        QFile file(themeFile(theme, "Extended.palette"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const ExtendedPalette palette = XmlPaletteReader(&file).readExtPalette(ExtendedPalette());
        for (const ExtendedRow& row : kExtendedTable) {
            SCOPED_TRACE(row.key);
            const QString value = QLatin1String(row.value[theme]);
            // For "-" the lookup must return the fallback, so an entry that a theme is not meant
            // to have fails just as a wrong colour does.
            EXPECT_EQ(palette.getColor(Skin::ColorId(row.id), absent), value == QLatin1String("-") ? absent : parseColor(value));
        }
    }
}

// WCAG 2 relative luminance of an sRGB colour.
double luminance(const QColor& c)
{
    // Undoes the sRGB transfer curve, linear near black and a power above it, since luminance adds
    // up amounts of light and not the stored channel values.
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1, and for a grey the result is
    // simply its linear channel value.
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

// The hint panes' body text is read at length: every theme gives it the contrast WCAG asks of
// body text (4.5:1), as the shipped theme files hold it.
TEST_F(ThemePaletteTest, HintPaneTextIsReadableInEveryTheme)
{
    for (int theme = 0; theme < 3; ++theme) {
        SCOPED_TRACE(kThemes[theme]);
        QFile file(themeFile(theme, "Extended.palette"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const ExtendedPalette palette = XmlPaletteReader(&file).readExtPalette(ExtendedPalette());
        const QColor absent(1, 2, 3, 4);
        const QColor text = palette.getColor(Skin::HintText, absent);
        const QColor base = palette.getColor(Skin::HintBackground, absent);
        // Without these two checks a missing entry would let the fallback colour into the contrast
        // calculation.
        ASSERT_NE(text, absent);
        ASSERT_NE(base, absent);
        // Sorting the two keeps the ratio at 1 or above whichever of text and background is the
        // lighter.
        const double lighter = std::max(luminance(text), luminance(base));
        const double darker = std::min(luminance(text), luminance(base));
        // There is little room: 232 on 102 has luminances of about 0.807 and 0.133, and 0.857 /
        // 0.183 is about 4.69. White on 116 in NurvoStyle gives about 4.67. Raising the background
        // from 102 to 105 would already fall below 4.5.
        EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << text.name().toStdString() << " on " << base.name().toStdString();
    }
}

TEST_F(ThemePaletteTest, SkinColorsFollowTheInstalledStyle)
{
    const QColor fallback(1, 2, 3, 4);
    // The application takes ownership of the style and deletes the one it replaces, so nothing is
    // deleted here.
    QApplication::setStyle(new MidStyle);
    // Chosen because MidStyle has no entry for this id and DarkStyle has one. The same call after
    // the switch therefore shows that the lookup follows the installed style.
    EXPECT_EQ(Skin::getColor(Skin::ViewportBackground, fallback), fallback);
    EXPECT_EQ(Skin::getColor(Skin::ToolButtonHighlight, fallback), QColor(13, 13, 13));

    QApplication::setStyle(new DarkStyle);
    EXPECT_EQ(Skin::getColor(Skin::ViewportBackground, fallback), QColor(76, 76, 76));

    // A style that is not skinned has no theme colours at all.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (int id = 0; id < 68; ++id)
        EXPECT_EQ(Skin::getColor(Skin::ColorId(id), fallback), fallback) << id;
}

} // namespace
