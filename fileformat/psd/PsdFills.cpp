/*
 * Converts the fill and stroke settings of shape layers between Photoshop descriptors and the
 * parameters of a shape layer. On loading, the Read methods only parse a tagged block into a
 * descriptor on the layer record; GetSolidColor, GetGradient and GetVectorStrokeData later turn
 * those descriptors into parameters, so they must run after the reads. On saving, the Write
 * methods build a descriptor from the record's shape data and put it out behind a version number.
 * The two directions mirror each other: an item the writer leaves out at its default is one the
 * reader fills with that same default.
 */
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdNodes_p.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using Params = ShapesLayer::sDataHolder::sParamsFill;

namespace {

// Packs four characters into one number with the first in the top byte, so "SoCo" becomes
// 0x536F436F. The array reference accepts only literals of exactly four characters, so trailing
// spaces in short keys must be written out.
constexpr quint32 code(const char (&c)[5])
{
    // The casts to quint8 keep a character above 127 from being sign-extended over the bytes
    // already placed.
    return quint32(quint8(c[0])) << 24 | quint32(quint8(c[1])) << 16 | quint32(quint8(c[2])) << 8 | quint8(c[3]);
}

// Looks among the direct children only and compares whole names, so "Clr" does not find "Clr ".
// The readers ask this before fetching a container, which lets an absent item keep its default.
bool has(const PContainerNode& parent, const QByteArray& name)
{
    for (const PContainerNode& child : parent->containers)
        if (child->name == name)
            return true;
    return false;
}

bool hasData(const PContainerNode& parent, const QByteArray& name)
{
    for (const PDataNode& child : parent->dataNodes)
        if (child->name == name)
            return true;
    return false;
}

// The fallback covers a missing item only; a colour component that is absent therefore counts as
// 0.
double number(const PContainerNode& parent, const QByteArray& name, double fallback = 0)
{
    return hasData(parent, name) ? parent.GetDataNode(name).GetValue(0).toDouble() : fallback;
}

// The value of a "UntF" item in `unit`, or of an "enum" item of type `type`.
bool unitValue(const PContainerNode& parent, const QByteArray& key, const QByteArray& unit, double& value)
{
    // On failure `value` is left untouched. GetGradient relies on this: it stores its defaults
    // first and passes the parameter itself as the target.
    if (!has(parent, key))
        return false;
    const PContainerNode item = parent.GetSubContainer(key);
    if (!hasData(item, unit))
        return false;
    value = item.GetDataNode(unit).GetValue(0).toDouble();
    return true;
}

QByteArray enumValue(const PContainerNode& parent, const QByteArray& key, const QByteArray& type)
{
    // An absent key gives an empty array, which equals none of the names the callers compare with,
    // so their default stays in force.
    if (!has(parent, key))
        return {};
    return parent.GetSubContainer(key).GetDataNode(type).GetValue(0).toByteArray();
}

// The integer part of a value from the file, held to a range every caller can convert without
// overflow; NaN gives 0.
long long truncated(double v)
{
    constexpr double kLimit = 1e9;
    // NaN has to be caught first: std::min keeps its first argument when the comparison is false,
    // so NaN would otherwise come out as the upper limit. The cast drops the fraction towards
    // zero, so 2.9 gives 2 and -2.9 gives -2.
    return v != v ? 0 : (long long)(std::max(-kLimit, std::min(kLimit, v)));
}

// Reads one descriptor body of a tagged block into `node`, confined to the
// block; the stream ends at the block's end however much the descriptor used.
template <class Body> void readBlock(PsdFileStruct& psd, quint32 length, Body body)
{
    const auto start = quint64(psd.Position());
    const quint64 outer = psd.descriptorEnd;
    // The sum is made in 64 bits, so a large length cannot wrap round. The previous limit is saved
    // above and put back on both ways out, since later descriptor reads would otherwise be held to
    // the end of this block.
    psd.descriptorEnd = start + length;
    try {
        body();
    } catch (...) {
        psd.descriptorEnd = outer;
        throw;
    }
    psd.descriptorEnd = outer;
    // Moving to the block's end skips padding and whatever the body left unread, for instance when
    // it returned early on a short block.
    if (!psd.Seek(start + length))
        throw FileFormatError::ReadError();
}

} // namespace

void PsdFileStruct::ReadSolidColor(PSDLayerStruct& record, quint32 length)
{
    readBlock(*this, length, [&] {
        // The block opens with a four-byte number that is read and dropped. A shorter block leaves
        // the record's descriptor as it was, and GetSolidColor then finds no colour in it.
        if (length >= 4) {
            ReadLong();
            ReadDescriptor(record.fillColorDescriptor);
        }
    });
}

void PsdFileStruct::ReadGradient(PSDLayerStruct& record, quint32 length)
{
    readBlock(*this, length, [&] {
        if (length >= 4) {
            ReadLong();
            ReadDescriptor(record.gradientDescriptor);
        }
    });
}

// Reads a block that holds either kind of fill and names it by a key at the front. The result goes
// into the same record fields that ReadSolidColor and ReadGradient use, so the later conversion
// need not know which block it came from. Other keys are passed over.
void PsdFileStruct::ReadVectorStrokeContentData(PSDLayerStruct& record, quint32 length)
{
    readBlock(*this, length, [&] {
        // Eight bytes are the key and the number after it, the least that must be there before a
        // descriptor.
        if (length < 8)
            return;
        const quint32 key = ReadLong();
        ReadLong();
        if (key == code("SoCo"))
            ReadDescriptor(record.fillColorDescriptor);
        else if (key == code("GdFl"))
            ReadDescriptor(record.gradientDescriptor);
    });
}

// Recognises the colour model by which class container is present and scales the components to
// fractions, testing RGB first, then Lab, CMYK and grey. An object with none of these classes
// returns with only the profile cleared. PutColor holds the inverse scaling, so a change to a
// range here needs the same change there.
ColorExchange PsdFileStruct::GetColor(const PContainerNode& object)
{
    ColorExchange color;
    color.profile = nullptr;
    const auto set = [&](ColorSpace space, std::initializer_list<float> values) {
        color.space = space;
        int i = 0;
        for (float v : values)
            color.values[i++] = v;
        // The slot after the last component is set to 1: index 3 for RGB and Lab, 4 for CMYK, 1
        // for grey.
        color.values[i] = 1.0f;
    };
    if (has(object, "RGBC")) {
        const PContainerNode c = object.GetSubContainer("RGBC");
        set(ColorSpaceRGB,
            {float(number(c, "Rd  ") / 255), float(number(c, "Grn ") / 255), float(number(c, "Bl  ") / 255)});
    } else if (has(object, "LbCl")) {
        // The two colour axes are shifted by 128 before scaling, so a neutral 0 becomes 128/255,
        // about 0.502, and -128 becomes 0.
        const PContainerNode c = object.GetSubContainer("LbCl");
        set(ColorSpaceLab,
            {float(number(c, "Lmnc") / 100), float((number(c, "A   ") + 128) / 255),
                float((number(c, "B   ") + 128) / 255)});
    } else if (has(object, "CMYC")) {
        const PContainerNode c = object.GetSubContainer("CMYC");
        set(ColorSpaceCMYK,
            {float(number(c, "Cyn ") / 100), float(number(c, "Mgnt") / 100), float(number(c, "Ylw ") / 100),
                float(number(c, "Blck") / 100)});
    } else if (has(object, "Grsc")) {
        set(ColorSpaceGray, {float(number(object.GetSubContainer("Grsc"), "Gry ") / 100)});
    }
    return color;
}

// Sets the colour but not the fill mode, which stays at the value 1 that readRecord gives the
// holder beforehand.
void PsdFileStruct::GetSolidColor(ShapesLayer::sDataHolder& holder, const PContainerNode& descriptor)
{
    if (has(descriptor, "null") && has(descriptor.GetSubContainer("null"), "Clr "))
        holder.params.fillColor = GetColor(descriptor.GetSubContainer("null").GetSubContainer("Clr "));
}

// Turns a gradient descriptor into fill parameters and a list of points. Without a "null"
// container nothing is changed, so a layer with a plain colour keeps its fill mode; otherwise the
// mode becomes 2 and the defaults are set before the optional items are looked up.
void PsdFileStruct::GetGradient(ShapesLayer::sDataHolder& holder, const PContainerNode& descriptor)
{
    if (!has(descriptor, "null"))
        return;
    const PContainerNode d = descriptor.GetSubContainer("null");
    Params& p = holder.params;
    p.fillMode = 2;
    p.overlay.type = 0;
    p.overlay.reverse = p.overlay.dither = false;
    p.overlay.angle = p.overlay.offsetX = p.overlay.offsetY = 0;
    p.overlay.scale = 1.0;
    p.alignWithLayer = true;
    if (hasData(d, "Algn"))
        p.alignWithLayer = d.GetDataNode("Algn").GetValue(0).toInt() != 0;
    if (hasData(d, "Dthr"))
        p.overlay.dither = d.GetDataNode("Dthr").GetValue(0).toInt() != 0;
    if (hasData(d, "Rvrs"))
        p.overlay.reverse = d.GetDataNode("Rvrs").GetValue(0).toInt() != 0;
    unitValue(d, "Angl", "#Ang", p.overlay.angle);
    // The index in this table is the stored type, so the order must match the table in
    // WriteGradient. An unknown name keeps type 0.
    static const QByteArray kTypes[] = {"Lnr ", "Rdl ", "Angl", "Rflc", "Dmnd"};
    const QByteArray type = enumValue(d, "Type", "GrdT");
    for (int i = 0; i < 5; ++i)
        if (type == kTypes[i])
            p.overlay.type = i;
    // Dividing only after a successful read keeps the default of 1.0 from becoming 0.01. A stored
    // 150 percent gives 1.5.
    if (unitValue(d, "Scl ", "#Prc", p.overlay.scale))
        p.overlay.scale /= 100;
    if (has(d, "Ofst") && has(d.GetSubContainer("Ofst"), "Pnt ")) {
        const PContainerNode point = d.GetSubContainer("Ofst").GetSubContainer("Pnt ");
        if (unitValue(point, "Hrzn", "#Prc", p.overlay.offsetX))
            p.overlay.offsetX /= 100;
        if (unitValue(point, "Vrtc", "#Prc", p.overlay.offsetY))
            p.overlay.offsetY /= 100;
    }
    // A descriptor without a gradient definition still leaves the settings above in place; only
    // the points are not replaced.
    if (!has(d, "Grad") || !has(d.GetSubContainer("Grad"), "Grdn"))
        return;
    const PContainerNode gradient = d.GetSubContainer("Grad").GetSubContainer("Grdn");

    // Locations are the file's 32-bit values; a hostile file gains nothing from
    // large ones.
    long long range = hasData(gradient, "Intr") ? truncated(gradient.GetDataNode("Intr").GetValue(0).toDouble()) : 0;
    // Colour and opacity stops are separate lists in the file. Maps keyed by location keep each
    // list sorted, and a later stop at the same location replaces the earlier one.
    std::map<long long, ColorExchange> colours;
    std::map<long long, double> opacities;
    const auto eachStop = [&](const QByteArray& list, const QByteArray& cls, auto take) {
        if (!has(gradient, list))
            return;
        // Held while walked: the lookup hands out a node of its own.
        const PContainerNode stops = gradient.GetSubContainer(list);
        for (const PContainerNode& item : stops->containers) {
            if (!has(item, cls))
                continue;
            const PContainerNode stop = item.GetSubContainer(cls);
            if (!hasData(stop, "Lctn"))
                continue;
            const long long at = stop.GetDataNode("Lctn").GetValue(0).toLongLong();
            // A stop beyond the stated range stretches it: with "Intr" 4096 and a stop at 8192,
            // 8192 becomes position 1.0 and 4096 becomes 0.5. Both lists share the one range.
            range = std::max(range, at);
            take(stop, at);
        }
    };
    eachStop("Clrs", "Clrt", [&](const PContainerNode& stop, long long at) {
        if (has(stop, "Clr "))
            colours[at] = GetColor(stop.GetSubContainer("Clr "));
    });
    eachStop("Trns", "TrnS", [&](const PContainerNode& stop, long long at) {
        double opacity = 0;
        if (unitValue(stop, "Opct", "#Prc", opacity))
            opacities[at] = opacity;
    });
    // Gives a map an entry at 0 and at the end of the range. Since `range` is captured by value,
    // this must be created after both lists have been walked, or a stretched range would be
    // missed.
    const auto closeEnds = [range](auto& map, const auto& start, const auto& end) {
        // Fewer than two entries are replaced altogether by the two given end values, so a lone
        // stop does not survive.
        if (map.size() < 2) {
            map.clear();
            map[0] = start;
            map[range] = end;
        }
        // The nearest entry is copied outwards: stops at 1024 and 3072 in a range of 4096 gain
        // copies at 0 and 4096, which holds the outer parts at a constant value.
        if (!map.count(0))
            map[0] = map.begin()->second;
        if (!map.count(range))
            map[range] = map.rbegin()->second;
    };
    // The fallback is a white to black gradient, and full opacity at both ends.
    closeEnds(colours, ColorExchange(QColor(Qt::white)), ColorExchange(QColor(Qt::black)));
    closeEnds(opacities, 100.0, 100.0);

    std::vector<long long> locations;
    for (const auto& c : colours)
        locations.push_back(c.first);
    for (const auto& o : opacities)
        locations.push_back(o.first);
    // std::unique removes only neighbouring duplicates, so the sort must come first. Colours at 0
    // and 4096 with opacities at 0, 2048 and 4096 give three points.
    std::sort(locations.begin(), locations.end());
    locations.erase(std::unique(locations.begin(), locations.end()), locations.end());
    std::vector<GradientPoint> stops;
    for (long long at : locations) {
        GradientPoint stop;
        // A range of 0 leaves every stop at 0 rather than dividing by it.
        stop.position = range ? float(double(at) / double(range)) : 0.0f;
        // A location found in one map only yields a point with just that half enabled; in the
        // example above the point at 2048 carries opacity but no colour.
        const auto colour = colours.find(at);
        stop.colorEnabled = colour != colours.end();
        if (stop.colorEnabled)
            stop.color = colour->second;
        const auto opacity = opacities.find(at);
        stop.opacityEnabled = opacity != opacities.end();
        stop.opacity = stop.opacityEnabled ? int(truncated(opacity->second)) : 100;
        stops.push_back(stop);
    }
    p.gradient.points = std::move(stops);
}

void PsdFileStruct::ReadVectorStrokeData(PSDLayerStruct& record, quint32 length)
{
    readBlock(*this, length, [&] {
        if (length >= 4) {
            ReadLong();
            ReadDescriptor(record.strokeDescriptor);
        }
    });
}

// Fills the pen settings of the holder and also writes the stroke and fill switches back to the
// record, where readRecord tests them afterwards. The defaults come first so that a record without
// a stroke descriptor still leaves with defined values.
void PsdFileStruct::GetVectorStrokeData(ShapesLayer::sDataHolder& holder, PSDLayerStruct& record)
{
    Params& p = holder.params;
    p.penWidth = 1;
    p.penStyle = 1;
    p.capStyle = 0;
    p.joinStyle = 0;
    p.penOpacity = 100;
    if (!has(record.strokeDescriptor, "strokeStyle"))
        return;
    const PContainerNode d = record.strokeDescriptor.GetSubContainer("strokeStyle");
    const double resolution = number(d, "strokeStyleResolution", 72);
    if (hasData(d, "strokeEnabled"))
        record.strokeEnabled = d.GetDataNode("strokeEnabled").GetValue(0).toInt() != 0;
    if (hasData(d, "fillEnabled"))
        record.fillEnabled = d.GetDataNode("fillEnabled").GetValue(0).toInt() != 0;
    double value = 0;
    // Points become pixels at the stroke's own resolution, with the fraction dropped: 2 points at
    // 300 give 8.33 and are stored as 8.
    if (unitValue(d, "strokeStyleLineWidth", "#Pnt", value))
        p.penWidth = int(truncated(resolution * value / 72));
    const QByteArray cap = enumValue(d, "strokeStyleLineCapType", "strokeStyleLineCapType");
    // Other cap names keep the 0 set above, which WriteVectorStrokeData writes as a butt cap;
    // joins work alike, with 0 standing for a miter join.
    if (cap == "strokeStyleSquareCap")
        p.capStyle = 0x10;
    else if (cap == "strokeStyleRoundCap")
        p.capStyle = 0x20;
    const QByteArray join = enumValue(d, "strokeStyleLineJoinType", "strokeStyleLineJoinType");
    if (join == "strokeStyleBevelJoin")
        p.joinStyle = 0x40;
    else if (join == "strokeStyleRoundJoin")
        p.joinStyle = 0x80;
    if (unitValue(d, "strokeStyleOpacity", "#Prc", value))
        p.penOpacity = int(truncated(value));
    if (has(d, "strokeStyleContent")) {
        const PContainerNode content = d.GetSubContainer("strokeStyleContent");
        if (has(content, "solidColorLayer") && has(content.GetSubContainer("solidColorLayer"), "Clr "))
            p.penColor = GetColor(content.GetSubContainer("solidColorLayer").GetSubContainer("Clr "));
    }
    if (!has(d, "strokeStyleLineDashSet"))
        return;
    std::vector<float> dashes;
    const PContainerNode dashSet = d.GetSubContainer("strokeStyleLineDashSet");
    // Lengths below 0.001, zero included, are raised to 0.001. The writer turns values under 0.01
    // back into 0.
    for (const PContainerNode& item : dashSet->containers)
        if (hasData(item, "#Nne"))
            dashes.push_back(float(std::max(item.GetDataNode("#Nne").GetValue(0).toDouble(), 0.001)));
    // An empty dash list leaves the pen style at 1, the solid default.
    if (dashes.empty())
        return;
    const auto is = [&dashes](std::initializer_list<float> pattern) {
        // Comparing the sizes first keeps the iterator below inside `dashes`.
        if (dashes.size() != pattern.size())
            return false;
        auto d = dashes.begin();
        // The negated form makes a NaN length count as a mismatch, which a plain "greater than"
        // test would let through.
        for (float v : pattern)
            if (!(std::abs(*d++ - v) <= 0.01f))
                return false;
        return true;
    };
    // These patterns are the ones WriteVectorStrokeData puts out for styles 2 to 5, so a named
    // style is recognised again on loading. Anything else becomes style 6 with its own lengths,
    // and a change to one list needs the same change in the other.
    if (is({4, 2}))
        p.penStyle = 2;
    else if (is({1, 2}))
        p.penStyle = 3;
    else if (is({4, 2, 1, 2}))
        p.penStyle = 4;
    else if (is({4, 2, 1, 2, 1, 2}))
        p.penStyle = 5;
    else {
        p.penStyle = 6;
        p.dashPattern = std::move(dashes);
    }
}

namespace {

constexpr quint32 kDoub = PsdKey("doub");
constexpr quint32 kBool = PsdKey("bool");
constexpr quint32 kLong = PsdKey("long");

PContainerNode listItem(const QByteArray& key)
{
    PContainerNode node(key);
    // The type attribute is what marks the container as a list, as opposed to an object item.
    node.SetAttribute("Type", PsdKey("VlLs"));
    return node;
}

// List items are named by their index; the names are not written.
void append(const PContainerNode& list, PContainerNode item)
{
    item->name = QByteArray::number(qulonglong(list->containers.size()));
    list->containers.push_back(item);
}

// A version 16 and the descriptor: the body of every fill and stroke block.
unsigned writeBody(PsdFileStruct& psd, const PContainerNode& descriptor)
{
    const unsigned n = psd.WriteLong(16);
    return n + psd.WriteDescriptor(descriptor);
}

} // namespace

// Undoes the scaling of GetColor and wraps the result as a "Clr " object. An RGB red of 0.5 is
// written as 127.5; the values are not rounded. The value behind the last component is not stored.
PContainerNode PsdFileStruct::PutColor(const ColorExchange& color)
{
    const float* v = color.values;
    // A colour space outside the four cases keeps this blank class name and gets no components.
    QByteArray cls = "    ";
    std::vector<std::pair<QByteArray, double>> items;
    switch (color.space) {
    case ColorSpaceGray:
        cls = "Grsc";
        items = {{"Gry ", v[0] * 100.0}};
        break;
    case ColorSpaceRGB:
        cls = "RGBC";
        items = {{"Rd  ", v[0] * 255.0}, {"Grn ", v[1] * 255.0}, {"Bl  ", v[2] * 255.0}};
        break;
    case ColorSpaceCMYK:
        cls = "CMYC";
        items = {{"Cyn ", v[0] * 100.0}, {"Mgnt", v[1] * 100.0}, {"Ylw ", v[2] * 100.0}, {"Blck", v[3] * 100.0}};
        break;
    case ColorSpaceLab:
        cls = "LbCl";
        items = {{"Lmnc", v[0] * 100.0}, {"A   ", v[1] * 255.0 - 128}, {"B   ", v[2] * 255.0 - 128}};
        break;
    default:
        break;
    }
    PContainerNode object(cls);
    for (const auto& i : items)
        object.AddNode(PsdItem(i.first, i.second, kDoub));
    return PsdObjectItem("Clr ", object);
}

unsigned PsdFileStruct::WriteSolidColor(const ColorExchange& color)
{
    PContainerNode descriptor("null");
    descriptor.AddNode(PutColor(color));
    return writeBody(*this, descriptor);
}

// Builds the gradient descriptor from the record's shape data, which must be set. Settings equal
// to the defaults in GetGradient are left out, so those defaults must not be changed on one side
// only.
unsigned PsdFileStruct::WriteGradient(const PSDLayerStruct& record)
{
    const Params& p = record.shapeData->params;
    PContainerNode d("null");
    if (p.overlay.dither)
        d.AddNode(PsdItem("Dthr", 1, kBool));
    if (p.overlay.reverse)
        d.AddNode(PsdItem("Rvrs", 1, kBool));
    if (!p.alignWithLayer)
        d.AddNode(PsdItem("Algn", 0, kBool));
    // The angle is kept to hundredths of a degree: 45.678 is written as 45.68, and 0.004 rounds to
    // 0 and is omitted.
    const double angle = std::round(p.overlay.angle * 100);
    if (angle != 0)
        d.AddNode(PsdUnitItem("Angl", "#Ang", angle / 100));
    static const char* const kTypes[] = {"Lnr ", "Rdl ", "Angl", "Rflc", "Dmnd"};
    // A type outside the table is written as type 0, which also keeps the index within bounds.
    const int type = p.overlay.type >= 0 && p.overlay.type < 5 ? p.overlay.type : 0;
    d.AddNode(PsdEnumItem("Type", "GrdT", kTypes[type]));
    // The scale is rounded to whole percent, so 0.996 counts as 100 and is omitted.
    const double scale = std::round(p.overlay.scale * 100);
    if (scale != 100)
        d.AddNode(PsdUnitItem("Scl ", "#Prc", scale));
    // Offsets are tested in steps of 0.00001, or 0.001 percent. One axis above that is enough to
    // write both, and they are stored unrounded.
    if (std::round(p.overlay.offsetX * 100000) != 0 || std::round(p.overlay.offsetY * 100000) != 0) {
        PContainerNode point("Pnt ");
        point.AddNode(PsdUnitItem("Hrzn", "#Prc", p.overlay.offsetX * 100));
        point.AddNode(PsdUnitItem("Vrtc", "#Prc", p.overlay.offsetY * 100));
        d.AddNode(PsdObjectItem("Ofst", point));
    }

    // A later stop at the same location wins.
    std::map<long long, ColorExchange> colours;
    std::map<long long, int> opacities;
    for (const GradientPoint& stop : p.gradient.points) {
        // Positions from 0 to 1 become whole steps of 4096, the range written as "Intr" below; 0.5
        // becomes 2048. The two numbers must stay equal, or the stops would shift when read back.
        const auto at = (long long)std::llround(double(stop.position) * 4096);
        if (stop.colorEnabled)
            colours[at] = stop.color;
        if (stop.opacityEnabled)
            opacities[at] = stop.opacity;
    }
    PContainerNode clrs = listItem("Clrs");
    for (const auto& c : colours) {
        PContainerNode stop("Clrt");
        stop.AddNode(PsdItem("Lctn", uint(c.first), kLong));
        // GetGradient does not read this item, so a fixed 50 loses nothing that was loaded.
        stop.AddNode(PsdItem("Mdpn", 50u, kLong));
        stop.AddNode(PutColor(c.second));
        stop.AddNode(PsdEnumItem("Type", "Clry", "UsrS"));
        append(clrs, PsdObjectItem("Clrt", stop));
    }
    PContainerNode trns = listItem("Trns");
    for (const auto& o : opacities) {
        PContainerNode stop("TrnS");
        stop.AddNode(PsdItem("Lctn", uint(o.first), kLong));
        stop.AddNode(PsdItem("Mdpn", 50u, kLong));
        stop.AddNode(PsdUnitItem("Opct", "#Prc", o.second));
        append(trns, PsdObjectItem("TrnS", stop));
    }
    PContainerNode gradient("Grdn");
    gradient.AddNode(PsdItem("Nm  ", QStringLiteral("Custom"), PsdKey("TEXT")));
    gradient.AddNode(PsdItem("Intr", 4096.0, kDoub));
    gradient.AddNode(PsdEnumItem("GrdF", "GrdF", "CstS"));
    gradient.AddNode(clrs);
    gradient.AddNode(trns);
    d.AddNode(PsdObjectItem("Grad", gradient));
    return writeBody(*this, d);
}

unsigned PsdFileStruct::WriteVectorStrokeData(const PSDLayerStruct& record)
{
    const Params& p = record.shapeData->params;
    // A file without a usable resolution would give an infinite width.
    const double resolution = resolutionX > 0 ? resolutionX : 72.0;
    PContainerNode d("strokeStyle");
    d.AddNode(PsdItem("strokeStyleVersion", 2u, kLong));
    // These two switches carry the pen and fill modes. On loading, readRecord sets the pen mode
    // from the first and clears the fill mode when the second is off.
    d.AddNode(PsdItem("strokeEnabled", p.penMode == 1 ? 1 : 0, kBool));
    d.AddNode(PsdItem("fillEnabled", p.fillMode != 0 ? 1 : 0, kBool));
    d.AddNode(PsdItem("strokeStyleMiterLimit", 100.0, kDoub));
    d.AddNode(PsdItem("strokeStyleScaleLock", 0, kBool));
    d.AddNode(PsdItem("strokeStyleStrokeAdjust", 0, kBool));
    d.AddNode(PsdItem("strokeStyleResolution", resolution, kDoub));
    // The inverse of the conversion in GetVectorStrokeData: a width of 8 at a resolution of 300 is
    // written as 1.92 points.
    d.AddNode(PsdUnitItem("strokeStyleLineWidth", "#Pnt", p.penWidth * 72.0 / resolution));
    d.AddNode(PsdUnitItem("strokeStyleLineDashOffset", "#Pnt", 0.0));
    const char* cap = p.capStyle == 0x10 ? "strokeStyleSquareCap"
                      : p.capStyle == 0x20 ? "strokeStyleRoundCap"
                                           : "strokeStyleButtCap";
    d.AddNode(PsdEnumItem("strokeStyleLineCapType", "strokeStyleLineCapType", cap));
    const char* join = p.joinStyle == 0x40 ? "strokeStyleBevelJoin"
                       : p.joinStyle == 0x80 ? "strokeStyleRoundJoin"
                                             : "strokeStyleMiterJoin";
    d.AddNode(PsdEnumItem("strokeStyleLineJoinType", "strokeStyleLineJoinType", join));
    d.AddNode(PsdEnumItem("strokeStyleLineAlignment", "strokeStyleLineAlignment", "strokeStyleAlignCenter"));
    std::vector<float> dashes;
    switch (p.penStyle) {
    case 2:
        dashes = {4, 2};
        break;
    case 3:
        dashes = {1, 2};
        break;
    case 4:
        dashes = {4, 2, 1, 2};
        break;
    case 5:
        dashes = {4, 2, 1, 2, 1, 2};
        break;
    case 6:
        for (float v : p.dashPattern)
            dashes.push_back(v < 0.01f ? 0.0f : v);
        break;
    // Styles without a pattern write no dash set, which the reader takes as a solid line.
    default:
        break;
    }
    if (!dashes.empty()) {
        PContainerNode set = listItem("strokeStyleLineDashSet");
        // The name passed here does not matter, because append replaces it with the index in the
        // list.
        for (float v : dashes)
            append(set, PsdUnitItem({}, "#Nne", double(v)));
        d.AddNode(set);
    }
    d.AddNode(PsdEnumItem("strokeStyleBlendMode", "BlnM", "Nrml"));
    d.AddNode(PsdUnitItem("strokeStyleOpacity", "#Prc", p.penOpacity));
    PContainerNode content("solidColorLayer");
    content.AddNode(PutColor(p.penColor));
    d.AddNode(PsdObjectItem("strokeStyleContent", content));
    return writeBody(*this, d);
}

} // namespace Nurvo::Document::FileFormat
