// The adjustment parameter records of the layered document, laid out by the adjustment's type id.

#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/model/BaseScriptablePtr.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"

namespace Nurvo::Document::FileFormat {

// A channel count, then 24 bytes per channel: the channel number and five floats. Two channels
// give 4 + 2 * 24 = 52 bytes. ReadLevelsParams relies on this layout, so both must change
// together.
quint64 NurvoFileStruct::WriteLevelsParams(const Adjustment_Levels& levels)
{
    quint64 total = quint64(WriteLong(quint32(levels.levels.size())));
    for (const auto& [channel, p] : levels.levels) {
        total += quint64(WriteLong(quint32(channel)));
        total += quint64(WriteFloat(p.SrcDark) + WriteFloat(p.SrcLight) + WriteFloat(p.Gamma));
        total += quint64(WriteFloat(p.DstDark) + WriteFloat(p.DstLight));
    }
    return total;
}

// Per channel 13 fixed bytes (channel, mode byte, two counts), then 8 bytes per point and 4 per
// curve value. One channel with 3 points and 256 values gives 4 + 13 + 24 + 1024 = 1065 bytes.
quint64 NurvoFileStruct::WriteCurvesParams(const Adjustment_Curves& curves)
{
    quint64 total = quint64(WriteLong(quint32(curves.curves.size())));
    for (const auto& [channel, p] : curves.curves) {
        total += quint64(WriteLong(quint32(channel)));
        total += quint64(PutChar(p.splineMode ? 1 : 0));
        // Both counts go out before either list, because the reader takes them together and then
        // reads the lists back to back.
        total += quint64(WriteLong(quint32(p.points.size())));
        total += quint64(WriteLong(quint32(p.curve.size())));
        for (const auto& point : p.points)
            total += quint64(WriteFloat(point.x) + WriteFloat(point.y));
        for (float v : p.curve)
            total += quint64(WriteFloat(v));
    }
    return total;
}

// No count is stored: the number of ranges and angles is that of the arrays in the parameter type.
// Changing either array size changes the stored layout and breaks the match with
// ReadAdjustmentParams.
quint64 NurvoFileStruct::WriteHueSaturationParams(const Adjustment_HueSaturation& hueSaturation)
{
    quint64 total = 0;
    for (const auto& range : hueSaturation.params.ranges) {
        total += quint64(WriteFloat(range.hue) + WriteFloat(range.saturation) + WriteFloat(range.lightness));
        for (float angle : range.angles)
            total += quint64(WriteFloat(angle));
    }
    return total;
}

// Picks the layout by the adjustment's own type id and returns the bytes written. A null
// adjustment or a type without a case here writes nothing and returns 0.
quint64 NurvoFileStruct::WriteAdjustmentParams(const shared_ptr<Adjustment>& adjustment)
{
    const Adjustment* a = adjustment.get();
    if (!a)
        return 0;
    // The static casts below are unchecked, so each type id must belong to exactly the class it is
    // cast to.
    switch (a->AdjustmentType()) {
    case AdjustmentLevels:
        return WriteLevelsParams(static_cast<const Adjustment_Levels&>(*a));
    case AdjustmentCurves:
        return WriteCurvesParams(static_cast<const Adjustment_Curves&>(*a));
    case AdjustmentBrightnessContrast: {
        const auto& b = static_cast<const Adjustment_BrightnessContrast&>(*a);
        return quint64(WriteDouble(b.brightness) + WriteDouble(b.contrast));
    }
    case AdjustmentHueSaturation:
        return WriteHueSaturationParams(static_cast<const Adjustment_HueSaturation&>(*a));
    case AdjustmentThreshold:
        // The conversion to unsigned keeps the bit pattern, so a negative value survives: -1 is
        // stored as 0xFFFFFFFF and int() turns it back into -1 on reading.
        return quint64(WriteLong(quint32(static_cast<const Adjustment_Threshold&>(*a).threshold)));
    case AdjustmentPosterize: {
        const auto& p = static_cast<const Adjustment_Posterize&>(*a);
        return quint64(WriteLong(quint32(p.sample)) + WriteLong(quint32(p.simple)));
    }
    case AdjustmentBlackAndWhite: {
        const auto& p = static_cast<const Adjustment_BlackAndWhite&>(*a).params;
        quint64 total = quint64(WriteFloat(p.coloration) + WriteFloat(p.tintHue) + WriteFloat(p.tintSaturation));
        // The six weights follow the three tint values, which makes 9 floats or 36 bytes.
        // ReadAdjustmentParams lists its fields in the same weight order.
        for (float w : {p.red, p.green, p.blue, p.cyan, p.magenta, p.yellow})
            total += quint64(WriteFloat(w));
        return total;
    }
    default:
        return 0;
    }
}

// Fills the map without clearing it, so channels the record does not name keep what they had.
void BlockFileStruct::ReadLevelsParams(Adjustment_Levels& levels)
{
    // Read as signed: a count with the top bit set becomes negative and the loop does not run.
    const qint32 count = qint32(ReadLong());
    for (qint32 i = 0; i < count; ++i) {
        const auto channel = DataStorage::Channel(ReadLong());
        DataStorage::LevelsParam p;
        p.SrcDark = ReadFloat();
        p.SrcLight = ReadFloat();
        p.Gamma = ReadFloat();
        p.DstDark = ReadFloat();
        p.DstLight = ReadFloat();
        // A channel that occurs twice ends up with its last entry.
        levels.levels[channel] = p;
    }
}

// Mirrors WriteCurvesParams. Each channel's parameters are built in a local and stored once both
// lists are complete, so a read that throws leaves no half-filled curve in the map.
void BlockFileStruct::ReadCurvesParams(Adjustment_Curves& curves)
{
    const qint32 count = qint32(ReadLong());
    for (qint32 i = 0; i < count; ++i) {
        const auto channel = DataStorage::Channel(ReadLong());
        DataStorage::CurvesParam p;
        p.splineMode = GetChar() != 0;
        const qint32 points = qint32(ReadLong());
        const qint32 values = qint32(ReadLong());
        // Read element by element: the counts are the file's word, the window bounds them.
        for (qint32 k = 0; k < points; ++k) {
            const float x = ReadFloat();
            const float y = ReadFloat();
            p.points.push_back({x, y});
        }
        for (qint32 k = 0; k < values; ++k)
            p.curve.push_back(ReadFloat());
        curves.curves[channel] = p;
    }
}

// Reads into an adjustment that already exists, because the record carries no type of its own: the
// kind comes from the object, which ReadAdjustLayer gets from the layer header. The stream must
// stand at the first parameter byte.
void BlockFileStruct::ReadAdjustmentParams(shared_ptr<Adjustment>& adjustment)
{
    Adjustment* a = adjustment.get();
    if (!a)
        return;
    switch (a->AdjustmentType()) {
    case AdjustmentLevels:
        ReadLevelsParams(static_cast<Adjustment_Levels&>(*a));
        break;
    case AdjustmentCurves:
        ReadCurvesParams(static_cast<Adjustment_Curves&>(*a));
        break;
    case AdjustmentBrightnessContrast: {
        auto& b = static_cast<Adjustment_BrightnessContrast&>(*a);
        b.brightness = ReadDouble();
        b.contrast = ReadDouble();
        break;
    }
    case AdjustmentHueSaturation:
        // Walks the same fixed arrays as WriteHueSaturationParams, range by range with the angles
        // last.
        for (auto& range : static_cast<Adjustment_HueSaturation&>(*a).params.ranges) {
            range.hue = ReadFloat();
            range.saturation = ReadFloat();
            range.lightness = ReadFloat();
            for (float& angle : range.angles)
                angle = ReadFloat();
        }
        break;
    case AdjustmentThreshold:
        static_cast<Adjustment_Threshold&>(*a).threshold = int(ReadLong());
        break;
    case AdjustmentPosterize: {
        auto& p = static_cast<Adjustment_Posterize&>(*a);
        p.sample = int(ReadLong());
        p.simple = int(ReadLong());
        break;
    }
    case AdjustmentBlackAndWhite: {
        auto& p = static_cast<Adjustment_BlackAndWhite&>(*a).params;
        // The pointers stand in file order, so reordering this list would assign values to the
        // wrong fields.
        for (float* field : {&p.coloration, &p.tintHue, &p.tintSaturation, &p.red, &p.green, &p.blue, &p.cyan,
                             &p.magenta, &p.yellow})
            *field = ReadFloat();
        break;
    }
    // Kinds without stored parameters, such as Invert, consume no bytes.
    default:
        break;
    }
}

} // namespace Nurvo::Document::FileFormat
