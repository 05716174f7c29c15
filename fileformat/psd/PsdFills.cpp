#include "fileformat/FileFormatBase.h"
#include "fileformat/psd/PsdFileStruct.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using Params = ShapesLayer::sDataHolder::sParamsFill;

namespace {

constexpr quint32 code(const char (&c)[5])
{
    return quint32(quint8(c[0])) << 24 | quint32(quint8(c[1])) << 16 | quint32(quint8(c[2])) << 8 | quint8(c[3]);
}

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

double number(const PContainerNode& parent, const QByteArray& name, double fallback = 0)
{
    return hasData(parent, name) ? parent.GetDataNode(name).GetValue(0).toDouble() : fallback;
}

// The value of a "UntF" item in `unit`, or of an "enum" item of type `type`.
bool unitValue(const PContainerNode& parent, const QByteArray& key, const QByteArray& unit, double& value)
{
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
    if (!has(parent, key))
        return {};
    return parent.GetSubContainer(key).GetDataNode(type).GetValue(0).toByteArray();
}

// The integer part of a value from the file, held to a range every caller can convert without
// overflow; NaN gives 0.
long long truncated(double v)
{
    constexpr double kLimit = 1e9;
    return v != v ? 0 : (long long)(std::max(-kLimit, std::min(kLimit, v)));
}

// Reads one descriptor body of a tagged block into `node`, confined to the
// block; the stream ends at the block's end however much the descriptor used.
template <class Body> void readBlock(PsdFileStruct& psd, quint32 length, Body body)
{
    const auto start = quint64(psd.Position());
    const quint64 outer = psd.descriptorEnd;
    psd.descriptorEnd = start + length;
    try {
        body();
    } catch (...) {
        psd.descriptorEnd = outer;
        throw;
    }
    psd.descriptorEnd = outer;
    if (!psd.Seek(start + length))
        throw FileFormatError::ReadError();
}

} // namespace

void PsdFileStruct::ReadSolidColor(PSDLayerStruct& record, quint32 length)
{
    readBlock(*this, length, [&] {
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

void PsdFileStruct::ReadVectorStrokeContentData(PSDLayerStruct& record, quint32 length)
{
    readBlock(*this, length, [&] {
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

ColorExchange PsdFileStruct::GetColor(const PContainerNode& object)
{
    ColorExchange color;
    color.profile = nullptr;
    const auto set = [&](ColorSpace space, std::initializer_list<float> values) {
        color.space = space;
        int i = 0;
        for (float v : values)
            color.values[i++] = v;
        color.values[i] = 1.0f;
    };
    if (has(object, "RGBC")) {
        const PContainerNode c = object.GetSubContainer("RGBC");
        set(ColorSpaceRGB,
            {float(number(c, "Rd  ") / 255), float(number(c, "Grn ") / 255), float(number(c, "Bl  ") / 255)});
    } else if (has(object, "LbCl")) {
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

void PsdFileStruct::GetSolidColor(ShapesLayer::sDataHolder& holder, const PContainerNode& descriptor)
{
    if (has(descriptor, "null") && has(descriptor.GetSubContainer("null"), "Clr "))
        holder.params.fillColor = GetColor(descriptor.GetSubContainer("null").GetSubContainer("Clr "));
}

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
    static const QByteArray kTypes[] = {"Lnr ", "Rdl ", "Angl", "Rflc", "Dmnd"};
    const QByteArray type = enumValue(d, "Type", "GrdT");
    for (int i = 0; i < 5; ++i)
        if (type == kTypes[i])
            p.overlay.type = i;
    if (unitValue(d, "Scl ", "#Prc", p.overlay.scale))
        p.overlay.scale /= 100;
    if (has(d, "Ofst") && has(d.GetSubContainer("Ofst"), "Pnt ")) {
        const PContainerNode point = d.GetSubContainer("Ofst").GetSubContainer("Pnt ");
        if (unitValue(point, "Hrzn", "#Prc", p.overlay.offsetX))
            p.overlay.offsetX /= 100;
        if (unitValue(point, "Vrtc", "#Prc", p.overlay.offsetY))
            p.overlay.offsetY /= 100;
    }
    if (!has(d, "Grad") || !has(d.GetSubContainer("Grad"), "Grdn"))
        return;
    const PContainerNode gradient = d.GetSubContainer("Grad").GetSubContainer("Grdn");

    // Locations are the file's 32-bit values; a hostile file gains nothing from
    // large ones.
    long long range = hasData(gradient, "Intr") ? truncated(gradient.GetDataNode("Intr").GetValue(0).toDouble()) : 0;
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
    const auto closeEnds = [range](auto& map, const auto& start, const auto& end) {
        if (map.size() < 2) {
            map.clear();
            map[0] = start;
            map[range] = end;
        }
        if (!map.count(0))
            map[0] = map.begin()->second;
        if (!map.count(range))
            map[range] = map.rbegin()->second;
    };
    closeEnds(colours, ColorExchange(QColor(Qt::white)), ColorExchange(QColor(Qt::black)));
    closeEnds(opacities, 100.0, 100.0);

    std::vector<long long> locations;
    for (const auto& c : colours)
        locations.push_back(c.first);
    for (const auto& o : opacities)
        locations.push_back(o.first);
    std::sort(locations.begin(), locations.end());
    locations.erase(std::unique(locations.begin(), locations.end()), locations.end());
    std::vector<GradientPoint> stops;
    for (long long at : locations) {
        GradientPoint stop;
        // A range of 0 leaves every stop at 0 rather than dividing by it.
        stop.position = range ? float(double(at) / double(range)) : 0.0f;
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
    if (unitValue(d, "strokeStyleLineWidth", "#Pnt", value))
        p.penWidth = int(truncated(resolution * value / 72));
    const QByteArray cap = enumValue(d, "strokeStyleLineCapType", "strokeStyleLineCapType");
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
    for (const PContainerNode& item : dashSet->containers)
        if (hasData(item, "#Nne"))
            dashes.push_back(float(std::max(item.GetDataNode("#Nne").GetValue(0).toDouble(), 0.001)));
    if (dashes.empty())
        return;
    const auto is = [&dashes](std::initializer_list<float> pattern) {
        if (dashes.size() != pattern.size())
            return false;
        auto d = dashes.begin();
        for (float v : pattern)
            if (!(std::abs(*d++ - v) <= 0.01f))
                return false;
        return true;
    };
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

} // namespace Nurvo::Document::FileFormat
