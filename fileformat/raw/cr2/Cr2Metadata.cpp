/*
 * Builds the sensor state that development works on from the container tree of the directories.
 * ReadMetaData first has the TIFF part fill the tree, then goes from general to specific: IFD0 and
 * EXIF, the maker note, and last the raw directory. Later steps rely on earlier ones: the model id
 * selects the margin rules, the margins give the fallback black mask, and the reduced-size setting
 * decides where the white balance goes. ReadSensorBorders is shared with GetImageInfo, which can
 * ask for the borders without the model's rules.
 */
#include "fileformat/raw/cr2/Cr2FileStruct.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// A margin rule: subtract n from the value read (clamped at 0), or a constant.
struct Margin
{
    // When set, n is the margin itself and the value read from the file does not matter.
    bool constant;
    qint32 n;
};
constexpr Margin sub(qint32 n) { return {false, n}; }
constexpr Margin fixed(qint32 n) { return {true, n}; }

// One row serves all models with the same four margin rules and the same colour pattern.
struct ModelMargins
{
    std::vector<quint32> ids;
    Margin left, top, right, bottom;
    quint32 pattern;
};

// Two bits per cell, lowest first: 0x94 reads 0, 1, 1, 2, and the byte repeats four times to fill
// 16 cells. 0 is red, 1 green and 2 blue, as in the white balance.
constexpr quint32 kPatternA = 0x94949494;
// The same layout read from 0x49 gives 1, 2, 0, 1, so this pattern starts on a green cell.
constexpr quint32 kPatternB = 0x49494949;

const std::vector<ModelMargins>& modelMargins()
{
    static const std::vector<ModelMargins> table = {
        {{0x02230000}, sub(16), sub(12), sub(16), fixed(12), kPatternA},
        {{0x02460000}, sub(152), sub(12), fixed(0), fixed(0), kPatternA},
        {{0x02490000}, sub(8), sub(7), sub(8), fixed(12), kPatternB},
        {{0x02700000}, sub(16), sub(12), sub(8), fixed(17), kPatternA},
        {{0x02720000}, sub(8), sub(3), sub(8), fixed(17), kPatternA},
        {{0x02920000}, sub(20), sub(12), fixed(8), fixed(12), kPatternA},
        {{0x02950000}, sub(8), sub(3), sub(8), fixed(21), kPatternA},
        {{0x03080000}, sub(28), sub(26), sub(24), fixed(0), kPatternA},
        {{0x03110000, 0x03330000, 0x03360000}, sub(24), sub(24), fixed(8), fixed(65), kPatternB},
        {{0x03340000}, sub(36), sub(23), fixed(8), fixed(0), kPatternA},
        {{0x03540000}, sub(36), sub(23), sub(36), fixed(0), kPatternA},
        {{0x03640000}, sub(28), fixed(50), fixed(0), fixed(0), kPatternA},
        {{0x03740000, 0x03840000, 0x03940000, 0x03980000, 0x04070000, 0x04180000, 0x80000289, 0x80000301,
          0x80000302, 0x80000325, 0x80000326, 0x80000328, 0x80000331, 0x80000346, 0x80000347, 0x80000349,
          0x80000350, 0x80000405, 0x80000406, 0x80000408, 0x80000417},
         sub(12), sub(12), fixed(0), fixed(0), kPatternA},
        {{0x03750000}, sub(28), sub(22), fixed(24), fixed(10), kPatternA},
        {{0x03780000, 0x03850000}, sub(12), sub(12), sub(12), fixed(10), kPatternA},
        {{0x03930000, 0x03950000, 0x03970000, 0x04100000}, sub(36), sub(22), fixed(0), fixed(0), kPatternA},
        {{0x80000169, 0x80000176, 0x80000236, 0x80000254}, sub(10), sub(5), fixed(0), fixed(4), kPatternA},
        {{0x80000174, 0x80000175, 0x80000232, 0x80000234}, sub(10), sub(7), fixed(0), fixed(0), kPatternA},
        {{0x80000188}, sub(10), sub(6), fixed(0), fixed(0), kPatternB},
        {{0x80000189, 0x80000213, 0x80000252, 0x80000281, 0x80000288}, sub(10), sub(5), fixed(0), fixed(0), kPatternA},
        {{0x80000190}, sub(10), sub(5), sub(10), fixed(4), kPatternA},
        {{0x80000215}, sub(10), sub(5), sub(14), fixed(4), kPatternA},
        {{0x80000218, 0x80000250, 0x80000261, 0x80000270, 0x80000286, 0x80000287, 0x80000327, 0x80000404},
         sub(10), sub(5), fixed(0), fixed(0), kPatternB},
        {{0x80000269}, sub(18), sub(14), fixed(0), fixed(2), kPatternA},
        {{0x80000285}, sub(18), sub(16), sub(18), fixed(0), kPatternA},
        {{0x80000382, 0x80000401}, sub(36), fixed(64), sub(10), fixed(2), kPatternA},
    };
    return table;
}

// Null for a model that is not listed; callers then use the borders as read and kPatternA. The
// pointer leads into a table that lives as long as the program, so it may be kept.
const ModelMargins* marginsOf(quint32 modelId)
{
    for (const ModelMargins& m : modelMargins())
        if (std::find(m.ids.begin(), m.ids.end(), modelId) != m.ids.end())
            return &m;
    return nullptr;
}

quint32 apply(const Margin& rule, qint64 v)
{
    if (rule.constant)
        return quint32(rule.n);
    // The subtraction is done in 64 signed bits: sub(12) turns 84 into 72, and turns 10 into 0
    // instead of wrapping round.
    return quint32(std::max<qint64>(0, v - rule.n));
}

bool present(const PDataNode& node) { return !node.IsEmpty(); }

// Values beyond a node's end read as 0.
quint32 valueAt(const PDataNode& node, int i)
{
    return i < int(node->values.size()) ? quint32(node.GetValue(i).toLongLong()) : 0;
}

} // namespace

void Cr2FileStruct::ReadSensorBorders(const PContainerNode& sensor, bool byModel)
{
    // Null has two causes, a caller that wants the plain rule and a model without a row, and both
    // are handled alike below. Any node that is missing leaves its field as it was.
    const ModelMargins* rules = byModel ? marginsOf(modelId) : nullptr;
    const PDataNode sw = sensor.GetDataNode("SensorWidth"), sh = sensor.GetDataNode("SensorHeight");
    const PDataNode right = sensor.GetDataNode("SensorRightBorder"), bottom = sensor.GetDataNode("SensorBottomBorder");
    const PDataNode left = sensor.GetDataNode("SensorLeftBorder"), top = sensor.GetDataNode("SensorTopBorder");
    if (present(sw)) {
        rawWidth = sw.GetValue(0).toUInt();
        if (present(right)) {
            // The border is the index of the last image column, hence the extra 1: a width of 5920
            // and a border of 5907 leave 12 columns. A border beyond the width gives 0. The
            // model's rule is applied to this count, not to the border.
            const qint64 v = std::max<qint64>(0, qint64(rawWidth) - qint64(right.GetValue(0).toUInt()) - 1);
            rightMargin = rules ? apply(rules->right, v) : quint32(v);
        }
    }
    if (present(sh)) {
        rawHeight = sh.GetValue(0).toUInt();
        if (present(bottom)) {
            const qint64 v = std::max<qint64>(0, qint64(rawHeight) - qint64(bottom.GetValue(0).toUInt()) - 1);
            bottomMargin = rules ? apply(rules->bottom, v) : quint32(v);
        }
    }
    // Left and top borders count from 0, so the border itself is already the number of columns or
    // rows to skip.
    if (present(left))
        leftMargin = rules ? apply(rules->left, left.GetValue(0).toInt()) : quint32(left.GetValue(0).toInt());
    if (present(top))
        topMargin = rules ? apply(rules->top, top.GetValue(0).toInt()) : quint32(top.GetValue(0).toInt());
}

bool Cr2FileStruct::ReadMetaData(PContainerNode root)
{
    // Fills the tree that everything below searches, the maker note included, so it has to come
    // first.
    if (!TiffFileStruct::TagsFileStruct::ReadMetaData(root))
        return false;
    // Starting values for what the tags may not supply; mosaicType stays 0 for reduced-size files
    // and is set further down for full-size ones.
    colorCount = 3;
    mosaicType = 0;
    srawQuality = 0;
    asShotNeutral.assign(3, 1.0);
    cfaRows = 2;
    cfaCols = 2;

    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (!ifd0.IsEmpty()) {
        // A missing tag leaves the field untouched; blanks at both ends of the text are removed.
        const auto text = [&ifd0](const char* name, QString& field) {
            const PDataNode n = ifd0.GetDataNode(name);
            if (present(n))
                field = n.GetValue(0).toString().trimmed();
        };
        PDataNode n = ifd0.GetDataNode("Orientation");
        if (present(n))
            CameraSensor::orientation = static_cast<uint16_t>(n.GetValue(0).toUInt());
        text("Make", make);
        text("Model", model);
        text("Artist", artist);
        text("Copyright", copyright);
        n = ifd0.GetDataNode("ResolutionUnit");
        if (present(n))
            resolutionUnit = static_cast<unsigned short>(n.GetValue(0).toUInt());
        n = ifd0.GetDataNode("XResolution");
        if (present(n))
            xResolution = n.GetValue(0).toDouble();
        n = ifd0.GetDataNode("YResolution");
        if (present(n))
            yResolution = n.GetValue(0).toDouble();
    }

    const PContainerNode exif = root.GetSubContainer("EXIF");
    if (!exif.IsEmpty()) {
        const auto real = [&exif](const char* name, float& field) {
            const PDataNode n = exif.GetDataNode(name);
            if (present(n))
                field = float(n.GetValue(0).toDouble());
        };
        real("ExposureTime", exposureTime);
        real("FNumber", fNumber);
        real("FocalLength", focalLength);
        const PDataNode iso_ = exif.GetDataNode("ISOSpeedRatings");
        if (present(iso_))
            iso = iso_.GetValue(0).toUInt();
        // Both tags write the same field, so ApertureValue wins when the file has both and
        // MaxApertureValue is only the fallback.
        real("MaxApertureValue", apertureValue);
        real("ApertureValue", apertureValue);
    }

    const PContainerNode note = root.FindContainer("/TMP/MakerNote");
    if (note.IsEmpty())
        return false;
    PDataNode n = note.GetDataNode("ModelID");
    if (present(n))
        modelId = n.GetValue(0).toUInt();
    const PContainerNode info = note.GetSubContainer("CameraInfo");
    n = info.GetDataNode("CameraOrientation");
    if (!info.IsEmpty() && present(n)) {
        const quint32 o = n.GetValue(0).toUInt();
        // Has to follow the IFD0 tag, because the camera's value takes precedence when it is 0, 1
        // or 2.
        if (o <= 2)
            CameraSensor::orientation = o == 0 ? 1 : o == 1 ? 6 : 8;
    }
    // Looked up again here for the colour pattern; ReadSensorBorders finds the margin rules by
    // itself.
    const ModelMargins* rules = marginsOf(modelId);
    const PContainerNode sensor = note.GetSubContainer("SensorInfo");
    if (!sensor.IsEmpty()) {
        // The margins must be known before the mask is examined, as the fallback mask is made from
        // them.
        ReadSensorBorders(sensor, true);
        const auto mask = [&sensor](const char* name, quint32& field) {
            const PDataNode m = sensor.GetDataNode(name);
            if (present(m))
                field = quint32(m.GetValue(0).toInt());
        };
        mask("BlackMaskLeftBorder", blackMaskLeft);
        mask("BlackMaskTopBorder", blackMaskTop);
        mask("BlackMaskRightBorder", blackMaskRight);
        mask("BlackMaskBottomBorder", blackMaskBottom);
        // One edge of 0 is enough to discard the recorded mask. The substitute is a narrow strip
        // in the middle of the left margin, over the rows of the image: a left margin of 72 gives
        // 36 and 39 as its edges. Model 0x80000281 keeps its values even when they are 0.
        if ((blackMaskLeft == 0 || blackMaskTop == 0 || blackMaskRight == 0 || blackMaskBottom == 0)
            && modelId != 0x80000281) {
            blackMaskTop = topMargin;
            blackMaskBottom = rawHeight - bottomMargin;
            blackMaskLeft = leftMargin / 2;
            blackMaskRight = leftMargin / 2 + 3;
        }
    }

    // White balance: red and blue over green, from the colour record or the camera's slots.
    const PDataNode balance = note.GetDataNode("ColorBalance");
    const PDataNode cameraBalance = note.GetDataNode("CameraWhiteBalance");
    // Each ratio has its own green sample. Green itself, at index 1, is not written and stays the
    // reference.
    const auto ratios = [this](const PDataNode& node, int r, int g1, int b, int g2) {
        whiteBalance[0] = float(valueAt(node, r)) / float(valueAt(node, g1));
        whiteBalance[2] = float(valueAt(node, b)) / float(valueAt(node, g2));
    };
    if (present(balance)) {
        // The number of words identifies the record's layout. The exact counts are tested before
        // the open range, since each of them would also pass the test for 132 or more. A shorter
        // record leaves the white balance unchanged.
        const std::size_t count = balance->values.size();
        const auto nonZero = [&balance](int a, int b) { return valueAt(balance, a) != 0 && valueAt(balance, b) != 0; };
        if (count == 2560) {
            if (nonZero(71, 74))
                ratios(balance, 71, 72, 74, 73);
        } else if (count == 653) {
            if (nonZero(35, 36))
                ratios(balance, 34, 35, 37, 36);
        } else if (count == 582) {
            // Indexes 26 and 27 are the two greens and divide, so both must be nonzero. Red 2048
            // over green 1024 gives 2.0.
            if (nonZero(26, 27))
                ratios(balance, 25, 26, 28, 27);
            // Only this layout supplies the colour temperature as shot.
            colorTempAsShot = static_cast<uint16_t>(valueAt(balance, 29));
        } else if (count >= 132) {
            if (nonZero(64, 65))
                ratios(balance, 63, 64, 66, 65);
        }
    } else if (present(cameraBalance)) {
        // Groups are 8 words apart and their values start at word 2, so 10 is group 1, used when
        // the shot information gives no setting.
        int slot = 10;
        const PContainerNode shot = note.GetSubContainer("ShotInfo");
        const PDataNode w = shot.GetDataNode("WhiteBalance");
        if (!shot.IsEmpty() && present(w)) {
            // Maps the setting, 0 to 17, to a group: setting 5 finds the digit 7, so the slot is 8
            // * 7 + 2 = 58. Larger settings fall back to group 0.
            static const char digits[] = "012347800000005896";
            const quint32 v = w.GetValue(0).toUInt();
            slot = v > 17 ? 2 : 8 * (digits[v] - '0') + 2;
        }
        // Within a group the order is green, red, blue, green, so setting 5 takes red from word 59
        // over green at 58, and blue from 60 over green at 61.
        if (valueAt(cameraBalance, slot) != 0 && valueAt(cameraBalance, slot + 3) != 0)
            ratios(cameraBalance, slot + 1, slot, slot + 2, slot + 3);
    }

    const PContainerNode settings = note.GetSubContainer("CameraSettings");
    if (!settings.IsEmpty()) {
        const PDataNode lens = settings.GetDataNode("LensType");
        if (present(lens)) {
            // Cleared before the lookup, so an unknown lens type ends with an empty list and not
            // with the previous lens.
            lensInfo.clear();
            for (float v : GetLensType(lens.GetValue(0).toUInt()))
                lensInfo.append(v);
        }
        const PDataNode sraw = settings.GetDataNode("SRAWQuality");
        if (present(sraw))
            srawQuality = sraw.GetValue(0).toUInt();
    }

    const PContainerNode ifd3 = root.FindContainer("/TMP/IFD3");
    if (ifd3.IsEmpty())
        return false;
    const PDataNode compression_ = ifd3.GetDataNode("Compression");
    const PDataNode strips = ifd3.GetDataNode("StripOffsets");
    // Without a readable JPEG header the depth stays what the directories gave. ReadHeader also
    // moves the stream, so nothing after this may count on its position.
    if ((present(compression_) ? compression_.GetValue(0).toUInt() : 1) == 6 && present(strips)) {
        Seek(strips.GetValue(0).toUInt());
        if (ReadHeader())
            CameraSensor::bitsPerSample = jpegPrecision;
    }
    // Without usable segmentation the image is one slice as wide as the sensor.
    sliceWidths = {rawWidth};
    const PDataNode slices = ifd3.GetDataNode("RawImageSegmentation");
    // The three values are the number of equal slices, their width and the width of the last one:
    // 2, 1728, 1904 gives the slices 1728, 1728 and 1904, together 5360.
    if (present(slices) && valueAt(slices, 0) != 0) {
        // More slices than raw columns cannot be: the count is cut there rather than trusted
        // for an allocation (the decoders refuse such a file anyway).
        sliceWidths.assign(std::min<quint32>(valueAt(slices, 0), rawWidth), valueAt(slices, 1));
        sliceWidths.push_back(valueAt(slices, 2));
    }

    // An odd depth is rounded down to an even one: 15 counts as 14, with a white level of 16383.
    const quint32 depth = CameraSensor::bitsPerSample & ~1u;
    // Shifting a 32-bit value by 32 or more is undefined, so such depths get the full mask
    // directly.
    whiteLevel = depth >= 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
    // These must match the temperatures for which SetMatrix chooses its two matrices, warm first.
    temperature1 = 2850.0;
    temperature2 = 6500.0;
    asShotNeutral.assign(colorCount, 1.0);
    analogBalance.MakeUnit({int(colorCount), int(colorCount)});
    // The white balance goes to one place only. Reduced-size files carry it in the analog balance
    // and keep a neutral of ones; full-size files keep a unit balance and store the inverse, so a
    // red ratio of 2 becomes a neutral of 0.5.
    if (srawQuality != 0) {
        for (quint32 i = 0; i < colorCount; ++i)
            analogBalance(int(i), int(i)) = whiteBalance[i];
        // Has to precede the height computed at the end, which then reaches down to the last raw
        // row.
        bottomMargin = 0;
    } else {
        mosaicType = 5;
        for (quint32 i = 0; i < colorCount; ++i)
            asShotNeutral[i] = 1.0 / double(whiteBalance[i]);
    }
    const quint32 word = rules ? rules->pattern : kPatternA;
    cfaPattern = QByteArray(16, '\0');
    // Spreads the word into one byte per cell, lowest two bits first, so each byte holds a colour
    // index from 0 to 2.
    for (int i = 0; i < 16; ++i)
        cfaPattern[i] = char((word >> (2 * i)) & 3);
    MovingMosaic();
    // Kept in 32 bits as the image area is; the decoders refuse an area the margins swallow.
    height = rawHeight - topMargin - bottomMargin;
    width = rawWidth - leftMargin - rightMargin;
    return true;
}

} // namespace Nurvo::Document::FileFormat
