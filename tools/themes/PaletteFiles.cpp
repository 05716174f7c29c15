#include "PaletteFiles.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace Themes {

namespace {

struct StdRow
{
    const char* key;
    const char* values[3];
};

struct ExtRow
{
    int id;
    const char* key;
    const char* values[3];
};

// A standard value as the tables write it: one colour for all three groups, a colour
// followed by ", disabled" and the disabled group's colour, or "active / inactive / disabled".
// key, MidStyle, DarkStyle, NurvoStyle
const StdRow kStandard[] = {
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
    {"ToolTipText", {"20;20;20", "24;24;24, disabled 53;53;53", "0;0;0"}},
};

// id, key, MidStyle, DarkStyle, NurvoStyle ("-": no entry)
const ExtRow kExtended[] = {
    {0, "None", {"-", "-", "-"}},
    {1, "ToolButtonHighlight", {"13;13;13", "141;141;141", "81;81;91"}},
    {2, "MenuItemHighlight", {"46;46;46", "75;75;75", "81;81;91"}},
    {3, "Button1", "141;141;141", "141;141;141", "-"},
    {4, "Button2", "171;171;171", "171;171;171", "-"},
    {5, "Splitter1", "255;255;255;128", "255;255;255;128", "255;255;255;128"},
    {6, "ChartPen", {"44;44;44", "44;44;44", "0;0;0"}},
    {7, "ChartGrid", {"187;187;187", "187;187;187", "187;187;187"}},
    {8, "Layers1", "255;0;0", "255;0;0", "255;0;0"},
    {9, "Layers2", "179;179;179", "179;179;179", "255;255;255"},
    {10, "Layers3", "30;30;30", "30;30;30", "0;0;0"},
    {11, "ColorComponent1", "85;85;85", "85;85;85", "85;85;85"},
    {12, "RangeGradientSlider1", "135;131;126", "135;135;135", "135;131;126"},
    {13, "RangeGradientSlider2", "255;255;255", "255;255;255", "255;255;255"},
    {14, "ColorWidget2Pen", "200;0;0", "200;0;0", "200;0;0"},
    {15, "ColorPalette1", "0;0;0;100", "0;0;0;100", "0;0;0;100"},
    {16, "ColorPalette2", "255;255;255;155", "255;255;255;155", "255;255;255;155"},
    {17, "ColorPaletteDelimiter", {"255;255;255", "255;255;255", "255;255;255"}},
    {18, "ColorPaletteInnerFrame", {"217;217;217", "217;217;217", "217;217;217"}},
    {19, "ColorPaletteGradient0", "80;80;80", "80;80;80", "119;119;119"},
    {20, "ColorPaletteGradient1", "185;185;185", "185;185;185", "185;185;185"},
    {21, "ColorPaletteGradient2", "0;0;3;0", "0;0;3;0", "0;0;3;0"},
    {22, "ColorBasketDark", {"70;70;70", "42;42;42", "153;153;153"}},
    {23, "ColorBasketLight", {"96;96;96", "96;96;96", "255;255;255"}},
    {24, "ColorBasketSelected", {"123;123;123", "123;123;123", "255;255;255"}},
    {25, "ColorBasketNormal", {"0;0;0;0", "0;0;0;0", "0;0;0;0"}},
    {26, "ColorButton1", "192;220;192", "192;220;192", "192;220;192"},
    {27, "ColorButton2", "217;217;217", "217;217;217", "217;217;217"},
    {28, "ColorButton3", "119;119;119", "119;119;119", "119;119;119"},
    {29, "ColorButton4", "185;185;185", "185;185;185", "185;185;185"},
    {30, "ColorButton5", "255;255;255", "255;255;255", "255;255;255"},
    {31, "ComponentDark", {"44;44;44", "37;37;37", "162;162;162"}},
    {32, "ComponentLight", {"119;119;119", "119;119;119", "255;255;255"}},
    {33, "ViewportTilteScheme", {"255;255;255;160", "255;255;255;160", "255;255;255;160"}},
    {34, "ZipViewUiBase", {"64;64;64", "64;64;64", "255;255;255"}},
    {35, "ZipViewUiHighlight", {"119;119;119", "119;119;119", "176;176;176"}},
    {36, "ZipViewUiText", {"22;24;26", "26;26;26", "112;112;112"}},
    {37, "OverlayEdge", {"255;160;0", "255;160;0", "0;160;255"}},
    {38, "OverlayTransparent", {"255;160;0;100", "255;160;0;100", "0;160;255;100"}},
    {39, "SwatchesLine", {"85;85;85", "85;85;85", "85;85;85"}},
    // Body text on the hint panes keeps at least 4.5:1 contrast.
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

int column(const QString& theme)
{
    const QStringList order{"MidStyle", "DarkStyle", "NurvoStyle"};
    const int i = order.indexOf(theme);
    if (i < 0) {
        std::fprintf(stderr, "make_themes: no palette for %s\n", qPrintable(theme));
        std::exit(1);
    }
    return i;
}

const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE palette>\n"
                    "<palette version=\"1.0\">\n";
const char* kTail = "</palette>\n";

} // namespace

QByteArray standardPaletteFile(const QString& theme)
{
    const int c = column(theme);
    QByteArray out(kHead);
    for (const StdRow& row : kStandard) {
        const QString v = QString::fromLatin1(row.values[c]);
        QString active = v, inactive = v, disabled = v;
        if (v.contains(QLatin1String(" / "))) {
            const QStringList parts = v.split(QStringLiteral(" / "));
            active = parts.value(0);
            inactive = parts.value(1);
            disabled = parts.value(2);
        } else if (v.contains(QLatin1String(", disabled "))) {
            const QStringList parts = v.split(QStringLiteral(", disabled "));
            active = inactive = parts.value(0);
            disabled = parts.value(1);
        }
        out += QStringLiteral("    <color name=\"%1\" active=\"%2\" inactive=\"%3\" disabled=\"%4\"/>\n")
                   .arg(QLatin1String(row.key), active, inactive, disabled)
                   .toUtf8();
    }
    return out + kTail;
}

QByteArray extendedPaletteFile(const QString& theme)
{
    const int c = column(theme);
    QByteArray out(kHead);
    for (const ExtRow& row : kExtended) {
        QString v = QString::fromLatin1(row.values[c]);
        if (v == QLatin1String("-"))
            continue;
        // The shipped files always carry the alpha part.
        if (v.count(QLatin1Char(';')) == 2)
            v += QStringLiteral(";255");
        out += QStringLiteral("    <color name=\"%1\" active=\"%2\"/>\n")
                   .arg(QLatin1String(row.key), v)
                   .toUtf8();
    }
    return out + kTail;
}

} // namespace Themes
