/*
 * Turns a rich text document into the descriptor tree of an editable Photoshop type layer and
 * writes that tree as a tagged block. WriteTextEngineData has CollectTextRuns split the document
 * into paragraph and style runs with a font table, builds the engine and resource dictionaries
 * from them, and adds the placement matrix. The result rests in the record's textDescriptor until
 * WriteTextLayerData writes it with WriteLayerTextData. Style runs name fonts by index, so both
 * dictionaries must come from the same PsdTextRuns. A record whose descriptor is empty gets no
 * block.
 */
#include "fileformat/psd/PsdTextLayers.h"

#include "base/MatrixDynamic.h"
#include "fileformat/psd/PSDLayerStruct.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdNodes_p.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Nurvo::Document::FileFormat {

namespace {

// Type keys attached to descriptor items and to the engine data node: text, integer, double and
// raw data.
constexpr quint32 kText = PsdKey("TEXT");
constexpr quint32 kLong = PsdKey("long");
constexpr quint32 kDoub = PsdKey("doub");
constexpr quint32 kTdta = PsdKey("tdta");

// Reads a big-endian word, the byte order of OpenType tables: bytes 01 02 give 258. It does no
// range check, so the caller makes sure that at + 1 lies inside the array.
quint16 be16(const QByteArray& b, int at)
{
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}

// The regular face of an installed family; false for a family Qt would only substitute.
bool findFace(const QString& family, QRawFont& face)
{
    if (family.isEmpty())
        return false;
    const QFont font(family);
    // QFontInfo reports the family actually used, so a substituted font shows up as a different
    // name. Without this test the tables of the substitute would be read as if they belonged to
    // the requested family.
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
        return false;
    face = QRawFont::fromFont(font);
    return face.isValid();
}

// Name id 6 of an OpenType "name" table: the Windows (UTF-16) record first, else the Mac one.
QString postScriptName(const QByteArray& table)
{
    // The table header takes six bytes: format, record count and offset of the string storage.
    if (table.size() < 6)
        return {};
    const int count = be16(table, 2);
    const int strings = be16(table, 4);
    QString mac;
    for (int i = 0; i < count; ++i) {
        // Records are 12 bytes long and follow the header, so the third one starts at 6 + 24 = 30.
        const int at = 6 + 12 * i;
        // Later records lie even further on, so a truncated table ends the search.
        if (at + 12 > table.size())
            break;
        const int platform = be16(table, at);
        if (be16(table, at + 6) != 6)
            continue;
        const int length = be16(table, at + 8);
        // A record's offset counts from the string storage, not from the start of the table.
        const int start = strings + be16(table, at + 10);
        // A string that runs past the table skips this record only; another one may still be
        // usable.
        if (start + length > table.size())
            continue;
        const QByteArray bytes = table.mid(start, length);
        // Platform 0 (Unicode) is stored as UTF-16 like platform 3, so both are decoded the same
        // way and end the search.
        if (platform == 3 || platform == 0) {
            QString name;
            // The bound k + 1 drops an odd last byte instead of reading past the end.
            for (int k = 0; k + 1 < bytes.size(); k += 2)
                name.append(QChar(be16(bytes, k)));
            if (!name.isEmpty())
                return name;
        } else if (platform == 1 && mac.isEmpty()) {
            // Only remembered, because a UTF-16 record may still follow. PostScript names are
            // ASCII, where Mac Roman and Latin-1 agree.
            mac = QString::fromLatin1(bytes);
        }
    }
    return mac;
}

PDataNode value(const QByteArray& name, const QVariant& v)
{
    return PDataNode(name, v);
}

// An array of numbers: a data node marked "Array" with one value per element.
template <class Values>
PDataNode numbers(const QByteArray& name, const Values& values)
{
    PDataNode node;
    node->name = name;
    // The mark tells a list with one element, or none, from a plain value.
    node.SetAttribute("Type", QByteArray("Array"));
    for (const auto& v : values)
        node.AddValue(v);
    return node;
}

// A braced list cannot be deduced by the template above, so this overload names the type. It also
// makes every element a double, even where the caller writes whole numbers.
PDataNode reals(const QByteArray& name, std::initializer_list<double> values)
{
    return numbers(name, values);
}

// An array whose elements are containers; it starts empty and element() appends to it.
PContainerNode dictionaries(const QByteArray& name)
{
    PContainerNode node(name);
    node.SetAttribute("Type", QByteArray("Array"));
    return node;
}

// Elements of an array of dictionaries are named by their index; the names are not written.
PContainerNode element(const PContainerNode& array)
{
    // The name is taken from the size before the append, so the first element is "0" and the
    // second "1".
    PContainerNode node(QByteArray::number(qulonglong(array->containers.size())));
    // The array and the caller share one node through their handles, so callers can fill the
    // returned element after it has been appended.
    array->containers.push_back(node);
    return node;
}

// Alpha comes first: opaque black is 1, 0, 0, 0.
PContainerNode colour(const QByteArray& name, double a, double r, double g, double b)
{
    PContainerNode node(name);
    node.AddNode(value("Type", 1));
    node.AddNode(reals("Values", {a, r, g, b}));
    return node;
}

// Maps Qt's alignment bits through a table indexed by the value minus one: left 1 gives 0, right 2
// gives 1, centre 4 gives 2 and justify 8 gives 6. An unset alignment, a combination of flags or a
// value above 8 falls back to 0, left.
int justification(const QTextFormat& format)
{
    static const int kTable[8] = {0, 1, 0, 2, 0, 0, 0, 6};
    const int a = format.intProperty(QTextFormat::BlockAlignment);
    const int k = a != 0 ? a - 1 : 0;
    return k >= 0 && k < 8 ? kTable[k] : 0;
}

// The paragraph properties; a zero format gives the sheet's defaults.
void paragraphProperties(const PContainerNode& p, int justify, double indent, double start, double end)
{
    p.AddNode(value("Justification", justify));
    p.AddNode(value("FirstLineIndent", indent));
    p.AddNode(value("StartIndent", start));
    p.AddNode(value("EndIndent", end));
    p.AddNode(value("SpaceBefore", 0.0));
    p.AddNode(value("SpaceAfter", 0.0));
    p.AddNode(value("AutoHyphenate", true));
    p.AddNode(value("HyphenatedWordSize", 6));
    p.AddNode(value("PreHyphen", 2));
    p.AddNode(value("PostHyphen", 2));
    p.AddNode(value("ConsecutiveHyphens", 8));
    p.AddNode(value("Zone", 36.0));
    p.AddNode(reals("WordSpacing", {0.8, 1.0, 1.33}));
    p.AddNode(reals("LetterSpacing", {0.0, 0.0, 0.0}));
    p.AddNode(reals("GlyphSpacing", {1.0, 1.0, 1.0}));
    p.AddNode(value("AutoLeading", 1.2));
    p.AddNode(value("LeadingType", 0));
    p.AddNode(value("Hanging", false));
    p.AddNode(value("Burasagari", false));
    p.AddNode(value("KinsokuOrder", 0));
    p.AddNode(value("EveryLineComposer", false));
}

// What the style properties of a run and of the normal style sheet differ in.
struct StyleValues
{
    int font = 0;
    double size = 12;
    bool fauxBold = false;
    bool fauxItalic = false;
    double leading = 0;
    int caps = 0;
    int baseline = 0;
    bool underline = false;
    bool strikethrough = false;
    int direction = 1;
    // Alpha, red, green, blue, in the order colour() takes them; the default is opaque black.
    double fill[4] = {1, 0, 0, 0};
};

// Writes the complete set of properties for a run as well as for the normal sheet, so a run states
// its own values even where they equal the defaults.
void styleProperties(const PContainerNode& s, const StyleValues& v)
{
    s.AddNode(value("Font", v.font));
    s.AddNode(value("FontSize", v.size));
    s.AddNode(value("FauxBold", v.fauxBold));
    s.AddNode(value("FauxItalic", v.fauxItalic));
    s.AddNode(value("AutoLeading", true));
    s.AddNode(value("Leading", v.leading));
    s.AddNode(value("HorizontalScale", 1.0));
    s.AddNode(value("VerticalScale", 1.0));
    s.AddNode(value("Tracking", 0));
    s.AddNode(value("AutoKerning", true));
    s.AddNode(value("Kerning", 0));
    s.AddNode(value("BaselineShift", 0.0));
    s.AddNode(value("FontCaps", v.caps));
    s.AddNode(value("FontBaseline", v.baseline));
    s.AddNode(value("Underline", v.underline));
    s.AddNode(value("Strikethrough", v.strikethrough));
    s.AddNode(value("Ligatures", true));
    s.AddNode(value("DLigatures", false));
    s.AddNode(value("BaselineDirection", v.direction));
    s.AddNode(value("Tsume", 0.0));
    s.AddNode(value("StyleRunAlignment", 2));
    s.AddNode(value("Language", 0));
    s.AddNode(value("NoBreak", false));
    s.AddNode(value("FillFlag", true));
    s.AddNode(value("StrokeFlag", false));
    s.AddNode(value("FillFirst", false));
    s.AddNode(value("YUnderline", 1));
    s.AddNode(value("OutlineWidth", 1.0));
    s.AddNode(colour("FillColor", v.fill[0], v.fill[1], v.fill[2], v.fill[3]));
    s.AddNode(colour("StrokeColor", 1.0, 0.0, 0.0, 0.0));
}

PContainerNode adjustments()
{
    PContainerNode a("Adjustments");
    a.AddNode(reals("Axis", {1.0, 0.0, 1.0}));
    a.AddNode(reals("XY", {0.0, 0.0}));
    return a;
}

// Wraps a "Properties" container; an empty one serves as the default run data.
PContainerNode paragraphSheet(const PContainerNode& properties)
{
    PContainerNode sheet("ParagraphSheet");
    sheet.AddNode(value("DefaultStyleSheet", 0));
    sheet.AddNode(properties);
    return sheet;
}

// Opens a style run of `format` with its font table entry.
void openRun(PsdTextRuns& runs, int length, const QTextCharFormat& format)
{
    // styleLengths, styleFormats and styleFonts are parallel arrays, so both ways out of this
    // function must have added one entry to each of them.
    runs.styleLengths.push_back(length);
    runs.styleFormats.push_back(format);
    const QFont font = format.font();
    const QString name = psdFontName(font);
    const int flags = PsdSyntheticFlags(font);
    // Name and synthetic flags together identify an entry: the same face used once plainly and
    // once with simulated bold takes two entries.
    const auto found = std::find_if(runs.fonts.begin(), runs.fonts.end(),
                                    [&](const PSDFont& f) { return f.name == name && f.synthetic == flags; });
    if (found != runs.fonts.end()) {
        runs.styleFonts.push_back(found->index);
        return;
    }
    // The index equals the position in `fonts`. BuildEngineDict uses it as a subscript, and
    // BuildResourceDict writes the fonts in the same order.
    const int index = int(runs.fonts.size());
    runs.styleFonts.push_back(index);
    runs.fonts.push_back(PSDFont{index, name, flags});
}

} // namespace

// Gives the PostScript name from the font file when the family is installed, else the family name
// without spaces, so "Open Sans" becomes "OpenSans".
QString psdFontName(const QFont& font)
{
    QString name;
    try {
        QRawFont face;
        if (findFace(font.family(), face))
            name = postScriptName(face.fontTable("name"));
    } catch (...) {
        name.clear();
    }
    if (name.isEmpty()) {
        // Qt 5 keeps no window-system name of a font; its family stands in for it.
        name = font.family();
        name.remove(QLatin1Char(' '));
    }
    return name;
}

// Tells which styles have to be simulated because the family's regular face does not have them: 1
// for italic, 2 for bold, 3 for both. If the family is not installed, the requested styles are
// reported unchanged.
int PsdSyntheticFlags(const QFont& font)
{
    // On Qt 5's weight scale 50 is normal and 75 bold, so in-between weights such as DemiBold
    // count as bold too.
    bool bold = font.weight() > 50;
    bool italic = font.style() != QFont::StyleNormal;
    QRawFont face;
    if (findFace(font.family(), face)) {
        const QByteArray head = face.fontTable("head");
        // Byte 45 is the low byte of the macStyle word at offset 44, so at least 46 bytes are
        // needed. There bit 0 is bold and bit 1 italic, the reverse of the result's bits.
        if (head.size() > 45) {
            const auto style = quint8(head[45]);
            if (style & 1)
                bold = false;
            if (style & 2)
                italic = false;
        }
    }
    return (italic ? 1 : 0) | (bold ? 2 : 0);
}

// Splits the document into runs whose lengths, for paragraphs and styles alike, add up to the
// plain text plus one final separator. "ab" and "cd" in a single format give paragraph lengths 3
// and 3 and one style run of 2 + 1 + 2 + 1 = 6. BuildEngineDict appends the matching carriage
// return to the text.
PsdTextRuns CollectTextRuns(const QTextDocument& document)
{
    PsdTextRuns runs;
    QTextCharFormat previous;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        runs.paragraphLengths.push_back(block.length());
        runs.paragraphFormats.push_back(block.blockFormat());
        // A block's length includes its separator, which belongs to no fragment; what is left
        // after the fragments is therefore that separator.
        int remaining = block.length();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            remaining -= fragment.length();
            const QTextCharFormat format = fragment.charFormat();
            // The comparison reaches across paragraph borders, so text that goes on in the same
            // format stays in one run.
            if (!runs.styleLengths.empty() && format == previous)
                runs.styleLengths.back() += fragment.length();
            else
                openRun(runs, fragment.length(), format);
            previous = format;
        }
        if (remaining == 0)
            continue;
        if (runs.styleLengths.empty()) {
            // An empty first paragraph: its separator opens the first run in the block's format.
            openRun(runs, remaining, block.charFormat());
            previous = block.charFormat();
        } else {
            // The separator joins the run before it, so an empty paragraph later in the text opens
            // no run of its own.
            runs.styleLengths.back() += remaining;
        }
    }
    return runs;
}

// Builds the part of the engine data that describes this text: the string, the paragraph and style
// runs over it, and the shape it flows in. Run lengths and run arrays are written from the same
// vectors, so entry n of one belongs to entry n of the other.
PContainerNode BuildEngineDict(const PsdTextRuns& runs, const QString& text, const TextLayer::sDataHolder& holder)
{
    // Box text needs both sides positive; with either one at zero or below, the layer is point
    // text.
    const bool box = holder.boxSize.width > 0 && holder.boxSize.height > 0;
    const Detail::SizeT<int> bounds = holder.BoundsSize();
    PContainerNode dict("EngineDict");
    dict.AddNode(value("AntiAlias", holder.antialias ? 3 : 0));
    dict.AddNode(value("UseFractionalGlyphWidths", true));
    PContainerNode editor("Editor");
    // toPlainText leaves out the last block's separator, but the run lengths count it. Without
    // this character the runs would be one longer than the text.
    editor.AddNode(value("Text", text + QChar(0x0D)));
    dict.AddNode(editor);

    PContainerNode paragraphs("ParagraphRun");
    paragraphs.AddNode(numbers("RunLengthArray", runs.paragraphLengths));
    paragraphs.AddNode(value("IsJoinable", 1));
    PContainerNode defaults("DefaultRunData");
    defaults.AddNode(paragraphSheet(PContainerNode("Properties")));
    defaults.AddNode(adjustments());
    paragraphs.AddNode(defaults);
    PContainerNode paragraphArray = dictionaries("RunArray");
    // One element per paragraph, in the order of the lengths written above.
    for (const QTextBlockFormat& format : runs.paragraphFormats) {
        PContainerNode run = element(paragraphArray);
        PContainerNode properties("Properties");
        paragraphProperties(properties, justification(format), format.doubleProperty(QTextFormat::TextIndent),
                            format.doubleProperty(QTextFormat::BlockLeftMargin),
                            format.doubleProperty(QTextFormat::BlockRightMargin));
        run.AddNode(paragraphSheet(properties));
        run.AddNode(adjustments());
    }
    paragraphs.AddNode(paragraphArray);
    dict.AddNode(paragraphs);

    PContainerNode styles("StyleRun");
    styles.AddNode(numbers("RunLengthArray", runs.styleLengths));
    styles.AddNode(value("IsJoinable", 2));
    PContainerNode styleDefaults("DefaultRunData");
    PContainerNode defaultSheet("StyleSheet");
    defaultSheet.AddNode(PContainerNode("StyleSheetData"));
    styleDefaults.AddNode(defaultSheet);
    styles.AddNode(styleDefaults);
    PContainerNode styleArray = dictionaries("RunArray");
    for (std::size_t r = 0; r < runs.styleFormats.size(); ++r) {
        const QTextCharFormat& format = runs.styleFormats[r];
        const QFont font = format.font();
        const int f = runs.styleFonts[r];
        // The synthetic flags come from the run's font entry; an index outside the table counts as
        // no simulated style.
        const int synthetic = f >= 0 && std::size_t(f) < runs.fonts.size() ? runs.fonts[std::size_t(f)].synthetic : 0;
        StyleValues v;
        v.font = f;
        // Points to pixels at the layer's vertical resolution: 12 points at 300 dpi are 12 * 300 /
        // 72 = 50.
        v.size = font.pointSizeF() * holder.resolution.y / 72.0;
        // Set when the format asks for bold and the face lacks it; if the regular face is already
        // bold, its flag is 0 and nothing is simulated.
        v.fauxBold = font.weight() >= 51 && (synthetic & 2);
        v.fauxItalic = font.style() != QFont::StyleNormal && (synthetic & 1);
        v.leading = 0.01;
        const int caps = format.intProperty(QTextFormat::FontCapitalization);
        // Small capitals give 1 and all capitals 2; Qt's other settings, such as all lowercase,
        // give 0.
        v.caps = caps == QFont::SmallCaps ? 1 : caps == QFont::AllUppercase ? 2 : 0;
        const int align = format.intProperty(QTextFormat::TextVerticalAlignment);
        v.baseline = align == QTextCharFormat::AlignSuperScript ? 1 : align == QTextCharFormat::AlignSubScript ? 2 : 0;
        v.underline = font.underline();
        v.strikethrough = font.strikeOut();
        v.direction = 1;
        // A run without a foreground brush yields Qt's default brush, whose colour is opaque
        // black.
        const QColor c = format.brushProperty(QTextFormat::ForegroundBrush).color();
        v.fill[0] = c.alphaF();
        v.fill[1] = c.redF();
        v.fill[2] = c.greenF();
        v.fill[3] = c.blueF();
        PContainerNode data("StyleSheetData");
        styleProperties(data, v);
        PContainerNode sheet("StyleSheet");
        sheet.AddNode(data);
        // Appends the element first and fills it through the shared handle.
        element(styleArray).AddNode(sheet);
    }
    styles.AddNode(styleArray);
    dict.AddNode(styles);

    PContainerNode grid("GridInfo");
    grid.AddNode(value("GridIsOn", false));
    grid.AddNode(value("ShowGrid", false));
    grid.AddNode(value("GridSize", 18.0));
    grid.AddNode(value("GridLeading", 22.0));
    grid.AddNode(value("AlignLineHeightToGridFlags", false));
    grid.AddNode(colour("GridColor", 0.0, 0.0, 0.0, 1.0));
    grid.AddNode(colour("GridLeadingFillColor", 0.0, 0.0, 0.0, 1.0));
    dict.AddNode(grid);

    // The same shape type goes into three nodes below, 1 for box text and 0 for point text, and
    // they have to agree.
    const int s = box ? 1 : 0;
    // Named "0" by hand, as it is appended directly to Children and not through element().
    PContainerNode shape("0");
    shape.AddNode(value("ShapeType", s));
    shape.AddNode(value("Procession", 0));
    PContainerNode lines("Lines");
    lines.AddNode(value("WritingDirection", 0));
    // An empty list still yields a node marked as an array.
    lines.AddNode(reals("Children", {}));
    shape.AddNode(lines);
    PContainerNode photoshop("Photoshop");
    photoshop.AddNode(value("ShapeType", s));
    PContainerNode base("Base");
    base.AddNode(value("ShapeType", s));
    // The three points are the unit axes and the origin, an identity. Rotation, shear, scale and
    // position are carried by the "Transform" node of WriteTextEngineData.
    base.AddNode(reals("TransformPoint0", {1.0, 0.0}));
    base.AddNode(reals("TransformPoint1", {0.0, 1.0}));
    base.AddNode(reals("TransformPoint2", {0.0, 0.0}));
    photoshop.AddNode(base);
    // Box text states its rectangle from the holder's bounds, while point text states just its
    // base point, the origin.
    if (box)
        photoshop.AddNode(reals("BoxBounds", {0.0, 0.0, double(bounds.width), double(bounds.height)}));
    else
        photoshop.AddNode(reals("PointBase", {0.0, 0.0}));
    PContainerNode cookie("Cookie");
    cookie.AddNode(photoshop);
    shape.AddNode(cookie);
    PContainerNode children = dictionaries("Children");
    children->containers.push_back(shape);
    PContainerNode shapes("Shapes");
    shapes.AddNode(value("WritingDirection", 0));
    shapes.AddNode(children);
    PContainerNode rendered("Rendered");
    rendered.AddNode(value("Version", 1));
    rendered.AddNode(shapes);
    dict.AddNode(rendered);
    return dict;
}

// Builds the resources that runs refer to by index: line breaking sets, the normal paragraph and
// style sheets, and the fonts. `fonts` must be the table of the runs written in the engine
// dictionary.
PContainerNode BuildResourceDict(const std::vector<PSDFont>& fonts, const QFont& defaultFont)
{
    PContainerNode dict("ResourceDict");
    // Both zeros are indices: the first entry of StyleSheetSet and of ParagraphSheetSet below,
    // which hold one entry each.
    dict.AddNode(value("TheNormalStyleSheet", 0));
    dict.AddNode(value("TheNormalParagraphSheet", 0));
    dict.AddNode(value("SuperscriptSize", 0.583));
    dict.AddNode(value("SuperscriptPosition", 0.333));
    dict.AddNode(value("SubscriptSize", 0.583));
    dict.AddNode(value("SubscriptPosition", 0.333));
    dict.AddNode(value("SmallCapSize", 0.7));

    // Builds a string from UTF-16 code units; the characters used here all fit in one unit.
    auto units = [](std::initializer_list<ushort> codes) {
        QString s;
        for (ushort c : codes)
            s.append(QChar(c));
        return s;
    };
    const QString keep = units({0x2015, 0x2025});
    const QString hanging = units({0x3001, 0x3002, 0x002E, 0x002C});
    // Kinsoku are the Japanese rules on line ends: NoStart lists characters that may not begin a
    // line, NoEnd those that may not end one. The soft set is smaller; small kana such as 0x3041
    // are barred from a line's start in the hard set only.
    PContainerNode kinsoku = dictionaries("KinsokuSet");
    PContainerNode hard = element(kinsoku);
    hard.AddNode(value("Name", QStringLiteral("PhotoshopKinsokuHard")));
    hard.AddNode(value("NoStart", units({0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x30FC,
                                         0x2015, 0x2019, 0x201D, 0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D,
                                         0x300F, 0x3011, 0x30FD, 0x30FE, 0x309D, 0x309E, 0x3005, 0x3041, 0x3043, 0x3045,
                                         0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5,
                                         0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x309B,
                                         0x309C, 0x003F, 0x0021, 0x0029, 0x005D, 0x007D, 0x002C, 0x002E, 0x003A, 0x003B,
                                         0x2103, 0x2109, 0x00A2, 0xFF05, 0x2030})));
    hard.AddNode(value("NoEnd", units({0x2018, 0x201C, 0xFF08, 0x3014, 0xFF3B, 0xFF5B, 0x3008, 0x300A, 0x300C, 0x300E,
                                       0x3010, 0x0028, 0x005B, 0x007B, 0xFFE5, 0xFF04, 0x00A3, 0xFF20, 0x00A7, 0x3012,
                                       0xFF03})));
    hard.AddNode(value("Keep", keep));
    hard.AddNode(value("Hanging", hanging));
    PContainerNode soft = element(kinsoku);
    soft.AddNode(value("Name", QStringLiteral("PhotoshopKinsokuSoft")));
    soft.AddNode(value("NoStart", units({0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x2019,
                                         0x201D, 0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011,
                                         0x30FD, 0x30FE, 0x309D, 0x309E, 0x3005})));
    soft.AddNode(value("NoEnd", units({0x2018, 0x201C, 0xFF08, 0x3014, 0xFF3B, 0xFF5B, 0x3008, 0x300A, 0x300C, 0x300E,
                                       0x3010})));
    soft.AddNode(value("Keep", keep));
    soft.AddNode(value("Hanging", hanging));
    dict.AddNode(kinsoku);

    PContainerNode moji = dictionaries("MojiKumiSet");
    for (int i = 1; i <= 4; ++i)
        element(moji).AddNode(value("InternalName", QStringLiteral("Photoshop6MojiKumiSet%1").arg(i)));
    dict.AddNode(moji);

    PContainerNode paragraphSheets = dictionaries("ParagraphSheetSet");
    PContainerNode paragraph = element(paragraphSheets);
    paragraph.AddNode(value("Name", QStringLiteral("Normal RGB")));
    paragraph.AddNode(value("DefaultStyleSheet", 0));
    PContainerNode properties("Properties");
    paragraphProperties(properties, 0, 0.0, 0.0, 0.0);
    paragraph.AddNode(properties);
    dict.AddNode(paragraphSheets);

    PContainerNode styleSheets = dictionaries("StyleSheetSet");
    PContainerNode style = element(styleSheets);
    style.AddNode(value("Name", QStringLiteral("Normal RGB")));
    // Describes the document's default font. The font index keeps its initial 0, so it refers to
    // the first entry of the table, which is the first run's font.
    StyleValues v;
    v.size = defaultFont.pointSizeF();
    v.fauxBold = defaultFont.weight() > 50;
    v.fauxItalic = defaultFont.style() != QFont::StyleNormal;
    v.underline = defaultFont.underline();
    v.strikethrough = defaultFont.strikeOut();
    v.direction = 2;
    PContainerNode data("StyleSheetData");
    styleProperties(data, v);
    style.AddNode(data);
    dict.AddNode(styleSheets);

    PContainerNode fontSet = dictionaries("FontSet");
    // Written in table order, so that an entry's place in the array equals the index the style
    // runs store.
    for (const PSDFont& f : fonts) {
        PContainerNode entry = element(fontSet);
        entry.AddNode(value("Name", f.name));
        entry.AddNode(value("Script", 0));
        entry.AddNode(value("FontType", 1));
        entry.AddNode(value("Synthetic", f.synthetic));
    }
    dict.AddNode(fontSet);
    return dict;
}

// Transforms the four corners of a w by h box whose anchor lies at (a, b) and returns the least x
// and the least y, which may come from different corners. A quarter turn (0, 1, -1, 0) of a 100 by
// 20 box anchored at (0, 15) gives (-5, 0). The factors come column by column, so x is xx * x + yx
// * y.
Detail::PointT<double> PsdLeastCorner(double xx, double xy, double yx, double yy, double w, double h, double a,
                                      double b)
{
    Detail::PointT<double> least;
    bool first = true;
    for (const Detail::PointT<double>& c : {Detail::PointT<double>(-a, h - b), Detail::PointT<double>(-a, -b),
                                            Detail::PointT<double>(w - a, -b), Detail::PointT<double>(w - a, h - b)}) {
        const Detail::PointT<double> p(xx * c.x + yx * c.y, xy * c.x + yy * c.y);
        // The first corner seeds the minimum; starting from zero would be wrong whenever the
        // transformed corners are all positive.
        least.x = first ? p.x : std::min(least.x, p.x);
        least.y = first ? p.y : std::min(least.y, p.y);
        first = false;
    }
    return least;
}

// The distance from the top of the text to the first baseline, in units of `device`. Box text
// subtracts the height of a caret glyph: ascent 15, leading 1 and a caret of 5 give 11. The result
// is never negative.
double PsdFirstLineHeight(const QFont& font, QPaintDevice* device, bool box)
{
    const QFontMetricsF metrics(font, device);
    double h = metrics.ascent() + metrics.leading();
    if (box)
        h -= metrics.tightBoundingRect(QStringLiteral("^")).height();
    return h > 0 ? h : 0;
}

// Fills the record's textDescriptor from a text layer and returns false, leaving the record
// untouched, if there is no text. record.origin must already be set, because the translation is
// computed from it. The nodes are added to whatever the descriptor holds, so it should be empty on
// entry.
bool WriteTextEngineData(PSDLayerStruct& record, const TextLayer::DataHolderPtr& data)
{
    if (!data || !data->text)
        return false;
    const TextLayer::sDataHolder& holder = *data;
    QTextDocument& document = *holder.text;
    const bool box = holder.boxSize.width > 0 && holder.boxSize.height > 0;

    QString text = document.toPlainText();
    // The engine data separates paragraphs by carriage returns. One character replaces one, so the
    // run lengths stay valid.
    text.replace(QChar(0x0A), QChar(0x0D));
    const PsdTextRuns runs = CollectTextRuns(document);

    double first = 0;
    if (box) {
        // QFontMetricsF takes a non-const device although it only asks for its metrics, hence the
        // cast.
        if (!runs.styleFormats.empty())
            first = PsdFirstLineHeight(runs.styleFormats.front().font(), const_cast<QImage*>(&holder.layoutDevice),
                                       true);
    } else {
        // Laying the document out gives the first block its lines.
        document.documentLayout()->documentSize();
        // A block without lines leaves the baseline distance at 0.
        const QTextLayout* layout = document.begin().layout();
        if (layout && layout->lineCount() > 0) {
            const QTextLine line = layout->lineAt(0);
            first = std::max(0.0, double(line.ascent() + line.leading()));
        }
    }

    // The angle is stored in degrees, while the functions below take radians.
    const double theta = double(holder.angle) * M_PI / 180.0;
    const MatrixDynamic<double> r{{std::cos(theta), -std::sin(theta)}, {std::sin(theta), std::cos(theta)}};
    const MatrixDynamic<double> s{{1.0, holder.shear.x}, {holder.shear.y, 1.0}};
    const MatrixDynamic<double> k{{holder.scale.x, 0.0}, {0.0, holder.scale.y}};
    // Applied to a point, the rightmost factor acts first: scale, then shear, then rotation.
    // Another order gives a different matrix as soon as the scale is uneven.
    const MatrixDynamic<double> m = (r * s) * k;

    const Detail::SizeT<int> bounds = holder.BoundsSize();
    const double w = bounds.width;
    const double h = bounds.height;
    // The horizontal anchor of point text follows its first paragraph: a 200 wide text is anchored
    // at 200 when right aligned, at 100 when centred, else at 0. Box text is always anchored at
    // its left edge.
    double a = 0;
    if (!box && !runs.paragraphFormats.empty()) {
        const int align = runs.paragraphFormats.front().intProperty(QTextFormat::BlockAlignment);
        a = align == Qt::AlignRight ? w : align == Qt::AlignHCenter ? w * 0.5 : 0;
    }
    const Detail::PointT<double> least = PsdLeastCorner(m(0, 0), m(1, 0), m(0, 1), m(1, 1), w, h, a, first);

    PDataNode transform;
    transform->name = "Transform";
    // Four matrix factors by column, then the translation. Subtracting the least corner puts the
    // transformed box's upper left extent on the record's origin: for origin (50, 50) and a least
    // corner of (-5, 0) the translation is (55, 50).
    for (double v : {m(0, 0), m(1, 0), m(0, 1), m(1, 1), double(record.origin.x) - least.x,
                     double(record.origin.y) - least.y})
        transform.AddValue(v);
    PDataNode rectangle;
    rectangle->name = "Rectangle";
    // Four zeros, which WriteLayerTextData puts at the end of the block as floats.
    for (int i = 0; i < 4; ++i)
        rectangle.AddValue(0.0);

    PContainerNode engine("EngineData");
    engine.SetAttribute("Type", kTdta);
    // This call and the next share `runs`, which keeps the font indices of the one in step with
    // the font list of the other.
    engine.AddNode(BuildEngineDict(runs, text, holder));
    engine.AddNode(BuildResourceDict(runs.fonts, document.defaultFont()));
    PContainerNode txlr("TxLr");
    txlr.AddNode(PsdItem("Txt ", text, kText));
    txlr.AddNode(PsdItem("TextIndex", 0u, kLong));
    txlr.AddNode(PsdEnumItem("textGridding", "textGridding", "None"));
    txlr.AddNode(PsdEnumItem("Ornt", "Ornt", "Hrzn"));
    txlr.AddNode(PsdEnumItem("AntA", "Annt", "antiAliasSharp"));
    txlr.AddNode(engine);

    PContainerNode warp("warp");
    warp.AddNode(PsdItem("warpValue", 0.0, kDoub));
    warp.AddNode(PsdItem("warpPerspective", 0.0, kDoub));
    warp.AddNode(PsdItem("warpPerspectiveOther", 0.0, kDoub));
    warp.AddNode(PsdEnumItem("warpStyle", "warpStyle", "warpNone"));
    warp.AddNode(PsdEnumItem("warpRotate", "Ornt", "Hrzn"));

    // WriteLayerTextData looks these four nodes up by name, so renaming one here would drop it
    // from the file.
    record.textDescriptor.AddNode(transform);
    record.textDescriptor.AddNode(rectangle);
    record.textDescriptor.AddNode(txlr);
    record.textDescriptor.AddNode(warp);
    return true;
}

// Writes the body of the type block and returns its size, padding included; 0 means that the
// record has no text. The Transform values go out as they are, so the node must hold exactly the
// six numbers WriteTextEngineData put there.
unsigned PsdFileStruct::WriteLayerTextData(const PSDLayerStruct& record)
{
    const PContainerNode& text = record.textDescriptor;
    if (text.IsEmpty())
        return 0;
    unsigned n = WriteWord(1);
    // Held here: a missing node is a fresh one that lives no longer than its handle.
    const PDataNode transform = text.GetDataNode("Transform");
    for (const QVariant& v : transform->values)
        n += WriteDouble(v.toDouble());
    // The version of the text part, followed by the version that precedes a descriptor; the warp
    // part below has the same pair.
    n += WriteWord(50);
    n += WriteLong(16);
    const PContainerNode txlr = text.GetSubContainer("TxLr");
    if (!txlr.IsEmpty())
        n += WriteDescriptor(txlr);
    n += WriteWord(1);
    n += WriteLong(16);
    const PContainerNode warp = text.GetSubContainer("warp");
    if (!warp.IsEmpty())
        n += WriteDescriptor(warp);
    const PDataNode rectangle = text.GetDataNode("Rectangle");
    for (const QVariant& v : rectangle->values)
        n += WriteFloat(float(v.toDouble()));
    // The body has to be of even length. Its fixed fields take 78 bytes, so it is the two
    // descriptors that can make the sum odd.
    if (n & 1)
        n += PutChar(0);
    return n;
}

// Writes the complete tagged block, or nothing for a record without text; then it returns false
// and `written` is 0. The length is filled in after the body, which requires a seekable device.
bool WriteTextLayerData(PsdFileStruct& psd, const PSDLayerStruct& record, quint64& written)
{
    written = 0;
    if (record.textDescriptor.IsEmpty())
        return false;
    unsigned n = psd.WriteLong(PsdKey("8BIM"));
    n += psd.WriteLong(PsdKey("TySh"));
    // Position of the length field, which is zero until the size of the body is known.
    const auto lengthAt = quint64(psd.Position());
    n += psd.WriteLong(0);
    const unsigned body = psd.WriteLayerTextData(record);
    const auto end = quint64(psd.Position());
    if (!psd.Seek(lengthAt))
        throw FileFormatError::SeekError();
    // The result is not added to n, because these four bytes were counted when the placeholder was
    // written.
    psd.WriteLong(body);
    if (!psd.Seek(end))
        throw FileFormatError::SeekError();
    // Signature, key and length make 12 bytes, so a body of 4302 bytes reports 4314.
    written = n + body;
    return true;
}

} // namespace Nurvo::Document::FileFormat
