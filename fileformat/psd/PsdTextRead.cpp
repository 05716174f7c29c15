/*
 * Turns a PSD text block back into an editable text layer in two stages. ReadLayerTextData parses
 * the block into a container kept on the record; GetTextLayer looks its values up by path, builds
 * a QTextDocument run by run and has PlaceText split the stored matrix into offset, angle, scales
 * and shear. The first stage throws on a block that is too short, the second returns false for
 * text it does not take over. Order matters in the second: fonts and defaults come before the runs
 * that fall back on them, and the text must be complete before its bounds can place it.
 */
#include "base/MatrixDynamic.h"
#include "document/model/ActiveLayers.h"
#include "document/model/DocumentData.h"
#include "document/shapes/TextLayer.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdTextLayers.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

FileFormatError damaged()
{
    return FileFormatError(FormatText("Damaged file!"));
}

// Halves away from zero, kept inside the int range.
int roundAway(double v)
{
    if (!std::isfinite(v))
        return 0;
    // The cast below cuts off the fraction, so half a unit is added in the direction of the sign:
    // 2.5 becomes 3 and -2.5 becomes -3.
    v = v < 0 ? v - 0.5 : v + 0.5;
    // Clamping has to come before the cast, because converting a double outside the int range is
    // undefined behaviour.
    v = std::max(double(std::numeric_limits<int>::min()), std::min(double(std::numeric_limits<int>::max()), v));
    return int(v);
}

double distance(const Detail::PointT<double>& a, const Detail::PointT<double>& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool present(const PDataNode& node)
{
    return !node.IsEmpty();
}

// The family a PostScript name spells: "TimesNewRomanPSMT" gives "Times New Roman".
QString familyOfName(QString name, int& weight, bool& italic)
{
    // Style words are cut out first, so that the scan for capitals sees only the family:
    // "Arial-BoldMT" becomes "ArialMT" with weight 75, and the scan then leaves "Arial".
    name.remove(QLatin1Char('-'));
    int at = name.indexOf(QLatin1String("Regular"));
    if (at >= 0)
        name.remove(at, 7);
    at = name.indexOf(QLatin1String("Reg"));
    if (at >= 0)
        name.remove(at, 3);
    // 50 and 75 are the normal and bold weights on QFont's scale of 0 to 99.
    weight = 50;
    at = name.indexOf(QLatin1String("Bold"));
    if (at >= 0) {
        name.remove(at, 4);
        weight = 75;
    }
    italic = false;
    at = name.indexOf(QLatin1String("Italic"));
    if (at >= 0) {
        name.remove(at, 6);
        italic = true;
    }
    QString family;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // The first character is kept whatever follows it, so the family never starts with a
        // blank.
        if (i == 0) {
            family.append(c);
            continue;
        }
        const bool upper = c.category() == QChar::Letter_Uppercase;
        // A capital before another capital is dropped, and so is one at the very end: of "PSMT"
        // the first three letters go here and the T by the next test. A capital before a small
        // letter, like the N of "New", starts a word and gets a blank.
        if (upper && i + 1 < name.size() && name[i + 1].category() == QChar::Letter_Uppercase)
            continue;
        if (upper && i + 1 == name.size())
            continue;
        if (upper)
            family.append(QLatin1Char(' '));
        family.append(c);
    }
    return family;
}

// The installed fonts by PostScript name, built once. Every style of a family carries the name
// of the face its family finds, so a family with any sized style stands for all of them, by its
// regular face: the database's first style may as well be an oblique or a condensed one.
const std::map<QString, QFont>& installedFonts()
{
    // The static is filled on the first call and kept until the program ends, so fonts installed
    // later are not found by their PostScript name.
    static const std::map<QString, QFont> fonts = [] {
        std::map<QString, QFont> found;
        QFontDatabase database;
        for (const QString& family : database.families()) {
            for (const QString& style : database.styles(family)) {
                if (database.pointSizes(family, style).isEmpty())
                    continue;
                const QFont font(family);
                // emplace keeps an entry that is already there: when two families yield the same
                // PostScript name, the one listed first by the database wins.
                found.emplace(psdFontName(font), font);
                break;
            }
        }
        return found;
    }();
    return fonts;
}

// Point sizes beyond this are not text a layer can lay out; such a layer arrives as pixels.
constexpr double kMaxPointSize = 10000;

// Guards the sizes computed from the file: zero, negative, infinite and NaN sizes fail, and the
// upper limit itself still passes.
bool usableSize(double points)
{
    return std::isfinite(points) && points > 0 && points <= kMaxPointSize;
}

// The four values are alpha, red, green, blue, while fromRgbF takes alpha last: {1, 0.2, 0.4, 0.6}
// is an opaque colour with red 0.2. Values are clamped to 0..1 because fromRgbF rejects ordinary
// colour components outside that range. `found` lets the caller tell a black set in the file from
// the black returned when values are missing.
QColor colourOf(const PContainerNode& fill, bool& found)
{
    const PDataNode values = fill.GetDataNode("Values");
    found = values->values.size() >= 4;
    if (!found)
        return QColor(Qt::black);
    auto unit = [&](int i) {
        const double v = values.GetValue(i).toDouble();
        return std::isfinite(v) ? std::max(0.0, std::min(1.0, v)) : 0.0;
    };
    return QColor::fromRgbF(unit(1), unit(2), unit(3), unit(0));
}

// What the normal style sheet gives every run that does not say otherwise.
struct CharDefaults
{
    unsigned font = 0;
    double points = 12;
    bool underline = false;
    bool strikeOut = false;
    bool allCaps = false;
    int baseline = 0;
    QColor colour = Qt::black;
};

} // namespace

QFont PsdFontFromName(const QString& name)
{
    const std::map<QString, QFont>& fonts = installedFonts();
    // An exact PostScript name takes precedence; taking the name apart is only the fallback for
    // names the map lacks.
    const auto found = fonts.find(name);
    if (found != fonts.end())
        return found->second;
    int weight = 50;
    bool italic = false;
    const QString family = familyOfName(name, weight, italic);
    QFont font(family);
    font.setItalic(italic);
    font.setWeight(weight);
    // Fontconfig always substitutes some face; a family it does not hold counts as unresolved.
    const QString resolved = QFontInfo(font).family();
    if (resolved.isEmpty() || resolved.compare(family, Qt::CaseInsensitive) != 0)
        return QGuiApplication::font();
    return font;
}

PsdTextPlacement PlaceText(const double m[6], const Detail::SizeT<int>& bounds, bool anchored, int justification,
                           double baseline)
{
    const double xx = m[0], xy = m[1], yx = m[2], yy = m[3], tx = m[4], ty = m[5];
    // The file's order xx, xy, yx, yy is transposed here, so that the matrix sends (1, 0) to (xx,
    // xy) and (0, 1) to (yx, yy).
    const MatrixDynamic<double> matrix{{xx, yx}, {xy, yy}};
    const double sx = xx < 0 ? -1 : 1;
    const double sy = yy < 0 ? -1 : 1;
    const double w = bounds.width;
    const double h = bounds.height;
    // Distance from the box's left edge to the point the transform anchors: the full width for
    // right-justified point text, half of it for centred text, zero otherwise.
    const double a = !anchored ? 0 : justification == 1 ? w : justification == 2 ? w * 0.5 : 0;

    PsdTextPlacement out;
    // The layer offset is the top left of the turned box's bounds, not the anchor. With an
    // unturned matrix, tx 100, ty 50, centred point text 200 wide and a baseline of 12, the least
    // corner is (-100, -12) and the offset (0, 38).
    const Detail::PointT<double> least = PsdLeastCorner(xx, xy, yx, yy, w, h, a, baseline);
    out.offset = {roundAway(tx + least.x), roundAway(ty + least.y)};

    const Detail::PointT<double> o = matrix * Detail::PointT<double>(0, 0);
    const Detail::PointT<double> pa = matrix * Detail::PointT<double>(0, 1);
    const Detail::PointT<double> pb = matrix * Detail::PointT<double>(1, 1);
    const Detail::PointT<double> pc = matrix * Detail::PointT<double>(1, 0);
    // d1 and d2 are the diagonals of the parallelogram that the unit square becomes. They are
    // equal exactly when its sides are perpendicular, which tells a plain turn with scales from a
    // shear.
    const double d1 = distance(o, pb);
    const double d2 = distance(pa, pc);
    double base = 0;
    double vertical = 0;
    double shear = 0;
    if (std::fabs(d1 - d2) < 0.00001) {
        // The images of the axes, the matrix's columns, are perpendicular: their lengths are
        // the scales, also under a rotation with unequal scales.
        base = std::hypot(xx, xy);
        vertical = std::hypot(yx, yy) * sy;
    } else {
        const double p = distance(o, pa);
        const double q = distance(o, pc);
        // The law of cosines gives the cosine c of the angle between the axis images; shear is its
        // cotangent and the vertical scale the height over the horizontal axis. For xx 1, xy 0, yx
        // 0.5, yy 1, c is about 0.447 and s about 0.894, so the shear is 0.5 and the vertical
        // scale 1.
        const double c = (p * p + q * q - d2 * d2) / (2 * p * q);
        const double s = std::sqrt(std::max(0.0, 1 - c * c));
        shear = c / s;
        vertical = p * sy * s;
        base = q;
    }
    // The arctangent below covers only -90 to 90 degrees, so a negative xx goes into the sign of
    // the scale instead: a half turn, with xx and yy both -1, comes out as angle 0 and both scales
    // -1.
    const double horizontal = base * sx;
    // The turn of the horizontal axis: with unequal scales its image alone tells the angle.
    const double angle = std::atan((xy / horizontal) / (xx / horizontal)) * 180.0 / M_PI;
    // Collinear or vanishing axes leave nothing to decompose; the text then stays unturned.
    auto finite = [](double v, double fallback) { return std::isfinite(v) ? v : fallback; };
    out.angle = float(finite(angle, 0));
    out.scaleX = finite(horizontal, 1);
    out.scaleY = finite(vertical, 1);
    out.shear = finite(shear, 0);
    return out;
}

// Expects the stream at the start of the block's data, with `length` its size, and leaves it at
// the block's end on success.
void PsdFileStruct::ReadLayerTextData(PSDLayerStruct& record, quint32 length)
{
    const auto start = quint64(Position());
    const quint64 end = start + length;
    // descriptorEnd is shared state of the reader. It is narrowed to this block while the two
    // descriptors are read, and the outer value must come back on both the normal and the throwing
    // way out, or later reading would go by this block's end.
    const quint64 outer = descriptorEnd;
    descriptorEnd = end;
    PContainerNode text;
    try {
        // Checks that the next fixed-size fields fit into the block before they are read, so that
        // a short block cannot make the reader take bytes of what follows it.
        auto room = [&](quint64 need) {
            if (quint64(Position()) + need > end)
                throw damaged();
        };
        // One word and six doubles of eight bytes each: the transform, stored under the name
        // GetTextLayer looks up.
        room(2 + 48);
        ReadWord();
        PDataNode transform;
        transform->name = "Transform";
        for (int i = 0; i < 6; ++i)
            transform.AddValue(ReadDouble());
        text.AddNode(transform);
        room(6);
        ReadWord();
        ReadLong();
        // Both descriptors go into the same container, which is why the "/TxLr" and "/warp" paths
        // can later be looked up from one root.
        ReadDescriptor(text);
        room(6);
        ReadWord();
        ReadLong();
        ReadDescriptor(text);
        room(16);
        PDataNode rectangle;
        rectangle->name = "Rectangle";
        for (int i = 0; i < 4; ++i)
            rectangle.AddValue(ReadFloat());
        text.AddNode(rectangle);
    } catch (...) {
        descriptorEnd = outer;
        throw;
    }
    descriptorEnd = outer;
    if (quint64(Position()) > end)
        throw damaged();
    // The record gets its container only after the whole block has been read, so a throw leaves
    // the record's previous value in place.
    record.textDescriptor = text;
    // Skips whatever the block holds after the rectangle, so the caller continues at the right
    // place.
    if (!Seek(end))
        throw FileFormatError::ReadError();
}

bool PsdFileStruct::GetTextLayer(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active,
                                 unsigned parent)
{
    const PContainerNode& data = record.textDescriptor;
    if (data.IsEmpty())
        return false;
    const PDataNode transformNode = data.GetDataNode("Transform");
    if (transformNode->values.size() < 6)
        return false;
    double transform[6];
    for (int i = 0; i < 6; ++i) {
        transform[i] = transformNode.GetValue(i).toDouble();
        if (!std::isfinite(transform[i]))
            return false;
    }

    // Until the layer is added, everything lives here and goes with a refusal.
    auto* text = new TextLayer;
    // The shared pointer owns the layer from here on; `text` is only a typed view of it and must
    // not be deleted.
    shared_ptr<Layer> layer(text);
    text->SetName(record.name);
    text->SetState(LayerState(int(record.state)));
    text->SetLayerLocks(LayerLocks(int(record.locks)));

    TextLayer::DataHolderPtr holder(new TextLayer::sDataHolder);
    QTextDocument& doc = *holder->text;
    // Undo is off while the document is filled, so that building the text does not become steps
    // the user could undo; it is switched on again once the text is in.
    doc.setUndoRedoEnabled(false);
    QTextOption option = doc.defaultTextOption();
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    doc.setIndentWidth(40);
    // Qt's default margin would enlarge the bounds and push the first baseline down, and PlaceText
    // relies on both.
    doc.setDocumentMargin(0);

    const PContainerNode ornt = data.FindContainer("/TxLr/Ornt");
    const PDataNode orientation = ornt.GetDataNode("Ornt");
    // A missing orientation counts as horizontal, and a missing warp style below as no warp; only
    // a differing value refuses the layer.
    if (present(orientation) && orientation.GetValue(0).toByteArray() != "Hrzn")
        return false;
    const PDataNode warp = data.FindContainer("/warp/warpStyle").GetDataNode("warpStyle");
    if (present(warp) && warp.GetValue(0).toByteArray() != "warpNone")
        return false;

    const PContainerNode engine = data.FindContainer("/TxLr/EngineData/EngineDict");
    const PDataNode antialias = engine.GetDataNode("AntiAlias");
    if (present(antialias))
        holder->antialias = antialias.GetValue(0).toUInt() != 0;

    const PContainerNode shape =
        data.FindContainer("/TxLr/EngineData/EngineDict/Rendered/Shapes/Children/[0]/Cookie/Photoshop");
    if (shape.IsEmpty())
        return false;
    const PDataNode boxBounds = shape.GetDataNode("BoxBounds");
    if (present(boxBounds)) {
        // Entries 2 and 3 serve as width and height. The clamp to 0..1e6 keeps the cast to int
        // defined, and NaN becomes 0.
        auto side = [&](int i) {
            const double v = boxBounds.GetValue(i).toDouble();
            return std::isfinite(v) ? int(std::max(0.0, std::min(1e6, v))) : 0;
        };
        holder->boxSize = {side(2), side(3)};
    } else if (!present(shape.GetDataNode("PointBase"))) {
        // With neither a box nor a point base the kind of text is unknown. A point base only has
        // to exist, its value is not used.
        return false;
    }
    if (holder->boxSize.width > 0 && holder->boxSize.height > 0)
        doc.setTextWidth(holder->boxSize.width);
    holder->SetDPI({resolutionX, resolutionY});
    // Sizes in the engine data are pixels, and the factor 72 / dpi turns them into points: 50 at
    // 300 dpi gives 12 points. The fallback keeps the division valid when the file has no usable
    // resolution.
    const double dpi = std::isfinite(resolutionY) && resolutionY > 0 ? resolutionY : 72.0;

    std::vector<QFont> fonts;
    const PContainerNode fontSet = data.FindContainer("/TxLr/EngineData/ResourceDict/FontSet");
    for (std::size_t i = 0; i < fontSet->containers.size(); ++i) {
        const PDataNode name = fontSet.GetSubContainer("[" + QByteArray::number(qulonglong(i)) + "]").GetDataNode("Name");
        if (present(name))
            fonts.push_back(PsdFontFromName(name.GetValue(0).toString()));
    }
    // Runs fall back on font index 0, so the table must have at least one entry before fonts are
    // looked up.
    if (fonts.empty())
        return false;
    QFont defaultFont = fonts.front();
    const auto strategy = QFont::StyleStrategy(holder->antialias ? QFont::PreferAntialias | QFont::PreferQuality
                                                                 : QFont::PreferDefault | QFont::PreferQuality);
    if (defaultFont.styleStrategy() != strategy)
        defaultFont.setStyleStrategy(strategy);
    doc.setDefaultFont(defaultFont);

    QString content = data.FindContainer("/TxLr/EngineData/EngineDict/Editor").GetDataNode("Text").GetValue(0).toString();
    // Drops the one closing paragraph end, which would otherwise open an empty paragraph after the
    // text. The run lengths still count it, so the insertion loop is also bounded by the text's
    // own length.
    if (content.endsWith(QChar(0x0D)) || content.endsWith(QChar(0x0A)))
        content.chop(1);
    if (content.isEmpty())
        return false;

    std::vector<qint64> paragraphLengths;
    std::vector<QTextBlockFormat> blockFormats;
    int firstJustification = 0;
    const PContainerNode paragraphRun = data.FindContainer("/TxLr/EngineData/EngineDict/ParagraphRun");
    // The node is held here: a missing one is a fresh node that lives no longer than its handle.
    const PDataNode paragraphLengthArray = paragraphRun.GetDataNode("RunLengthArray");
    for (const QVariant& v : paragraphLengthArray->values) {
        const std::size_t i = paragraphLengths.size();
        // Lengths and formats grow in step, one of each per paragraph, so the insertion loop can
        // use one index for both.
        paragraphLengths.push_back(v.toInt());
        const PContainerNode p =
            paragraphRun.FindContainer("RunArray/[" + QByteArray::number(qulonglong(i)) + "]/ParagraphSheet/Properties");
        if (p.IsEmpty())
            return false;
        QTextBlockFormat format;
        const int justification = p.GetDataNode("Justification").GetValue(0).toInt();
        switch (justification) {
        case 0:
            format.setAlignment(Qt::AlignLeft);
            break;
        case 1:
            format.setAlignment(Qt::AlignRight);
            break;
        case 2:
            format.setAlignment(Qt::AlignHCenter);
            break;
        case 6:
            format.setAlignment(Qt::AlignJustify);
            break;
        default:
            break;
        }
        // Point text hangs from a single anchor, and PlaceText takes the first paragraph's
        // justification for it.
        if (i == 0)
            firstJustification = justification;
        format.setTextIndent(p.GetDataNode("FirstLineIndent").GetValue(0).toDouble());
        format.setLeftMargin(p.GetDataNode("StartIndent").GetValue(0).toDouble());
        format.setRightMargin(p.GetDataNode("EndIndent").GetValue(0).toDouble());
        blockFormats.push_back(format);
    }
    if (blockFormats.empty())
        return false;

    CharDefaults defaults;
    const PContainerNode sheet = data.FindContainer("/TxLr/EngineData/DocumentResources/StyleSheetSet/[0]/StyleSheetData");
    {
        const PDataNode font = sheet.GetDataNode("Font");
        // An index beyond the font table is ignored and the default stays at entry 0.
        if (present(font) && font.GetValue(0).toUInt() < fonts.size())
            defaults.font = font.GetValue(0).toUInt();
        const PDataNode size = sheet.GetDataNode("FontSize");
        if (present(size))
            defaults.points = size.GetValue(0).toDouble() * 72.0 / dpi;
        defaults.underline = sheet.GetDataNode("Underline").GetValue(0).toBool();
        defaults.strikeOut = sheet.GetDataNode("Strikethrough").GetValue(0).toBool();
        defaults.allCaps = sheet.GetDataNode("FontCaps").GetValue(0).toUInt() == 2;
        const int baseline = sheet.GetDataNode("FontBaseline").GetValue(0).toInt();
        // 1 and 2 match Qt's superscript and subscript alignment values, which lets the number be
        // cast further down; other values are reduced to 0, normal, as Qt gives them other
        // meanings.
        defaults.baseline = baseline == 1 || baseline == 2 ? baseline : 0;
        bool found = false;
        const QColor c = colourOf(sheet.GetSubContainer("FillColor"), found);
        if (found)
            defaults.colour = c;
        if (!usableSize(defaults.points))
            return false;
    }

    std::vector<qint64> styleLengths;
    std::vector<QTextCharFormat> charFormats;
    bool haveShift = false;
    double shift = 0;
    const PContainerNode styleRun = data.FindContainer("/TxLr/EngineData/EngineDict/StyleRun");
    const PDataNode styleLengthArray = styleRun.GetDataNode("RunLengthArray");
    for (const QVariant& v : styleLengthArray->values) {
        const std::size_t i = styleLengths.size();
        styleLengths.push_back(v.toInt());
        const PContainerNode s =
            styleRun.FindContainer("RunArray/[" + QByteArray::number(qulonglong(i)) + "]/StyleSheet/StyleSheetData");
        if (s.IsEmpty())
            return false;
        const PDataNode autoLeading = s.GetDataNode("AutoLeading");
        // The formats built here carry no line height, so a run with automatic leading switched
        // off refuses the layer.
        if (present(autoLeading) && !autoLeading.GetValue(0).toBool())
            return false;
        for (const char* key : {"HorizontalScale", "VerticalScale"}) {
            const PDataNode scale = s.GetDataNode(key);
            // Character scaling has no place in these formats either: 1.005 passes as unscaled,
            // 1.2 refuses. The negated comparison makes NaN refuse as well.
            if (present(scale) && !(std::fabs(scale.GetValue(0).toDouble() - 1) <= 0.01))
                return false;
        }
        QTextCharFormat format;
        const PDataNode fontIndex = s.GetDataNode("Font");
        const unsigned index =
            present(fontIndex) && fontIndex.GetValue(0).toUInt() < fonts.size() ? fontIndex.GetValue(0).toUInt()
                                                                                : defaults.font;
        // A copy, so the size, weight and slant set below do not leak into other runs that use the
        // same table entry.
        QFont font = fonts[index];
        const PDataNode size = s.GetDataNode("FontSize");
        const double points = present(size) ? size.GetValue(0).toDouble() * 72.0 / dpi : defaults.points;
        // QFont ignores a point size of zero or less, and the run would then silently keep another
        // size.
        if (!usableSize(points))
            return false;
        font.setPointSizeF(points);
        if (s.GetDataNode("FauxBold").GetValue(0).toBool())
            font.setWeight(75);
        const bool italic = font.style() != QFont::StyleNormal || s.GetDataNode("FauxItalic").GetValue(0).toBool();
        font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
        format.setFont(font);
        const bool underline = s.GetDataNode("Underline").GetValue(0).toBool() || defaults.underline;
        format.setUnderlineStyle(underline ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
        format.setFontStrikeOut(s.GetDataNode("Strikethrough").GetValue(0).toBool() || defaults.strikeOut);
        // Small capitals are written as 1; they come back as such.
        const unsigned caps = s.GetDataNode("FontCaps").GetValue(0).toUInt();
        format.setFontCapitalization(caps == 1   ? QFont::SmallCaps
                                     : caps == 2 ? QFont::AllUppercase
                                     : defaults.allCaps ? QFont::AllUppercase
                                                        : QFont::MixedCase);
        const int baseline = s.GetDataNode("FontBaseline").GetValue(0).toInt();
        format.setVerticalAlignment(QTextCharFormat::VerticalAlignment(
            baseline == 1 || baseline == 2 ? baseline : defaults.baseline));
        bool found = false;
        const QColor c = colourOf(s.GetSubContainer("FillColor"), found);
        format.setForeground(QBrush(found ? c : defaults.colour));
        const PDataNode baselineShift = s.GetDataNode("BaselineShift");
        if (present(baselineShift)) {
            const double value = baselineShift.GetValue(0).toDouble();
            // The shift is not put into the character formats but moves the whole layer through
            // the baseline given to PlaceText. That works only with one common value, so runs that
            // differ by more than 0.0001 refuse the layer.
            if (!haveShift) {
                haveShift = true;
                shift = value;
            } else if (!(std::fabs(value - shift) <= 0.0001)) {
                return false;
            }
        }
        charFormats.push_back(format);
    }
    if (charFormats.empty())
        return false;
    // The first shift is stored without a comparison, so NaN or infinity in a lone run is caught
    // only here.
    if (!std::isfinite(shift))
        return false;

    const bool box = holder->boxSize.width >= 1 && holder->boxSize.height >= 1;
    double firstLine = 0;
    QTextCursor cursor(&doc);
    const qint64 textLength = content.size();
    qint64 position = 0;
    std::size_t style = 0;
    qint64 styleEnd = std::max<qint64>(0, styleLengths.front());
    qint64 paragraphEnd = 0;
    // Walks paragraph and style runs together, inserting up to the nearest end. For "Hello", a
    // carriage return and "World" with paragraph lengths 6, 6 and style lengths 3, 9, the pieces
    // are "Hel", "lo" with the return, and "World", where the text length of 11 cuts off the
    // counted closing return.
    for (std::size_t i = 0; i < blockFormats.size() && position < textLength; ++i) {
        // The style index may already stand one past the last run, so it is clamped for the
        // block's format.
        const QTextCharFormat& current = charFormats[std::min(style, charFormats.size() - 1)];
        // The carriage return that ended the previous piece has opened a new block, and the cursor
        // stands in it, so this formats paragraph i and not the one before.
        cursor.setBlockFormat(blockFormats[i]);
        cursor.setBlockCharFormat(current);
        paragraphEnd += paragraphLengths[i];
        while (style < charFormats.size() && position < std::min({paragraphEnd, styleEnd, textLength})) {
            const qint64 end = std::min({paragraphEnd, styleEnd, textLength});
            cursor.insertText(content.mid(int(position), int(end - position)), charFormats[style]);
            // The tallest run of the first paragraph determines where the first baseline lies.
            if (i == 0)
                firstLine = std::max(firstLine, PsdFirstLineHeight(charFormats[style].font(), &holder->layoutDevice, box));
            if (styleEnd <= end && ++style < charFormats.size())
                styleEnd += std::max<qint64>(0, styleLengths[style]);
            position = end;
        }
    }

    // Needs the filled document, since the bounds depend on the laid-out text.
    const PsdTextPlacement placed = PlaceText(transform, holder->BoundsSize(), !box, firstJustification, shift + firstLine);
    holder->angle = placed.angle;
    holder->scale = {placed.scaleX, placed.scaleY};
    holder->shear = {placed.shear, 0};
    text->SetOffset(placed.offset);

    doc.setUndoRedoEnabled(true);
    holder->plane = PixelPlane(document.GetChannelSet(), document.GetChannelType(), document.GetSize(),
                               document.GetProfile());
    QAbstractTextDocumentLayout::PaintContext context;
    // -1 stands for no text cursor, so that none is painted into the layer's pixels.
    context.cursorPosition = -1;
    // Rendering follows the text, angle, scale and shear, so the pixels are made from the finished
    // holder.
    holder->UpdateRasterPlane(Detail::tRegion<int>(), document.GetSize(), context, nullptr);
    text->SetDataHolder(holder);

    const auto mask = std::find_if(record.channels.begin(), record.channels.end(),
                                   [](const ChannelStruct& c) { return c.channel == Mask; });
    // A record without a mask channel passes null here. Otherwise the pointer refers into
    // record.channels, which must stay unchanged during the call.
    setCommon(*text, document, record, mask == record.channels.end() ? nullptr : &*mask);
    setBlendIf(*text, record);
    // The layer enters the document only here, after the last check that can refuse it, so a false
    // return leaves no half-built layer behind.
    markActive(document.internalAddLayer(layer, parent, 0, InsertAtReference), record, active);
    return true;
}

} // namespace Nurvo::Document::FileFormat
