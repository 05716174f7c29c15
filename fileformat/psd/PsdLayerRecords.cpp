/*
 * Reads the layer section of a Photoshop file into `layers`. ReadLayers finds the section,
 * ReadLayerStruct parses the records one after another, and ReadLayerData then reads the channel
 * data that follows them in the same order, so the two must run as a pair. They share
 * firstRecord_, the first layer of the current batch, and recordsEnd_, the limit for records and
 * channel data, which has to be set beforehand. ReadAdditionalLayerInfo runs the same pair again
 * for layers stored in tagged blocks of their own.
 */
#include "datastorage/pixel/WorkerThreads.h"
#include "document/combiner/LayerCombiner.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PsdFileStruct.h"

#include <QCoreApplication>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Being constexpr, this can serve in the case labels of readRecordItems. "8BIM" becomes
// 0x3842494D, first character in the top byte.
constexpr quint32 code(const char (&c)[5])
{
    return quint32(quint8(c[0])) << 24 | quint32(quint8(c[1])) << 16 | quint32(quint8(c[2])) << 8 | quint8(c[3]);
}

constexpr quint32 k8BIM = code("8BIM");
constexpr quint32 k8B64 = code("8B64");

FileFormatError damaged()
{
    return FileFormatError(FormatText("Damaged file!"));
}

// Makes black low <= black high <= white low <= white high, lowering from the end.
void orderRanges(unsigned char* r)
{
    // Each step compares with a neighbour that has already been lowered, so the order matters: 10,
    // 200, 150, 255 becomes 10, 150, 150, 255.
    r[2] = std::min(r[2], r[3]);
    r[1] = std::min(r[1], r[2]);
    r[0] = std::min(r[0], r[1]);
}

// Only recognises the key. readRecordItems stores it on the layer and skips the block's data.
bool isAdjustmentKey(quint32 key)
{
    static const quint32 keys[] = {code("brit"), code("levl"), code("curv"), code("expA"), code("vibA"), code("hue "),
                                   code("hue2"), code("blnc"), code("blwh"), code("phfl"), code("mixr"), code("selc"),
                                   code("nvrt"), code("post"), code("thrs"), code("grdm"), code("PtFl")};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

} // namespace

int PsdFileStruct::BlendModeOfKey(quint32 key)
{
    static const std::pair<quint32, LayerCombiner::eMode> modes[] = {
        {code("pass"), LayerCombiner::PassThrough}, {code("norm"), LayerCombiner::Normal},
        {code("diss"), LayerCombiner::Dissolve},    {code("dark"), LayerCombiner::Darken},
        {code("mul "), LayerCombiner::Multiply},    {code("idiv"), LayerCombiner::ColorBurn},
        {code("lbrn"), LayerCombiner::ColorBurn},   {code("lite"), LayerCombiner::Lighten},
        {code("scrn"), LayerCombiner::Screen},      {code("div "), LayerCombiner::ColorDodge},
        {code("lddg"), LayerCombiner::LinearDodge}, {code("over"), LayerCombiner::Overlay},
        {code("sLit"), LayerCombiner::SoftLight},   {code("hLit"), LayerCombiner::HardLight},
        {code("diff"), LayerCombiner::Difference},  {code("smud"), LayerCombiner::Exclusion},
        {code("fsub"), LayerCombiner::Subtract},    {code("fdiv"), LayerCombiner::Divide},
    };
    for (const auto& [k, mode] : modes)
        if (k == key)
            return mode;
    // A key missing from the table does not fail the load; the layer falls back to normal
    // blending.
    return LayerCombiner::Normal;
}

// Lists the blocks whose length takes eight bytes instead of four. ReadAdditionalLayerInfo applies
// it only when the file version is 2.
bool PsdFileStruct::HasWideLength(quint32 key)
{
    static const quint32 wide[] = {code("Alph"), code("FEid"), code("FMsk"), code("FXid"), code("LMsk"),
                                   code("Layr"), code("Lr16"), code("Lr32"), code("Mt16"), code("Mt32"),
                                   code("Mtrn"), code("PxSD"), code("lnk2")};
    return std::find(std::begin(wide), std::end(wide), key) != std::end(wide);
}

void PsdFileStruct::recordRoom(quint64 need)
{
    const auto pos = quint64(Position());
    // The position is tested first because the unsigned subtraction would wrap round beyond the
    // end. Comparing with the remaining room also avoids adding `need`, which could overflow.
    if (pos > recordsEnd_ || recordsEnd_ - pos < need)
        throw damaged();
}

void PsdFileStruct::ReadLayers()
{
    if (layerAndMaskInfoEnd == 0)
        return;
    if (!progressEngine)
        StartProgress(nullptr);
    if (!Seek(layerAndMaskInfoStart_))
        throw FileFormatError::ReadError();
    const quint64 sectionEnd = layerAndMaskInfoEnd;
    if (readLength() == 0)
        return;
    const quint64 info = readLength();
    const auto infoStart = quint64(Position());
    // std::min holds the subtraction at 0 when the position is already past the section's end, so
    // a nonzero length is then rejected.
    if (info > sectionEnd - std::min(infoStart, sectionEnd))
        throw damaged();
    const quint64 infoEnd = infoStart + info;
    if (info) {
        // recordRoom and ReadLayerData both measure against this limit, so it is set before either
        // method runs.
        recordsEnd_ = infoEnd;
        ReadLayerStruct();
        ReadLayerData();
    }
    // A section that ends here simply has no further blocks. The seek goes to the stated end of
    // the layer info, however much of it the records and channels used.
    if (infoEnd + 4 > sectionEnd || !Seek(infoEnd))
        return;
    const quint32 globalMask = ReadLong();
    // The global mask data is stepped over unread to reach the tagged blocks behind it.
    const quint64 additional = quint64(Position()) + globalMask;
    if (additional >= sectionEnd || !Seek(additional))
        return;
    ReadAdditionalLayerInfo(sectionEnd - additional);
}

quint32 PsdFileStruct::ReadLayerStruct()
{
    // Marks where this batch starts, so that ReadLayerData leaves layers of an earlier batch
    // alone.
    firstRecord_ = layers.size();
    recordRoom(2);
    // The count is stored signed and only its size is used: 0xFFFD is -3 and means 3 records.
    // Going through short keeps the sign, and widening to int lets even -32768 be negated.
    const int count = std::abs(int(short(ReadWord())));
    quint32 consumed = 2;
    for (int i = 0; i < count; ++i) {
        PSDLayerStruct layer;
        // The index serves as the id until an "lyid" block replaces it.
        layer.id = unsigned(layers.size());
        const auto start = quint64(Position());
        readRecord(layer);
        consumed += quint32(quint64(Position()) - start);
        if (layer.sourceKind == ~0u) // a foreign blend signature ends the records
            break;
        layers.push_back(std::move(layer));
    }
    return consumed;
}

// Parses one record in file order: rectangle, channel list, blend settings, then the extra data
// with mask, blending ranges, name and tagged blocks. Room is checked ahead of each part, against
// recordsEnd_ at first and against the end of the extra data later. It leaves the stream at the
// end of the record, except after a foreign signature.
void PsdFileStruct::readRecord(PSDLayerStruct& layer)
{
    // Sizes are checked before anything is made for them; coordinates stay within int.
    const auto readRect = [this](Detail::RectT<int>& rect) {
        // The values pass through qint32 to keep their sign and are then held in 64 bits, since a
        // difference such as 2000000000 - (-2000000000) does not fit in an int.
        const auto top = qint64(qint32(ReadLong()));
        const auto left = qint64(qint32(ReadLong()));
        const auto bottom = qint64(qint32(ReadLong()));
        const auto right = qint64(qint32(ReadLong()));
        if (bottom < top || right < left || bottom - top > MaxSide() || right - left > MaxSide())
            throw damaged();
        rect = Detail::RectT<int>(int(left), int(top), int(right), int(bottom));
    };
    // Four coordinates of four bytes and a two-byte channel count.
    recordRoom(18);
    readRect(layer.rect);
    layer.origin = {layer.rect.x0, layer.rect.y0};
    const unsigned channels = ReadWord();
    // Each channel entry is a two-byte id and a length. Checking the whole list here keeps a false
    // count from growing the vector beyond what the file holds.
    recordRoom(quint64(channels) * (2 + LengthWidth()));
    // Stays true only if no channel maps to Alpha; such a record is treated as the background
    // layer, with its locks and a default name.
    bool background = true;
    for (unsigned c = 0; c < channels; ++c) {
        ChannelStruct channel;
        channel.fileId = short(ReadWord());
        channel.length = readLength();
        channel.channel = ChannelStruct::MapChannel(channel.fileId, colorSpace);
        background = background && channel.channel != Alpha;
        layer.channels.push_back(channel);
    }
    if (background) {
        layer.locks = PSDLayerStruct::LockPosition | PSDLayerStruct::LockTransparency;
        layer.name = QCoreApplication::translate("Document", "Background");
    }
    // Covers the signature, the blend key, four single bytes and the length of the extra data.
    recordRoom(16);
    if (ReadLong() != k8BIM) {
        // This value is the signal to ReadLayerStruct to drop the record and stop.
        layer.sourceKind = ~0u;
        return;
    }
    layer.blendMode = BlendModeOfKey(ReadLong());
    layer.opacity = GetChar() / 255.0f;
    layer.clipping = GetChar();
    layer.flags = GetChar();
    GetChar();
    if (!(layer.flags & 8) || !(layer.flags & 16))
        layer.sourceKind = code("layr");
    if (layer.flags & 1)
        layer.locks |= PSDLayerStruct::LockTransparency;
    // The bit is set for hidden layers, so visibility follows from its absence.
    if (!(layer.flags & 2))
        layer.state |= PSDLayerStruct::StateVisible;

    const quint32 extra = ReadLong();
    recordRoom(extra);
    const quint64 extraEnd = quint64(Position()) + extra;
    // Does for the extra data what recordRoom does for the records: throws when fewer than `need`
    // bytes remain, testing the position first to avoid a wrapped subtraction.
    const auto within = [&](quint64 need) {
        const auto pos = quint64(Position());
        if (pos > extraEnd || extraEnd - pos < need)
            throw damaged();
    };

    within(4);
    const quint32 mask = ReadLong();
    within(mask);
    const quint64 maskEnd = quint64(Position()) + mask;
    if (mask) {
        // Shorter mask data cannot hold its rectangle, colour and flags.
        if (mask < 18)
            throw damaged();
        readRect(layer.maskRect);
        layer.maskDefaultColor = GetChar();
        layer.maskFlags = GetChar();
        if (!(layer.maskFlags & 1))
            layer.state |= PSDLayerStruct::StateMaskDisabled;
        Seek(maskEnd);
    }

    within(4);
    const quint32 ranges = ReadLong();
    within(ranges);
    const quint64 rangesEnd = quint64(Position()) + ranges;
    // The first eight bytes are the grey ranges, followed by eight for each channel, so 48 bytes
    // hold one grey set and 5 channel sets. A length that is not a multiple of eight yields the
    // grey ranges only.
    if (ranges >= 8) {
        ReadBuffer(layer.grayBlendRanges.data(), 8);
        orderRanges(layer.grayBlendRanges.data());
        orderRanges(layer.grayBlendRanges.data() + 4);
        if (ranges % 8 == 0) {
            const std::size_t n = ranges / 8 - 1;
            if (n >= 5)
                layer.channelBlendRanges.resize(n, PSDLayerStruct::DefaultRanges());
            for (std::size_t i = 0; i < n; ++i) {
                BlendingRanges& r = layer.channelBlendRanges[i];
                ReadBuffer(r.data(), 8);
                orderRanges(r.data());
                orderRanges(r.data() + 4);
            }
        }
    }
    Seek(rangesEnd);

    within(1);
    const unsigned nameLength = GetChar();
    // The name and its length byte together fill a multiple of four. A length of 5 gives 7 bytes
    // here, 8 with the length byte; a length of 3 gives 3, or 4 in all.
    const quint64 padded = nameLength / 4 * 4 + 3;
    within(padded);
    const QByteArray name = Read(qint64(padded)).left(int(nameLength));
    // A record without transparency keeps a stored name: other writers than Photoshop store
    // every layer so, and would otherwise give a document of layers all named "Background".
    if (!background || !name.isEmpty())
        layer.name = QString::fromLocal8Bit(name);

    SharedPtr<ShapesLayer::sDataHolder> holder;
    if (readShapeLayers) {
        holder = SharedPtr<ShapesLayer::sDataHolder>(new ShapesLayer::sDataHolder);
        holder->params.fillMode = 1;
    }
    // The tagged blocks can come in any order, so they are read completely before the descriptors
    // they fill are converted below.
    readRecordItems(layer, extraEnd, holder.get());
    Seek(extraEnd);
    if (holder) {
        GetSolidColor(*holder, layer.fillColorDescriptor);
        // Runs after the solid colour, so a layer with both descriptors ends up with the
        // gradient's fill mode. GetVectorStrokeData must in turn come before the test of
        // fillEnabled, which it may change.
        GetGradient(*holder, layer.gradientDescriptor);
        GetVectorStrokeData(*holder, layer);
        if (layer.sourceKind == code("cont") || layer.sourceKind == code("shap")) {
            if (!layer.fillEnabled)
                holder->params.fillMode = 0;
            holder->params.penMode = layer.strokeEnabled;
            // The parameters are kept only for the two shape kinds and only when a vector mask
            // supplied shapes; otherwise the holder is released and the layer stays without shape
            // data.
            if (!holder->shapes->shapes.empty())
                layer.shapeData = holder;
        }
    }
}

void PsdFileStruct::readRecordItems(PSDLayerStruct& layer, quint64 end, ShapesLayer::sDataHolder* holder)
{
    // Twelve bytes are the signature, key and length of a block; fewer left over are taken as
    // padding. A foreign signature also ends the walk, and readRecord then moves to the end of the
    // extra data.
    while (quint64(Position()) + 12 <= end) {
        if (ReadLong() != k8BIM)
            break;
        const quint32 key = ReadLong();
        const quint32 length = ReadLong();
        const auto start = quint64(Position());
        if (length > end - start)
            throw damaged();
        switch (key) {
        case code("luni"): {
            const quint32 units = length >= 4 ? ReadLong() : 0;
            // Each unit is two bytes and follows the four-byte count, so a count of 10 needs a
            // length of at least 24. The check comes before the text is reserved.
            if (2 * quint64(units) > length - 4)
                throw damaged();
            // An empty Unicode name leaves the name from the record in place.
            if (units) {
                QString text;
                text.reserve(int(units));
                for (quint32 i = 0; i < units; ++i)
                    text.append(QChar(ReadWord()));
                layer.name = text;
            }
            break;
        }
        case code("lyid"):
            if (length >= 4) {
                const quint32 id = ReadLong();
                // The stored id is taken only when the file gave a list of selected layers to
                // match it with; otherwise the index remains.
                if (!selectedLayerIds.empty())
                    layer.id = id;
            }
            break;
        case code("lsct"):
            if (length >= 4)
                layer.sectionType = ReadLong();
            // The long form holds the section type, a signature and a blend key, four bytes each.
            // Its blend mode replaces the one from the record.
            if (length == 12 && ReadLong() == k8BIM)
                layer.blendMode = BlendModeOfKey(ReadLong());
            break;
        case code("lspf"):
            if (length >= 4) {
                const quint32 flags = ReadLong();
                // The top bit locks everything. Other nonzero flags replace the locks set so far
                // rather than adding to them, while 0 keeps them.
                if (flags & 0x80000000u)
                    layer.locks = PSDLayerStruct::LockAll;
                else if (flags)
                    layer.locks = ((flags & 1) ? unsigned(PSDLayerStruct::LockTransparency) : 0u) |
                                  ((flags & 2) ? unsigned(PSDLayerStruct::LockPixels) : 0u) |
                                  ((flags & 4) ? unsigned(PSDLayerStruct::LockPosition) : 0u);
            }
            break;
        case code("lnsr"):
            if (length >= 4)
                layer.sourceKind = ReadLong();
            break;
        case code("SoCo"):
            if (readShapeLayers)
                ReadSolidColor(layer, length);
            break;
        case code("GdFl"):
            if (readShapeLayers)
                ReadGradient(layer, length);
            break;
        case code("vstk"):
            if (readShapeLayers)
                ReadVectorStrokeData(layer, length);
            break;
        case code("vscg"):
            if (readShapeLayers)
                ReadVectorStrokeContentData(layer, length);
            break;
        case code("TySh"):
            if (readTextLayers)
                ReadLayerTextData(layer, length);
            break;
        case code("vmsk"):
        case code("vsms"):
            if (holder)
                ReadVectorMask(*holder, layer, length);
            break;
        case code("brst"):
            for (quint32 i = 0; i < length / 4; ++i)
                layer.blendRestrictions.insert(ReadLong());
            break;
        default:
            if (isAdjustmentKey(key))
                layer.adjustmentKey = key;
            break;
        }
        // Each case may read less than its block, or nothing, because the next block is found from
        // the length alone.
        if (!Seek(start + length))
            throw FileFormatError::ReadError();
    }
}

// Walks the channels of the current batch in record order and gives a DataChannel to those whose
// data can be decoded. Others keep null data. It returns the total of the stated lengths and
// leaves the stream behind them.
quint64 PsdFileStruct::ReadLayerData()
{
    const auto start = quint64(Position());
    quint64 sum = 0;
    // With more than one thread the channels are first laid out, then decoded together.
    const bool threads = workerThreads() > 1;
    std::vector<ChannelJob> jobs;
    try {
        for (std::size_t r = firstRecord_; r < layers.size(); ++r) {
            PSDLayerStruct& layer = layers[r];
            for (ChannelStruct& channel : layer.channels) {
                if (channel.length > recordsEnd_ - std::min(recordsEnd_, start + sum))
                    throw damaged();
                // The place comes from the running sum and not from the stream, so a skipped
                // channel still moves the next one on by its full length.
                const quint64 at = start + sum;
                sum += channel.length;
                channel.data = nullptr;
                const bool mask = channel.channel == Mask || channel.channel == Extra;
                const Detail::RectT<int>& rect =
                    mask && !(channel.length > 2 && layer.maskRect.isEmpty()) ? layer.maskRect : layer.rect;
                if (channel.length < 2 || !Seek(at))
                    continue;
                const unsigned compression = ReadWord();
                const quint64 rowBytes = quint64(rect.width()) * unsigned(elementSize(channelType));
                quint64 least = LeastImageBytes(compression, rowBytes, quint64(rect.height()));
                // Packed rows are preceded by a table with one byte count per row, which adds to
                // the least size.
                if (compression == PSDPackBits)
                    least += quint64(rect.height()) * RowCountWidth();
                // Data too short for its rectangle would only make samples the file does not hold.
                if (compression > PSDZipPrediction || channel.length - 2 < least)
                    continue;
                // Goes back to the compression word, because ReadChannel is handed the channel
                // from its start.
                Seek(at);
                channel.data = SharedPtr<DataChannel>(new DataChannel(rect.size(), channelType));
                const Channel id = mask ? Mask : channel.channel;
                // Small channels are queued and larger ones are read at once. A job points at the
                // channel's data member, so `layers` must not grow before decodeChannels has run.
                if (threads && channel.length <= kThreadedChannelBytes)
                    jobs.push_back({&channel.data, id, at, channel.length});
                else
                    ReadChannel(*channel.data, id, at + channel.length);
            }
        }
    } catch (...) {
        // The channels before the damage hold their data, as when each is read in its turn.
        for (ChannelJob& job : jobs)
            if (Seek(job.at))
                ReadChannel(**job.data, job.id, job.at + job.length);
        throw;
    }
    decodeChannels(jobs);
    Seek(start + sum);
    return sum;
}

// Walks the tagged blocks after the global mask and returns the number of bytes passed. Only the
// blocks with 16 and 32 bit layers are parsed here; the rest are skipped by length.
quint64 PsdFileStruct::ReadAdditionalLayerInfo(quint64 length)
{
    const auto start = quint64(Position());
    const quint64 end = start + length;
    const quint64 outerEnd = recordsEnd_;
    while (quint64(Position()) + 12 <= end) {
        const quint32 signature = ReadLong();
        if (signature != k8BIM && signature != k8B64)
            break;
        const quint32 key = ReadLong();
        const bool wide = version == 2 && HasWideLength(key);
        // The loop condition allows for a four-byte length only; a wide one needs 16 bytes in all,
        // so the room is checked again.
        if (quint64(Position()) + (wide ? 8 : 4) > end)
            break;
        quint64 size = wide ? ReadLongLong() : ReadLong();
        const auto itemStart = quint64(Position());
        if (size > end - itemStart)
            throw damaged();
        // Blocks are padded to a multiple of four, so a size of 10 takes 12 bytes. The cap allows
        // for a last block whose padding is missing.
        size = std::min((size + 3) / 4 * 4, end - itemStart);
        if ((key == code("Lr16") || key == code("Lr32")) && size >= 2) {
            // The nested records are held to their own block, and the earlier limit is put back
            // once their channels are read.
            recordsEnd_ = itemStart + size;
            ReadLayerStruct();
            ReadLayerData();
            recordsEnd_ = outerEnd;
        }
        if (!Seek(itemStart + size))
            throw FileFormatError::ReadError();
    }
    return quint64(Position()) - start;
}

} // namespace Nurvo::Document::FileFormat
