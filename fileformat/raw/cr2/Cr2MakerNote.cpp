/*
 * Turns the maker-note directory into named nodes under "/TMP/MakerNote". ReadMakerNote walks the
 * entries, has SetMakerNoteDescription name each one, and then stores it as it is, rebuilds its
 * bytes as words, or copies chosen fields into a sub-container. The orientation byte is looked up
 * after the walk, because its place depends on the model and firmware entries. ReadMetaData and
 * GetImageInfo find the results by name, so the names used here and there must change together.
 * GetLensType stands apart and answers from a fixed table.
 */
#include "fileformat/core/FileFormatError.h"
#include "fileformat/raw/cr2/Cr2FileStruct.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>

namespace Nurvo::Document::FileFormat {

namespace {

// Pairs an entry's number with the node name that the rest of the class searches for.
struct TagName
{
    unsigned tag;
    const char* name;
};

// The names act as keys, not just labels: ModelID, ColorBalance and CameraWhiteBalance are looked
// up by ReadMetaData. Tags 0x00A9 and 0x4001 share the name ColorBalance, but only the second can
// be rebuilt into words by ReadMakerNote.
const TagName kMakerNoteNames[] = {
    {0x0001, "CameraSettings"}, {0x0002, "FocalLength"}, {0x0003, "FlashInfo"}, {0x0004, "ShotInfo"},
    {0x0005, "Panorama"}, {0x0006, "ImageType"}, {0x0007, "FirmwareVersion"}, {0x0008, "FileNumber"},
    {0x0009, "OwnerName"}, {0x000C, "SerialNumber"}, {0x000D, "CameraInfo"}, {0x000E, "FileLength"},
    {0x000F, "CustomFunctions"}, {0x0010, "ModelID"}, {0x0012, "CanonAFInfo"}, {0x0013, "ThumbnailImageValidArea"},
    {0x0015, "SerialNumberFormat"}, {0x001A, "SuperMacro"}, {0x001C, "DateStampMode"}, {0x001D, "MyColors"},
    {0x001E, "FirmwareRevision"}, {0x0023, "Categories"}, {0x0024, "FaceDetect1"}, {0x0025, "FaceDetect2"},
    {0x0026, "CanonAFInfo2"}, {0x0028, "ImageUniqueID"}, {0x0029, "CameraWhiteBalance"}, {0x0081, "RawDataOffset"},
    {0x0083, "OriginalDecisionDataOffset"}, {0x0090, "CustomFunctions1D"}, {0x0091, "PersonalFunctions"},
    {0x0092, "PersonalFunctionValues"}, {0x0093, "CanonFileInfo"}, {0x0094, "AFPointsInFocus1D"},
    {0x0095, "LensModel"}, {0x0096, "SerialInfo"}, {0x0097, "DustRemovalData"}, {0x0098, "CropInfo"},
    {0x0099, "CustomFunctions2"}, {0x009A, "AspectInfo"}, {0x00A0, "ProccessingInfo"}, {0x00A1, "ToneCurveTable"},
    {0x00A2, "SharpnessTable"}, {0x00A3, "SharpnessFreqTable"}, {0x00A4, "WhiteBalanceTable"},
    {0x00A9, "ColorBalance"}, {0x00AA, "MeasuredColor"}, {0x00AE, "ColorTemperature"}, {0x00B0, "CanonFlags"},
    {0x00B1, "ModifiedInfo"}, {0x00B2, "ToneCurveMatching"}, {0x00B3, "WhiteBalanceMatching"},
    {0x00B4, "ColorSpace"}, {0x00B6, "PreviewImageInfo"}, {0x00D0, "VRDOffset"}, {0x00E0, "SensorInfo"},
    {0x1810, "ImageInfo"}, {0x4001, "ColorBalance"}, {0x4003, "ColorInfo"},
};

struct Lens
{
    // Focal lengths in millimetres, then the largest aperture as an f-number at each end; a lens
    // of fixed focal length holds the same pair twice.
    float shortest, longest, apertureShort, apertureLong;
};

// The lens types sharing each description.
struct LensRow
{
    std::vector<std::pair<unsigned, unsigned>> numbers; // ranges, both ends included
    Lens lens;
};

// Expands the rows into one entry per lens type on the first call and keeps the map for the rest
// of the run, so later lookups cost only a search.
const std::map<unsigned, Lens>& lensTable()
{
    static const std::map<unsigned, Lens> table = [] {
        // For example prime(50, 1.8f) gives 50, 50, 1.8, 1.8, so readers need no special case for
        // a lens that does not zoom.
        const auto prime = [](float f, float a) { return Lens{f, f, a, a}; };
        const auto zoom = [](float a, float b, float fa, float fb) { return Lens{a, b, fa, fb}; };
        // A single number is a range whose two ends are equal, which lets single types and spans
        // go through the same loop below.
        const auto one = [](unsigned n) { return std::make_pair(n, n); };
        const std::vector<LensRow> rows = {
            {{one(1), one(29)}, prime(50, 1.8f)},
            {{one(2), one(502)}, prime(28, 2.8f)},
            {{one(3)}, prime(135, 2.8f)},
            {{one(4), one(23)}, zoom(35, 105, 3.5f, 4.5f)},
            {{one(5), one(17)}, zoom(35, 70, 3.5f, 4.5f)},
            {{one(6), one(18)}, zoom(28, 70, 3.5f, 4.5f)},
            {{one(7), one(8)}, zoom(100, 300, 5.6f, 5.6f)},
            {{one(9)}, zoom(70, 210, 4, 4)},
            {{one(10)}, prime(50, 2.5f)},
            {{one(11), one(505)}, prime(35, 2)},
            {{one(13)}, prime(15, 2.8f)},
            {{one(14), one(15)}, zoom(50, 200, 3.5f, 4.5f)},
            {{one(16)}, zoom(35, 135, 3.5f, 4.5f)},
            {{one(20)}, zoom(100, 200, 4.5f, 4.5f)},
            {{one(21)}, zoom(80, 200, 2.8f, 2.8f)},
            {{one(22)}, zoom(20, 35, 2.8f, 2.8f)},
            {{one(24), one(25), one(27), one(35), one(37), one(193)}, zoom(35, 80, 4, 5.6f)},
            {{one(26), one(190), one(254)}, prime(100, 2.8f)},
            {{one(28), one(38), one(194)}, zoom(80, 200, 4.5f, 5.6f)},
            {{one(30), one(195)}, zoom(35, 105, 4.5f, 5.6f)},
            {{one(31), one(39), one(196), one(197), one(200)}, zoom(75, 300, 4, 5.6f)},
            {{one(32), one(503)}, prime(24, 2.8f)},
            {{one(33)}, prime(40, 2)},
            {{one(36)}, zoom(38, 76, 4.5f, 5.6f)},
            {{one(40), one(148), one(199), one(201), one(202)}, zoom(28, 80, 3.5f, 5.6f)},
            {{one(41), one(46), one(210)}, zoom(28, 90, 4, 5.6f)},
            {{one(42), one(211)}, zoom(28, 200, 3.5f, 5.6f)},
            {{one(43), one(212)}, zoom(28, 105, 4, 5.6f)},
            {{one(44), one(213)}, zoom(90, 300, 4.5f, 5.6f)},
            {{one(45), one(48), one(52), one(53), one(214), one(4143), one(4146)}, zoom(18, 55, 3.5f, 5.6f)},
            {{one(49), one(54), one(4148)}, zoom(55, 250, 4, 5.6f)},
            {{one(50)}, zoom(18, 200, 3.5f, 5.6f)},
            {{one(51), one(4142)}, zoom(18, 135, 3.5f, 5.6f)},
            {{one(94)}, prime(17, 4)},
            {{one(95), one(125)}, prime(24, 3.5f)},
            {{one(124)}, prime(65, 2.8f)},
            {{one(126)}, prime(45, 2.8f)},
            {{one(127)}, prime(90, 2.8f)},
            {{one(129), one(136), one(142), one(491)}, prime(300, 2.8f)},
            {{one(130)}, prime(50, 1)},
            {{one(131), one(138)}, zoom(28, 80, 2.8f, 4)},
            {{one(132)}, prime(1200, 5.6f)},
            {{one(134), one(185), one(494)}, prime(600, 4)},
            {{one(135)}, prime(200, 1.8f)},
            {{one(137), one(239)}, prime(85, 1.2f)},
            {{one(139), one(175), one(184), one(492)}, prime(400, 2.8f)},
            {{one(140), one(141)}, prime(500, 4.5f)},
            {{one(143)}, prime(500, 4)},
            {{one(144), one(147)}, zoom(35, 135, 4, 5.6f)},
            {{one(145)}, zoom(100, 300, 4.5f, 5.6f)},
            {{one(146)}, zoom(70, 210, 3.5f, 4.5f)},
            {{one(149)}, prime(100, 2)},
            {{one(150), one(247)}, prime(14, 2.8f)},
            {{one(151), one(162), one(170)}, prime(200, 2.8f)},
            {{one(152), one(163), one(171), one(177)}, prime(300, 4)},
            {{one(153)}, zoom(35, 350, 3.5f, 5.6f)},
            {{one(154)}, prime(20, 2.8f)},
            {{one(155)}, prime(85, 1.8f)},
            {{one(156), one(228)}, zoom(28, 105, 3.5f, 4.5f)},
            {{one(160)}, zoom(20, 35, 3.5f, 4.5f)},
            {{one(161)}, zoom(28, 70, 2.8f, 2.8f)},
            {{one(164), one(172)}, prime(400, 5.6f)},
            {{{165, 167}, {224, 227}, {251, 253}}, zoom(70, 200, 2.8f, 2.8f)},
            {{one(168)}, prime(28, 1.8f)},
            {{one(169)}, zoom(17, 35, 2.8f, 2.8f)},
            {{one(173)}, prime(180, 3.5f)},
            {{one(174)}, prime(135, 2)},
            {{one(176)}, zoom(24, 85, 3.5f, 4.5f)},
            {{one(178)}, zoom(28, 135, 3.5f, 5.6f)},
            {{one(179), one(250)}, prime(24, 1.4f)},
            {{one(180)}, prime(35, 1.4f)},
            {{{181, 183}}, zoom(100, 400, 4.5f, 5.6f)},
            {{{186, 189}, {242, 245}}, zoom(70, 200, 4, 4)},
            {{one(191)}, prime(400, 4)},
            {{one(198)}, prime(50, 1.4f)},
            {{one(208)}, zoom(22, 55, 4, 5.6f)},
            {{one(209), one(215)}, zoom(55, 200, 4.5f, 5.6f)},
            {{one(229), one(246)}, zoom(16, 35, 2.8f, 2.8f)},
            {{one(230), one(495)}, zoom(24, 70, 2.8f, 2.8f)},
            {{one(231)}, zoom(17, 40, 4, 4)},
            {{one(232)}, zoom(70, 300, 4.5f, 5.6f)},
            {{one(233)}, zoom(28, 300, 3.5f, 5.6f)},
            {{one(234)}, zoom(17, 85, 4, 5.6f)},
            {{one(235)}, zoom(10, 22, 3.5f, 4.5f)},
            {{one(236)}, prime(60, 2.8f)},
            {{one(237), one(493)}, zoom(24, 105, 4, 4)},
            {{one(238), one(489)}, zoom(70, 300, 4, 5.6f)},
            {{one(240)}, zoom(17, 55, 2.8f, 2.8f)},
            {{one(241)}, prime(50, 1.2f)},
            {{one(248)}, prime(200, 2)},
            {{one(249)}, prime(800, 5.6f)},
            {{one(488)}, zoom(15, 85, 3.5f, 5.6f)},
            {{one(490)}, zoom(8, 15, 4, 4)},
            {{one(496)}, zoom(200, 400, 4, 4)},
            {{one(504)}, zoom(24, 70, 4, 4)},
            {{one(4144)}, prime(40, 2.8f)},
            {{one(4145)}, prime(22, 2)},
            {{one(4147)}, zoom(11, 22, 4, 5.6f)},
        };
        std::map<unsigned, Lens> out;
        // The range 165 to 167 becomes the three keys 165, 166 and 167. emplace does not
        // overwrite, so if a new row repeats a number that an earlier row has, the earlier lens
        // stays.
        for (const LensRow& row : rows)
            for (const auto& range : row.numbers)
                for (unsigned n = range.first; n <= range.second; ++n)
                    out.emplace(n, row.lens);
        return out;
    }();
    return table;
}

// The camera-information byte that holds the orientation, by model; -1: none.
int orientationOffset(quint32 modelId, unsigned firmware, bool haveFirmware)
{
    // An index into the bytes of the CameraInfo block. A wrong entry would read some unrelated
    // byte as the orientation, so a model that is not listed gets -1 and keeps the orientation of
    // IFD0.
    switch (modelId) {
    case 0x80000169: case 0x80000176: case 0x80000190: case 0x80000254: return 48;
    case 0x80000213: return 39;
    case 0x80000218: case 0x80000252: case 0x80000261: return 49;
    // The only model here whose offset moves with the firmware: 375 gives 49, 374 gives 53. A
    // firmware text that does not parse counts as 0 and gives 53, while no firmware entry at all
    // gives -1.
    case 0x80000250: return haveFirmware ? (firmware > 374 ? 49 : 53) : -1;
    case 0x80000270: case 0x80000281: return 53;
    case 0x80000286: case 0x80000288: return 56;
    case 0x80000287: return 54;
    case 0x80000302: return 131;
    default: return -1;
    }
}

// The last blank-separated part of the version text with its dots removed, as a number.
unsigned firmwareNumber(const PDataNode& node)
{
    // A text ending in " 1.0.7" becomes one ending in " 107", and its last part gives 107. The
    // dots go first, so the result compares as a plain integer.
    const QStringList parts = node.GetValue(0).toString().remove('.').split(' ');
    bool ok = false;
    // Text that ends in a blank or in letters fails the conversion and yields 0.
    const unsigned n = parts.isEmpty() ? 0 : parts.last().toUInt(&ok);
    return ok ? n : 0;
}

} // namespace

PContainerNode Cr2FileStruct::ChildContainer(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode c = parent.GetSubContainer(name);
    // An empty result means that the parent has no such child yet. The handle that came back is
    // then named and attached, so what the caller adds to it lands in the tree.
    if (c.IsEmpty()) {
        c->name = name;
        parent.AddNode(c);
    }
    return c;
}

void Cr2FileStruct::SetMakerNoteDescription(PDataNode node)
{
    // The Id attribute must already be set, so this runs after GetTiffTag has filled the node.
    const unsigned tag = node.GetAttribute("Id").toUInt();
    for (const TagName& t : kMakerNoteNames)
        if (t.tag == tag) {
            node->name = t.name;
            return;
        }
    // The number is written in decimal: tag 0x4002 becomes "Unknown (16386)", so entries without a
    // known name stay distinguishable.
    node->name = "Unknown (" + QByteArray::number(tag) + ")";
}

std::list<float> Cr2FileStruct::GetLensType(unsigned int lensType)
{
    // Type 230, for example, gives 24, 70, 2.8, 2.8. The order of the four values is what
    // ReadMetaData copies into lensInfo.
    const auto& table = lensTable();
    const auto it = table.find(lensType);
    if (it == table.end())
        return {};
    return {it->second.shortest, it->second.longest, it->second.apertureShort, it->second.apertureLong};
}

void Cr2FileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int, std::set<unsigned int>*)
{
    // The caller's place in the stream is kept, because the Seek below moves away from it; the
    // early return and the normal end both go back to it.
    const qint64 position = Position();
    try {
        Seek(offset);
        // A count of 0 leaves before the containers are made, so an empty directory adds no
        // MakerNote container to the tree.
        const unsigned entries = ReadWord();
        if (entries == 0) {
            Seek(quint64(position));
            return;
        }
        const PContainerNode note = ChildContainer(ChildContainer(root, "TMP"), "MakerNote");
        // Words of the byte blocks in the file's order.
        const auto words = [this](const QByteArray& bytes, int size) {
            std::vector<quint32> out;
            // Bytes at the end that do not fill a whole word are dropped.
            for (int i = 0; i + size <= bytes.size(); i += size) {
                quint32 v = 0;
                for (int k = 0; k < size; ++k) {
                    // The most significant byte is taken first. In "II" order the bytes 34 12 are
                    // read from the back and give 0x1234; in the other order they are read
                    // forwards and give 0x3412.
                    const int at = ByteOrder() == OrderII ? i + size - 1 - k : i + k;
                    // The cast to quint8 keeps a byte of 0x80 or more from being sign-extended
                    // over the bits already gathered.
                    v = (v << 8) | quint8(bytes[at]);
                }
                out.push_back(v);
            }
            return out;
        };
        // A block of bytes rebuilt as words of `size` bytes (4: type LONG, 2: SHORT).
        const auto wordNode = [&words](const char* name, int id, const PDataNode& node, int size) {
            // The whole block arrives as one byte-array value and leaves as one value per word. A
            // block of 5120 bytes with a size of 2 gives 2560 values, one of the counts by which
            // ReadMetaData recognises the colour record's layout.
            const QByteArray bytes = node.GetValue(0).toByteArray();
            PDataNode out;
            out->name = name;
            out.SetAttribute("Id", id);
            out.SetAttribute("Type", size == 4 ? 4 : 3);
            out.SetAttribute("Length", uint(bytes.size() / size));
            for (quint32 v : words(bytes, size))
                out.AddValue(uint(v));
            return out;
        };
        // Copies the listed indexes of an entry into a sub-container under their own names; the
        // rest of the entry is not kept in the tree.
        const auto record = [&note](const QByteArray& name, const PDataNode& node,
                                    std::initializer_list<std::pair<const char*, int>> fields) {
            const PContainerNode c = ChildContainer(note, name);
            for (const auto& f : fields) {
                const int i = f.second;
                // An entry too short for a field gives it 0 and still adds the node. Readers
                // therefore cannot tell a missing field from a stored 0.
                const quint32 v = i < int(node->values.size()) ? quint32(node.GetValue(i).toLongLong()) : 0;
                c.AddNode(PDataNode(f.first, uint(v)));
            }
        };
        // These are held back during the walk, as the orientation byte can be placed only when
        // model and firmware are both known, in whatever order the entries come. The local model
        // is the numeric id and hides the camera-name field of the same name.
        PDataNode firmware, cameraInfo;
        quint32 model = 0;
        for (unsigned e = 0; e < entries; ++e) {
            // A fresh node for each entry. Nothing here seeks between entries, so GetTiffTag has
            // to leave the stream at the start of the next one.
            PDataNode node;
            GetTiffTag(node, 0);
            SetMakerNoteDescription(node);
            switch (node.GetAttribute("Id").toUInt()) {
            case 0x0001:
                // LensType feeds GetLensType, and a nonzero SRAWQuality makes ReadMetaData set up
                // the reduced-size path.
                record("CameraSettings", node, {{"LensType", 22}, {"SRAWQuality", 46}});
                break;
            case 0x0004:
                // WhiteBalance selects the group of CameraWhiteBalance from which ReadMetaData
                // takes its ratios.
                record("ShotInfo", node, {{"WhiteBalance", 7}, {"AutoRotate", 27}});
                break;
            case 0x00E0:
                // Indexes 5 to 8 bound the image area and 9 to 12 the masked area that serves for
                // black. ReadSensorBorders uses the size and the first four, ReadMetaData the
                // mask.
                record("SensorInfo", node,
                       {{"SensorWidth", 1}, {"SensorHeight", 2}, {"SensorLeftBorder", 5}, {"SensorTopBorder", 6},
                        {"SensorRightBorder", 7}, {"SensorBottomBorder", 8}, {"BlackMaskLeftBorder", 9},
                        {"BlackMaskTopBorder", 10}, {"BlackMaskRightBorder", 11}, {"BlackMaskBottomBorder", 12}});
                break;
            case 0x0007:
                firmware = node;
                note.AddNode(node);
                break;
            case 0x000D:
                // The raw block is not added to the tree; the container made after the loop takes
                // the name CameraInfo instead.
                cameraInfo = node;
                break;
            case 0x0010:
                model = node.GetValue(0).toUInt();
                note.AddNode(node);
                break;
            case 0x0029:
                // 41 is 0x0029 in decimal, as 16385 below is 0x4001, so the rebuilt node keeps the
                // number of its entry.
                note.AddNode(wordNode("CameraWhiteBalance", 41, node, 4));
                break;
            case 0x4001:
                // A single value means the record came as one block of bytes and must be split
                // into words. With more values it is already a list and goes in unchanged.
                if (node->values.size() == 1) {
                    note.AddNode(wordNode("ColorBalance", 16385, node, 2));
                } else {
                    note.AddNode(node);
                }
                break;
            default:
                note.AddNode(node);
                break;
            }
        }
        // Without a model id the offset cannot be chosen, so neither the container nor its node is
        // made.
        if (model != 0 && !cameraInfo.IsEmpty()) {
            const QByteArray bytes = cameraInfo.GetValue(0).toByteArray();
            const PContainerNode info = ChildContainer(note, "CameraInfo");
            const int at = orientationOffset(model, firmwareNumber(firmware), !firmware.IsEmpty());
            if (at >= 0) {
                // The byte is taken as signed, so 0xFF becomes -1 and then a huge unsigned value,
                // which the readers' test for at most 2 turns away. A block too short for the
                // offset gives 0, which they map to orientation 1.
                const qint32 v = at < bytes.size() ? qint32(qint8(bytes[at])) : 0;
                info.AddNode(PDataNode("CameraOrientation", uint(quint32(v))));
            }
        }
    } catch (const FileFormatError&) {
    }
    // Also reached after a FileFormatError. The entries stored before the error stay in the tree,
    // so a damaged note is used as far as it could be read.
    Seek(quint64(position));
}

} // namespace Nurvo::Document::FileFormat
