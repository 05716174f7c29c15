// Encoders of PSD channel image data: the explicit instantiations of WriteChannel and
// WriteImage live here and nowhere else.
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdSamples_p.h"

#include "datastorage/pixel/ProgressData.h"

#include <vector>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Row counts are reserved as zeros and patched once the rows are known.
void writeCounts(PsdFileStruct& psd, const std::vector<quint32>& counts)
{
    // An entry takes four bytes or two, as RowCountWidth says. The zero pass and the patch pass
    // write the same number of entries at the same width, so the patch covers exactly the reserved
    // table.
    for (quint32 n : counts)
        if (psd.RowCountWidth() == 4)
            psd.WriteLong(n);
        else
            psd.WriteWord(static_cast<unsigned short>(n));
}

} // namespace

// Encodes one channel row by row and returns the bytes it takes in the file, compression word
// included. Three PackBits rows of 10 bytes with 2-byte counts give 30 + 6 + 2 = 38.
template <class T, class Converter>
quint64 PsdFileStruct::WriteChannel(const DataChannel& channel, ePSDCompression compression)
{
    SetCodec(compression);
    WriteWord(static_cast<unsigned short>(compression));
    const quint64 table = quint64(Position());
    // Negative sizes are held to 0, since they would otherwise turn into huge vector lengths.
    const int W = std::max(channel.width(), 0), H = std::max(channel.height(), 0);
    std::vector<quint32> counts(compression == PSDPackBits ? std::size_t(H) : 0, 0);
    writeCounts(*this, counts);
    std::vector<T> row(static_cast<std::size_t>(W));
    quint64 data = 0;
    for (int y = 0; y < H; ++y) {
        getData(channel, RectT<int>(0, y, W, y + 1), row.data(), unsigned(std::size_t(W) * sizeof(T)));
        Converter::Convert(row.data(), row.size(), 0);
        // The codec's result is clamped before the cast, because a negative value would become an
        // enormous unsigned length.
        const auto n = quint32(std::max(WriteEncoded(row.data(), unsigned(W)), 0));
        if (!counts.empty())
            counts[std::size_t(y)] = n;
        data += n;
    }
    // Bytes the codec held back belong to this channel, so the flush has to come before the end is
    // computed from data and before the seek back to the table.
    data += quint64(std::max(GetCodec()->FlushData(), 0));
    if (!counts.empty()) {
        const quint64 tableBytes = quint64(counts.size()) * RowCountWidth();
        if (!Seek(table))
            throw FileFormatError::SeekError();
        writeCounts(*this, counts);
        if (!Seek(table + tableBytes + data))
            throw FileFormatError::SeekError();
        data += tableBytes;
    }
    return data + 2;
}

// Stores the encoded length in the channel as well as returning it: the second WriteLayerStruct
// pass reads it from there. A channel without data is just the raw compression word, so its length
// is 2.
quint64 PsdFileStruct::WriteLayerChannel(ChannelStruct& channel, ePSDCompression compression)
{
    if (!channel.data) {
        WriteWord(PSDRaw);
        return channel.length = 2;
    }
    const DataChannel& data = *channel.data;
    // In a CMYK document the integer colour channels go through the Inv converters, while Alpha
    // and Mask keep the plain ones. Float data has no such split.
    const bool inks = colorSpace == ColorSpaceCMYK && channel.channel != Alpha && channel.channel != Mask;
    switch (data.type()) {
    case TypeF32:
        return channel.length = WriteChannel<float, SaveArrayFloat>(data, compression);
    case TypeU16:
        return channel.length = inks ? WriteChannel<unsigned short, SaveArray16Inv>(data, compression)
                                     : WriteChannel<unsigned short, SaveArray16>(data, compression);
    default:
        return channel.length = inks ? WriteChannel<unsigned char, SaveArray8Inv>(data, compression)
                                     : WriteChannel<unsigned char, SaveArray8>(data, compression);
    }
}

// Writes the planes of one image behind a single compression word: first the row counts of every
// chosen channel, then the rows, channel after channel. The caller picks T and Converter, unlike
// WriteLayerChannel, which picks them from the data type.
template <class T, class Converter>
void PsdFileStruct::WriteImage(const PixelPlane& plane, bool alpha, ePSDCompression compression, ProgressData* progress)
{
    SetCodec(compression);
    WriteWord(static_cast<unsigned short>(compression));
    // Colour channels, then Alpha, Mask, Selection and Extra when asked, in id order.
    std::vector<Channel> ids;
    for (int id = 1; id < ChannelIdCount; ++id)
        if (plane.hasChannel(Channel(id)) && (isColorChannel(Channel(id)) || (alpha && id >= Alpha && id <= Extra)))
            ids.push_back(Channel(id));
    const int W = plane.width(), H = plane.height();

    ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(ids.size()) * H);

    const quint64 table = quint64(Position());
    // One table serves the whole image, and row y of the c-th channel sits at c * H + y. With 100
    // rows, row 5 of the second channel is entry 105.
    std::vector<quint32> counts(compression == PSDPackBits ? ids.size() * std::size_t(H) : 0, 0);
    writeCounts(*this, counts);
    std::vector<T> row(std::size_t(std::max(W, 0)));
    for (std::size_t c = 0; c < ids.size(); ++c) {
        const DataChannel* channel = plane.channelReadOnly(ids[c]);
        for (int y = 0; y < H; ++y) {
            getData(*channel, RectT<int>(0, y, W, y + 1), row.data(), unsigned(row.size() * sizeof(T)));
            // The converter receives the position in ids, not the channel id, so skipped channels
            // leave no gaps in the numbering.
            Converter::Convert(row.data(), row.size(), unsigned(c));
            const auto n = quint32(std::max(WriteEncoded(row.data(), unsigned(W)), 0));
            if (!counts.empty())
                counts[c * std::size_t(H) + std::size_t(y)] = n;
            helper.NextStep();
        }
    }
    // Deflated data would stay in the codec otherwise; the raw and PackBits codecs hold nothing.
    GetCodec()->FlushData();
    if (!counts.empty()) {
        // Taken after the flush, so the position lies behind the last encoded byte.
        const quint64 end = quint64(Position());
        if (!Seek(table))
            throw FileFormatError::SeekError();
        writeCounts(*this, counts);
        Seek(end);
    }
}

// The template bodies are visible only in this source file, so other files can link only to the
// pairs listed below. A new sample type or converter needs its own line here.
#define NURVO_PSD_WRITE(T, Converter)                                                                                  \
    template quint64 PsdFileStruct::WriteChannel<T, Converter>(const DataChannel&, ePSDCompression);                   \
    template void PsdFileStruct::WriteImage<T, Converter>(const PixelPlane&, bool, ePSDCompression, ProgressData*);
NURVO_PSD_WRITE(unsigned char, SaveArray8)
NURVO_PSD_WRITE(unsigned char, SaveArray8Inv)
NURVO_PSD_WRITE(unsigned short, SaveArray16)
NURVO_PSD_WRITE(unsigned short, SaveArray16Inv)
NURVO_PSD_WRITE(float, SaveArrayFloat)
#undef NURVO_PSD_WRITE

} // namespace Nurvo::Document::FileFormat
