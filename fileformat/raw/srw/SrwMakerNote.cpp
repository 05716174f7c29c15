/*
 * Reads the maker note into the container "/TMP/MakerNote" and gives its entries readable names.
 * ReadMakerNote walks the directory entry by entry and passes each to SetMakerNoteDescription,
 * which looks its tag number up in a constant table. ReadMetaData later finds the white-balance
 * levels and the lens type by these names.
 */
#include "fileformat/raw/srw/SrwFileStruct.h"

#include "fileformat/raw/RawTiffCommon_p.h"
#include "fileformat/tags/TagNames.h"

namespace Nurvo::Document::FileFormat {

namespace {

struct NoteName
{
    unsigned tag;
    const char* name;
};

// LensType, WB_RGGBLevelsUncorrected and WB_RGGBLevelsBlack are looked up by name in ReadMetaData;
// renaming one here without changing it there silently loses its value.
const NoteName kNames[] = {
    {0x0001, "MakerNoteVersion"},
    {0x0043, "CameraTemperature"},
    {0xA001, "FirmwareName"},
    {0xA003, "LensType"},
    {0xA004, "LensFirmware"},
    {0xA010, "SensorAreas"},
    {0xA011, "ColorSpace"},
    {0xA012, "SmartRange"},
    {0xA013, "ExposureCompensation"},
    {0xA014, "ISO"},
    {0xA018, "ExposureTime"},
    {0xA019, "FNumber"},
    {0xA01A, "FocalLengthIn35mmFormat"},
    {0xA020, "EncryptionKey"},
    {0xA021, "WB_RGGBLevelsUncorrected"},
    {0xA022, "WB_RGGBLevelsAuto"},
    {0xA023, "WB_RGGBLevelsIlluminator1"},
    {0xA024, "WB_RGGBLevelsIlluminator2"},
    {0xA028, "WB_RGGBLevelsBlack"},
    {0xA030, "ColorMatrix"},
    {0xA031, "ColorMatrixSRGB"},
    {0xA032, "ColorMatrixAdobeRGB"},
    {0xA040, "ToneCurve1"},
    {0xA041, "ToneCurve2"},
    {0xA042, "ToneCurve3"},
    {0xA043, "ToneCurve4"},
};

} // namespace

void SrwFileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int, std::set<unsigned int>*)
{
    const qint64 position = Position();
    try {
        if (Seek(offset)) {
            const unsigned count = ReadWord();
            // An empty directory adds no container, so ReadMetaData skips its maker-note step.
            if (count != 0) {
                const PContainerNode note =
                    RawTiff::subContainer(RawTiff::subContainer(root, QByteArrayLiteral("TMP")), QByteArrayLiteral("MakerNote"));
                for (unsigned i = 0; i < count; ++i) {
                    PDataNode node;
                    GetTiffTag(node, int(offset));
                    // The name is set from the entry's "Id" attribute, so the tag has to be read
                    // first.
                    SetMakerNoteDescription(node);
                    note.AddNode(node);
                }
            }
        }
    } catch (...) {
        // A damaged note costs only itself; the entries read so far stay.
    }
    // Placed after the catch so that the caller's position is restored after a damaged note too.
    Seek(quint64(position));
}

void SrwFileStruct::SetMakerNoteDescription(PDataNode node)
{
    const unsigned tag = node.GetAttribute("Id").toUInt();
    for (const NoteName& n : kNames)
        if (n.tag == tag) {
            node->name = QByteArray(n.name);
            return;
        }
    node->name = UnknownTagName(tag);
}

} // namespace Nurvo::Document::FileFormat
