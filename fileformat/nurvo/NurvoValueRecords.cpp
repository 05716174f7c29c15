// The value records of the layered document: colour, layer combiner, font, gradient, gradient
// overlay and shapes, plain field sequences without tables.

#include "datastorage/color/ColorExchange.h"
#include "datastorage/raster/GradientData.h"
#include "datastorage/raster/GradientOverlay.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/shapes/Shape_Elements.h"
#include "document/shapes/Shapes.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

namespace Nurvo::Document::FileFormat {

using DataStorage::ColorExchange;
using DataStorage::ColorSpace;

namespace {

// Writes and reads small value records as plain field sequences: each reader takes the fields in
// the order its writer put them, so the two must change together. A colour record starts with its
// own length, which lets its last value be left out. Records nest by direct calls, gradients
// through WriteColor and ReadColor, shape lists through WriteShape and ReadShape. Several readers
// replace an out-of-range enum value with a default, while a bad colour is an error. The component
// count returned here is also the index of the extra value that follows a colour's components.
int componentsOf(int space)
{
    switch (space) {
    case DataStorage::ColorSpaceGray:
        return 1;
    case DataStorage::ColorSpaceCMYK:
        return 4;
    case DataStorage::ColorSpaceRGB:
    case DataStorage::ColorSpaceLab:
        return 3;
    default:
        return 0;
    }
}

bool isSingleValueChannel(int id)
{
    return id >= DataStorage::Alpha && id <= DataStorage::Extra;
}

// Bits of the last byte of a font record; italic with strike-out is 1 + 4 = 5. The values are part
// of the stored format, so changing one alters how existing documents read.
enum : unsigned char { StyleItalic = 1, StyleUnderline = 2, StyleStrikeOut = 4, StyleNoAntialias = 8 };

} // namespace

// ---- colour --------------------------------------------------------------------------------

quint64 NurvoFileStruct::WriteColor(const ColorExchange& color)
{
    ColorExchange stored = color;
    // A colour with no profile, or with the standard one of its space, is stored as it stands.
    // Profiles are compared by address, so an equal copy of the standard one still goes as Lab.
    if (color.space != DataStorage::ColorSpaceNone && !color.profile.isNull()) {
        const SmartPtr<CMM::cProfile> standard = StandardProfile(color.space);
        if (color.profile.get() != standard.get()) {
            // The record keeps no profile: a colour meant in another one goes as Lab.
            ColorExchange lab;
            lab.space = DataStorage::ColorSpaceLab;
            lab.profile = SmartPtr<CMM::cProfile>();
            color.ConvertTo(lab);
            // The extra value sits after the components, so its index depends on the space: coming
            // from CMYK it moves from 4 to 3, from Gray from 1 to 3.
            lab.values[3] = color.values[componentsOf(color.space)];
            stored = lab;
        }
    }
    // The reader gives back neither Indexed colours nor single values on other channels, so
    // such a colour would come back damaged: refused before anything is written.
    if (stored.space > DataStorage::ColorSpaceLab || stored.space < DataStorage::ColorSpaceNone
        || (stored.space == DataStorage::ColorSpaceNone && !isSingleValueChannel(stored.channel)))
        throw FileFormatError(FormatText("This colour cannot be stored in a NURVO document."));

    // The first byte is the record's length, itself included, and is patched at the end. RGB takes
    // 1 + 1 + 12 = 14 bytes, or 18 when the extra value is not 1 and has to be written.
    const qint64 p = Position();
    PutChar(0);
    PutChar(static_cast<unsigned char>(stored.space));
    if (stored.space == DataStorage::ColorSpaceNone) {
        PutChar(static_cast<unsigned char>(stored.channel));
        WriteFloat(stored.values[0]);
    } else {
        const int n = componentsOf(stored.space);
        for (int i = 0; i < n; ++i)
            WriteFloat(stored.values[i]);
        if (!(stored.values[n] == 1.0f))
            WriteFloat(stored.values[n]);
    }
    const qint64 q = Position();
    Seek(quint64(p));
    PutChar(static_cast<unsigned char>(q - p));
    // Without this return the next record would start right after the length byte and overwrite
    // this colour.
    Seek(quint64(q));
    return quint64(q - p);
}

ColorExchange BlockFileStruct::ReadColor()
{
    const qint64 p = Position();
    const unsigned char length = GetChar();
    // The length counts from its own byte, so the sum is the record's end: p 10 and length 14 need
    // a window of at least 24 bytes.
    if (quint64(p) + length > quint64(Size()))
        throw NurvoReadBeyond();
    const unsigned char space = GetChar();
    if (space > DataStorage::ColorSpaceLab)
        throw NurvoDamaged();
    ColorExchange color;
    color.profile = SmartPtr<CMM::cProfile>();
    color.space = ColorSpace(space);
    if (space == DataStorage::ColorSpaceNone) {
        const unsigned char id = GetChar();
        if (!isSingleValueChannel(id))
            throw NurvoDamaged();
        color.channel = DataStorage::Channel(id);
        color.values[0] = ReadFloat();
        color.values[1] = 1.0f;
        return color;
    }
    const int n = componentsOf(space);
    for (int i = 0; i < n; ++i)
        color.values[i] = ReadFloat();
    // After the components of an RGB colour 14 bytes are used: a length of 14 means the extra
    // value was left out and is 1, while 18 means it follows.
    color.values[n] = Position() - p < length ? ReadFloat() : 1.0f;
    return color;
}

// ---- layer combiner ------------------------------------------------------------------------

quint64 NurvoFileStruct::WriteLayerCombiner(const LayerCombiner& combiner)
{
    return quint64(WriteLong(quint32(combiner.Mode())) + WriteFloat(combiner.Opacity()));
}

shared_ptr<LayerCombiner> BlockFileStruct::ReadLayerCombiner(LayerCombiner* combiner)
{
    // A combiner passed in is handed to the holder, and null makes a new one; either way the
    // caller goes on with the returned holder.
    shared_ptr<LayerCombiner> holder(combiner ? combiner : new LayerCombiner);
    LayerCombiner* exclusive = holder.ExclusiveData();
    exclusive->SetMode(LayerCombiner::eMode(ReadLong()));
    exclusive->SetOpacityCoeff(ReadFloat());
    return holder;
}

// ---- font ----------------------------------------------------------------------------------

quint64 NurvoFileStruct::WriteFont(const QFont& font)
{
    const QString family = font.family();
    // Checked before the first write, so a refused family name leaves no partial record.
    if (family.contains(QChar(0)))
        throw FileFormatError(FormatText("A text cannot be stored in a NURVO document."));
    quint64 total = WriteText(family);
    total += quint64(WriteFloat(float(font.pointSizeF())));
    total += quint64(WriteLong(quint32(font.weight())));
    total += quint64(PutChar(static_cast<unsigned char>(font.capitalization())));
    unsigned char flags = 0;
    // Oblique sets this bit as well, so it comes back as italic.
    if (font.style() != QFont::StyleNormal)
        flags |= StyleItalic;
    if (font.underline())
        flags |= StyleUnderline;
    if (font.strikeOut())
        flags |= StyleStrikeOut;
    if (font.styleStrategy() & QFont::NoAntialias)
        flags |= StyleNoAntialias;
    return total + quint64(PutChar(flags));
}

QFont BlockFileStruct::ReadFont()
{
    const QString family = ReadText();
    const float points = ReadFloat();
    const quint32 weight = ReadLong();
    const unsigned char capitalization = GetChar();
    const unsigned char flags = GetChar();
    // A hostile size or weight must not reach the font engine out of its ranges.
    const int size = points >= 1.0f && points < 10000.0f ? int(points) : 1;
    // The minimum is taken while the weight is still unsigned, so a stored 0xFFFFFFFF becomes 99
    // and not -1.
    QFont font(family, size, int(std::min<quint32>(weight, 99)), (flags & StyleItalic) != 0);
    // QFontInfo describes the font actually matched. Without a family the application's font takes
    // over, with its own size and weight; capitalization and the line flags are set afterwards so
    // that they reach either font.
    if (QFontInfo(font).family().isEmpty())
        font = QGuiApplication::font();
    font.setCapitalization(capitalization <= QFont::Capitalize ? QFont::Capitalization(capitalization)
                                                               : QFont::MixedCase);
    font.setUnderline((flags & StyleUnderline) != 0);
    font.setStrikeOut((flags & StyleStrikeOut) != 0);
    return font;
}

// ---- gradient ------------------------------------------------------------------------------

quint64 NurvoFileStruct::WriteGradientData(const DataStorage::GradientData& gradient)
{
    quint64 total = quint64(WriteLong(quint32(gradient.smoothness)));
    total += quint64(WriteLong(quint32(gradient.points.size())));
    // A stop has 4 + 1 + 1 + 4 = 10 bytes before its colour, whose length varies, so a stop can be
    // found only by reading those before it.
    for (const DataStorage::GradientPoint& stop : gradient.points) {
        total += quint64(WriteFloat(stop.position));
        total += quint64(PutChar(stop.colorEnabled ? 1 : 0));
        total += quint64(PutChar(stop.opacityEnabled ? 1 : 0));
        total += quint64(WriteLong(quint32(stop.opacity)));
        total += WriteColor(stop.color);
    }
    return total;
}

DataStorage::GradientData BlockFileStruct::ReadGradientData()
{
    DataStorage::GradientData gradient;
    gradient.smoothness = int(ReadLong());
    const quint32 count = ReadLong();
    // Below two stops the result takes only the smoothness and keeps the points it was constructed
    // with. From two up those are cleared first, so the stored stops replace them.
    if (count < 2)
        return gradient;
    gradient.points.clear();
    // Each stop is read before it is kept: a hostile count ends at the window.
    for (quint32 i = 0; i < count; ++i) {
        DataStorage::GradientPoint stop;
        stop.position = ReadFloat();
        stop.colorEnabled = GetChar() != 0;
        stop.opacityEnabled = GetChar() != 0;
        stop.opacity = int(ReadLong());
        stop.color = ReadColor();
        gradient.points.push_back(stop);
    }
    return gradient;
}

quint64 NurvoFileStruct::WriteGradientOverlay(const DataStorage::GradientOverlayPolar& overlay)
{
    // The record has a fixed 43 bytes: two longs, three single bytes and four doubles.
    quint64 total = quint64(WriteLong(quint32(overlay.opacity)));
    total += quint64(WriteLong(quint32(overlay.mode)));
    total += quint64(PutChar(overlay.reverse ? 1 : 0));
    total += quint64(PutChar(overlay.dither ? 1 : 0));
    total += quint64(PutChar(static_cast<unsigned char>(overlay.type)));
    total += quint64(WriteDouble(overlay.offsetX));
    total += quint64(WriteDouble(overlay.offsetY));
    total += quint64(WriteDouble(overlay.angle));
    return total + quint64(WriteDouble(overlay.scale));
}

DataStorage::GradientOverlayPolar BlockFileStruct::ReadGradientOverlay()
{
    DataStorage::GradientOverlayPolar overlay;
    overlay.opacity = int(ReadLong());
    overlay.mode = int(ReadLong());
    overlay.reverse = GetChar() != 0;
    overlay.dither = GetChar() != 0;
    const unsigned char shape = GetChar();
    // Types 0 to 4 are kept; a stored 7 becomes 0 and does not fail the load.
    overlay.type = shape > 4 ? 0 : shape;
    overlay.offsetX = ReadDouble();
    overlay.offsetY = ReadDouble();
    overlay.angle = ReadDouble();
    overlay.scale = ReadDouble();
    return overlay;
}

// ---- shapes --------------------------------------------------------------------------------

quint64 NurvoFileStruct::WriteShape(const SharedPtr<Shape_Elements>& shape)
{
    quint64 total = quint64(PutChar(static_cast<unsigned char>(shape->createMode())));
    total += quint64(PutChar((shape->flags() & Shape_Elements::FlagConvex) ? 1 : 0));
    total += quint64(WriteLong(quint32(shape->elements.size())));
    for (const Shape_Elements::Element& element : shape->elements) {
        total += quint64(WriteDouble(element.x));
        total += quint64(WriteDouble(element.y));
        total += quint64(PutChar(static_cast<unsigned char>(element.type)));
    }
    return total;
}

SharedPtr<Shape_Elements> BlockFileStruct::ReadShape()
{
    SharedPtr<Shape_Elements> shape(new Shape_Elements);
    const unsigned char mode = GetChar();
    const unsigned char convex = GetChar();
    // Taken as signed, so a count with the top bit set is negative and gives a shape without
    // elements.
    const qint32 count = qint32(ReadLong());
    for (qint32 i = 0; i < count; ++i) {
        Shape_Elements::Element element;
        element.x = ReadDouble();
        element.y = ReadDouble();
        const unsigned char kind = GetChar();
        // An unknown kind becomes MoveTo, so the element keeps its coordinates and its place in
        // the sequence.
        element.type = kind > Shape_Elements::CurveToData ? int(Shape_Elements::MoveTo) : int(kind);
        shape->elements.push_back(element);
    }
    shape->SetCreateMode(mode <= Shape_Elements::Intersect ? Shape_Elements::eCreateMode(mode)
                                                          : Shape_Elements::Unite);
    shape->SetConvex(convex != 0);
    // The elements were pushed straight into the container, so the bounds box is marked dirty to
    // be worked out from them.
    shape->SetDirtyBoundsBox(true);
    return shape;
}

quint64 NurvoFileStruct::WriteShapes(const SharedPtr<Shapes>& shapes)
{
    quint64 total = quint64(WriteFloat(shapes->angle));
    total += quint64(WriteDouble(shapes->scaleX));
    total += quint64(WriteDouble(shapes->scaleY));
    total += quint64(WriteDouble(shapes->shearX));
    total += quint64(WriteDouble(shapes->shearY));
    total += quint64(WriteLong(quint32(shapes->shapes.size())));
    // Shapes follow one another with no sizes between them, each taking 6 bytes and 17 per
    // element, so three elements make 57. ReadShape must consume exactly that much for the next
    // one to start in the right place.
    for (const auto& path : shapes->shapes)
        total += WriteShape(path);
    return total;
}

void BlockFileStruct::ReadShapes(SharedPtr<Shapes>& shapes)
{
    // The values go straight into the caller's object, and nothing is cleared: stored shapes are
    // added after those already in the list, so a caller who wants only the stored ones passes an
    // empty list.
    Shapes* list = shapes.exclusiveData();
    list->angle = ReadFloat();
    list->scaleX = ReadDouble();
    list->scaleY = ReadDouble();
    list->shearX = ReadDouble();
    list->shearY = ReadDouble();
    const quint32 count = ReadLong();
    for (quint32 i = 0; i < count; ++i)
        list->shapes.push_back(ReadShape());
}

} // namespace Nurvo::Document::FileFormat
