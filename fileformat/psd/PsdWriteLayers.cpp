// The layer and mask information of a saved file: records, their extra data and channel data.
#include "document/combiner/LayerCombiner.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdTextLayers.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr quint32 k8BIM = PsdKey("8BIM");

// Lengths are patched by seeking back, and a failed seek that went unnoticed would put the next
// write over the wrong bytes.
void seekOrThrow(PsdFileStruct& psd, quint64 position)
{
    if (!psd.Seek(position))
        throw FileFormatError::SeekError();
}

// Length fields that depend on the file variant are 8 or 4 bytes wide. A placeholder and its later
// patch both go through here, so they have the same size. The result is the number of bytes
// written, not the value.
quint64 writeLength(PsdFileStruct& psd, quint64 value)
{
    if (psd.LengthWidth() == 8)
        return quint64(psd.WriteLongLong(value));
    return quint64(psd.WriteLong(quint32(value)));
}

// An item header of the record's additional information with a 4-byte length.
quint64 writeItemHeader(PsdFileStruct& psd, quint32 key, quint32 length)
{
    psd.WriteLong(k8BIM);
    psd.WriteLong(key);
    psd.WriteLong(length);
    return 12;
}

// The 16 bytes are the 12 of the header and the 4 of the value.
quint64 writeItem(PsdFileStruct& psd, quint32 key, quint32 value)
{
    writeItemHeader(psd, key, 4);
    psd.WriteLong(value);
    return 16;
}

// An item whose length is known once `body` has written it.
template <class Body> quint64 writeSizedItem(PsdFileStruct& psd, quint32 key, Body body)
{
    // The length is the header's last field, hence the step back of 4 from the position after it.
    // The body must return exactly the bytes it wrote, with any padding it needs, because nothing
    // is padded here; WriteVectorMask, for one, fills up to a multiple of 4 itself.
    writeItemHeader(psd, key, 0);
    const quint64 lengthAt = quint64(psd.Position()) - 4;
    const unsigned length = body();
    const auto end = quint64(psd.Position());
    seekOrThrow(psd, lengthAt);
    psd.WriteLong(length);
    seekOrThrow(psd, end);
    return 12 + quint64(length);
}

// The default pen, which readers assume where a shape layer has no stroke item.
bool plainPen(const ShapesLayer::sDataHolder::sParamsFill& p)
{
    // One differing value is enough to make WriteLayerTags write the stroke item.
    return p.capStyle == 0 && p.joinStyle == 0 && p.penWidth == 1 && p.penOpacity == 100 &&
           p.penColor.IsEqual(ColorExchange(), false) && p.penStyle == 1 && p.penMode == 1;
}

} // namespace

// Maps a combiner mode to its four-character file key. Modes missing from the table are saved as
// normal.
quint32 PsdFileStruct::BlendKeyOfMode(int mode, bool section)
{
    static const std::pair<int, quint32> keys[] = {
        {LayerCombiner::Dissolve, PsdKey("diss")},    {LayerCombiner::Darken, PsdKey("dark")},
        {LayerCombiner::Multiply, PsdKey("mul ")},    {LayerCombiner::ColorBurn, PsdKey("idiv")},
        {LayerCombiner::Lighten, PsdKey("lite")},     {LayerCombiner::Screen, PsdKey("scrn")},
        {LayerCombiner::ColorDodge, PsdKey("div ")},  {LayerCombiner::LinearDodge, PsdKey("lddg")},
        {LayerCombiner::Overlay, PsdKey("over")},     {LayerCombiner::SoftLight, PsdKey("sLit")},
        {LayerCombiner::HardLight, PsdKey("hLit")},   {LayerCombiner::Difference, PsdKey("diff")},
        {LayerCombiner::Exclusion, PsdKey("smud")},   {LayerCombiner::Subtract, PsdKey("fsub")},
        {LayerCombiner::Divide, PsdKey("fdiv")},
    };
    // Pass-through depends on where the key goes: the section item can hold it, while the layer
    // record gets normal instead.
    if (mode == LayerCombiner::PassThrough)
        return section ? PsdKey("pass") : PsdKey("norm");
    for (const auto& [m, key] : keys)
        if (m == mode)
            return key;
    return PsdKey("norm");
}

// The stored length leaves out its own field, but the returned size includes it. With no layers
// and 4-byte lengths, 4 + 4 + 0 = 8 is stored and 12 returned.
quint64 PsdFileStruct::WriteLayerAndMaskInfo()
{
    const auto start = quint64(Position());
    writeLength(*this, 0);
    const quint64 info = WriteLayerInfo();
    WriteLong(0); // no global layer mask
    const quint64 additional = WriteAdditionalLayerInfo();
    const quint64 length = info + 4 + additional;
    const quint64 end = quint64(Position());
    seekOrThrow(*this, start);
    writeLength(*this, length);
    seekOrThrow(*this, end);
    return end - start;
}

// The records come before the channel data yet hold its lengths, which are known only after
// encoding. So the records are written once to take up their room, the data follows, and the
// records are then written again in place. This works only while both passes produce the same
// number of bytes, so nothing that changes a record's size may happen between them.
quint64 PsdFileStruct::writeRecordsBlock(ePSDCompression compression)
{
    const auto lengthAt = quint64(Position());
    writeLength(*this, 0);
    const quint64 records = WriteLayerStruct();
    quint64 total = records + WriteLayerData(compression);
    // The padding counts towards the stored length: a total of 1001 gets three zeros and is stored
    // as 1004.
    while (total % 4) {
        PutChar(0);
        ++total;
    }
    const quint64 end = quint64(Position());
    // Patching the length leaves the position on the first record, just where the second pass has
    // to start.
    seekOrThrow(*this, lengthAt);
    writeLength(*this, total);
    // Now with the channel lengths the data pass found; the size is the same.
    WriteLayerStruct();
    seekOrThrow(*this, end);
    return end - lengthAt;
}

// Only 8-bit documents keep their layers here. Other depths write a zero length, and those above 8
// bits put the same block into WriteAdditionalLayerInfo.
quint64 PsdFileStruct::WriteLayerInfo()
{
    if (depth != 8 || layers.empty())
        return writeLength(*this, 0);
    return writeRecordsBlock(PSDPackBits);
}

quint64 PsdFileStruct::WriteAdditionalLayerInfo()
{
    if (depth <= 8 || layers.empty())
        return 0;
    WriteLong(k8BIM);
    WriteLong(depth == 32 ? PsdKey("Lr32") : PsdKey("Lr16"));
    // The 8 covers the signature and the key; the block's size already includes its length field.
    return 8 + writeRecordsBlock(PSDZipPrediction);
}

// Writes the layer count and the records, and returns their size. It runs twice per save, so it
// must not change the layers or depend on the first run.
quint64 PsdFileStruct::WriteLayerStruct()
{
    // The count is 16 bits; Save refuses more records before anything is written.
    if (layers.size() > 32767)
        throw FileFormatError::WriteError();
    const auto count = short(layers.size());
    // A negative count marks that the composite has alpha: three layers are then written as -3,
    // which is 0xFFFD in the 16-bit field.
    quint64 n = quint64(WriteWord(static_cast<unsigned short>(compositeHasAlpha ? -count : count)));
    for (const PSDLayerStruct& record : layers) {
        // The file order is top, left, bottom, right.
        for (int v : {record.rect.y0, record.rect.x0, record.rect.y1, record.rect.x1})
            n += quint64(WriteLong(quint32(qint32(v))));
        n += quint64(WriteWord(static_cast<unsigned short>(record.channels.size())));
        for (const ChannelStruct& channel : record.channels) {
            n += quint64(WriteWord(static_cast<unsigned short>(channel.fileId)));
            // On the first pass this may be a stale value; WriteLayerData sets the real one before
            // the second pass.
            n += writeLength(*this, channel.length);
        }
        n += quint64(WriteLong(k8BIM));
        n += quint64(WriteLong(BlendKeyOfMode(record.blendMode, false)));
        // Opacities outside 0..1 (and NaN) cannot come from a combiner; they are held to it.
        const float opacity = record.opacity >= 0.f ? std::min(record.opacity, 1.f) : 0.f;
        // The fraction is cut off, not rounded: 0.5 becomes 127 and 1 becomes 255.
        n += quint64(PutChar(static_cast<unsigned char>(opacity * 255.f)));
        n += quint64(PutChar(record.clipping));
        n += quint64(PutChar(record.flags));
        n += quint64(PutChar(0));
        // The extra data's length is patched in once its four parts are written. It excludes its
        // own 4 bytes, which n has already counted.
        const auto lengthAt = quint64(Position());
        n += quint64(WriteLong(0));
        quint64 extra = WriteLayerMaskData(record);
        extra += WriteLayerBlendingRanges(record);
        extra += WriteLayerName(record.name);
        extra += WriteLayerTags(record);
        const auto end = quint64(Position());
        seekOrThrow(*this, lengthAt);
        WriteLong(quint32(extra));
        seekOrThrow(*this, end);
        n += extra;
    }
    return n;
}

// Channel data has to follow the order of the records and of their channels, since a reader finds
// it only by adding up the lengths.
quint64 PsdFileStruct::WriteLayerData(ePSDCompression compression)
{
    quint64 n = 0;
    for (PSDLayerStruct& record : layers)
        for (ChannelStruct& channel : record.channels)
            n += WriteLayerChannel(channel, compression);
    return n;
}

// An empty mask rectangle leaves just a zero length. Otherwise the 20 bytes are 16 for the
// rectangle, two single bytes and a zero word, and 24 is returned with the length field.
quint64 PsdFileStruct::WriteLayerMaskData(const PSDLayerStruct& record)
{
    const Detail::RectT<int>& r = record.maskRect;
    if (r.isEmpty())
        return quint64(WriteLong(0));
    quint64 n = quint64(WriteLong(20));
    for (int v : {r.y0, r.x0, r.y1, r.x1})
        n += quint64(WriteLong(quint32(qint32(v))));
    n += quint64(PutChar(record.maskDefaultColor));
    n += quint64(PutChar(record.maskFlags));
    n += quint64(WriteWord(0));
    return n;
}

quint64 PsdFileStruct::WriteLayerBlendingRanges(const PSDLayerStruct& record)
{
    // The 40 bytes are 8 for the gray ranges and 8 for each of four channels. Missing channels get
    // the default ranges and those past the fourth are dropped, so the size never varies.
    quint64 n = quint64(WriteLong(40));
    n += quint64(WriteBuffer(record.grayBlendRanges.data(), 8));
    for (std::size_t i = 0; i < 4; ++i) {
        const BlendingRanges r =
            i < record.channelBlendRanges.size() ? record.channelBlendRanges[i] : PSDLayerStruct::DefaultRanges();
        n += quint64(WriteBuffer(r.data(), 8));
    }
    return n;
}

quint64 PsdFileStruct::WriteLayerName(const QString& name)
{
    // The length byte limits the name to 255 bytes. Padding counts that byte too: a 3-byte name
    // fills 4 bytes, a 4-byte name takes 5 and is padded to 8. The complete name goes into the
    // Unicode item of WriteLayerTags.
    const QByteArray bytes = name.toLocal8Bit().left(255);
    quint64 n = quint64(PutChar(static_cast<unsigned char>(bytes.size())));
    n += quint64(WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()));
    while (n % 4)
        n += quint64(PutChar(0));
    return n;
}

// Writes the tagged items that end a layer record and returns their total size, which becomes part
// of the record's extra length. A write left out of the sum would shift everything a reader looks
// for afterwards.
quint64 PsdFileStruct::WriteLayerTags(const PSDLayerStruct& record)
{
    quint64 n = 0;
    const auto units = quint32(record.name.size());
    // The count and the UTF-16 units are rounded up to a multiple of 4: three units need 4 + 6 =
    // 10 bytes and get 12. The writes below are not summed one by one, as uniLength covers them
    // with their padding.
    const quint32 uniLength = (4 + 2 * units + 3) / 4 * 4;
    n += writeItemHeader(*this, PsdKey("luni"), uniLength);
    WriteLong(units);
    for (QChar c : record.name)
        WriteWord(c.unicode());
    for (quint32 i = 4 + 2 * units; i < uniLength; ++i)
        PutChar(0);
    n += uniLength;
    // This item is a bare header: its presence alone carries the meaning.
    if (record.adjustmentKey == PsdKey("nvrt"))
        n += writeItemHeader(*this, PsdKey("nvrt"), 0);
    n += writeItem(*this, PsdKey("lnsr"), record.sourceKind);
    n += writeItem(*this, PsdKey("lyid"), record.id);
    // Type 3 stores only the type. Other section types add a signature and a blend key, 12 bytes
    // in total, and this is where pass-through survives.
    if (record.sectionType == 3) {
        n += writeItem(*this, PsdKey("lsct"), 3);
    } else if (record.sectionType != 0) {
        n += writeItemHeader(*this, PsdKey("lsct"), 12);
        WriteLong(record.sectionType);
        WriteLong(k8BIM);
        WriteLong(BlendKeyOfMode(record.blendMode, true));
        n += 12;
    }
    // A full lock sets the top bit alone; otherwise the single locks combine, so transparency and
    // position give 1 | 4 = 5.
    quint32 protection = 0;
    if (record.locks & PSDLayerStruct::LockAll)
        protection = 0x80000000u;
    else
        protection = ((record.locks & PSDLayerStruct::LockTransparency) ? 1u : 0u)
                     | ((record.locks & PSDLayerStruct::LockPixels) ? 2u : 0u)
                     | ((record.locks & PSDLayerStruct::LockPosition) ? 4u : 0u);
    n += writeItem(*this, PsdKey("lspf"), protection);
    if (!record.blendRestrictions.empty()) {
        n += writeItemHeader(*this, PsdKey("brst"), quint32(4 * record.blendRestrictions.size()));
        for (unsigned index : record.blendRestrictions)
            n += quint64(WriteLong(index));
    }
    // The byte count comes back through text and is added only if the call reports that it wrote
    // something.
    quint64 text = 0;
    if (WriteTextLayerData(*this, record, text))
        n += text;
    // Shape layers add a fill, then a stroke unless the pen is the default one, then the paths if
    // there are some. A fill mode other than 2 is saved as a solid colour.
    if (record.sourceKind == PsdKey("shap") && record.shapeData) {
        const ShapesLayer::sDataHolder& shape = *record.shapeData;
        if (shape.params.fillMode == 2)
            n += writeSizedItem(*this, PsdKey("GdFl"), [&] { return WriteGradient(record); });
        else
            n += writeSizedItem(*this, PsdKey("SoCo"), [&] { return WriteSolidColor(shape.params.fillColor); });
        if (!plainPen(shape.params))
            n += writeSizedItem(*this, PsdKey("vstk"), [&] { return WriteVectorStrokeData(record); });
        if (shape.shapes && !shape.shapes->shapes.empty())
            n += writeSizedItem(*this, PsdKey("vmsk"), [&] { return WriteVectorMask(record); });
    }
    return n;
}

} // namespace Nurvo::Document::FileFormat
