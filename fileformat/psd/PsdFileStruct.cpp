/*
 * Reads the fixed header, the palette and the framing of the layer section of a PSD or PSB stream,
 * and answers questions that depend on those values. The header has to be read before the other
 * sections, because its version sets the width of later length fields and its colour mode and
 * depth decide whether the palette is acceptable. Section readers take an absolute start, check
 * the declared end against the file size and store that end in a member. Damage and cancellation
 * leave as FileFormatError. The progress engine measures the same stream's position, so decoders
 * only have to poll it.
 */
#include "fileformat/psd/PsdFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/codecs/PackBitsCodec.h"
#include "fileformat/codecs/ZipCodec.h"

#include <QIODevice>

#include <algorithm>
#include <iterator>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr quint32 kSignature8BPS = 0x38425053;
constexpr unsigned kMaxChannels = 56;

// An empty node gives an empty string, so a tag missing from the directory needs no separate test
// by the caller.
QString textOf(const PDataNode& node)
{
    if (node.IsEmpty())
        return {};
    const QVariant v = node.GetValue(0);
    // Byte strings of a directory end at their first zero.
    if (v.type() == QVariant::ByteArray) {
        const QByteArray bytes = v.toByteArray();
        const int zero = bytes.indexOf('\0');
        return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero)).trimmed();
    }
    return v.toString().trimmed();
}

} // namespace

void ProgressEngine::Next()
{
    if (progress_ && progress_->isCanceled())
        throw FileFormatError(FormatText("Canceled by user"));
    // A negative position counts as 0; converted to unsigned directly it would become a huge
    // percentage.
    const quint64 position = quint64(std::max<qint64>(stream_->Position(), 0));
    const unsigned percent = totalSize_ ? unsigned(position * 100 / totalSize_) : 0u;
    // Readers also seek backwards, so only a new maximum is reported. With 4000 bytes in total,
    // position 1000 is 25 percent; if 10 was reported before, 15 steps are added, and a later
    // return to position 400 adds none.
    if (percent > lastPercent_) {
        if (progress_)
            progress_->addDone(int(percent - lastPercent_));
        lastPercent_ = percent;
    }
}

bool ProgressEngine::Canceled() const
{
    return progress_ && progress_->isCanceled();
}

PsdFileStruct::PsdFileStruct(QIODevice* device, unsigned short version_)
    : BaseReadWrite(device, OrderMM)
    , version(version_)
    , progressEngine(new BaseProgressEngine)
{
    if (!device)
        throw FileFormatError(FormatText("Can not create PsdFileStruct!"));
    Seek(0);
}

PsdFileStruct::~PsdFileStruct()
{
    progressEngine.reset();
}

bool PsdFileStruct::SetCodec(unsigned compression)
{
    std::shared_ptr<Codecs::BaseCodec> codec;
    switch (compression) {
    case PSDRaw:
        codec = std::make_shared<Codecs::BaseCodec>(this);
        break;
    case PSDPackBits:
        codec = std::make_shared<Codecs::PackBitsCodec>(this);
        break;
    case PSDZip:
        codec = std::make_shared<Codecs::ZipCodec>(this);
        break;
    case PSDZipPrediction:
        codec = std::make_shared<Codecs::ZipPredCodec>(this);
        break;
    default:
        BaseReadWrite::SetCodec(nullptr);
        return false;
    }
    BaseReadWrite::SetCodec(codec);
    return true;
}

void PsdFileStruct::StartProgress(ProgressData* progress)
{
    if (progress) {
        // The engine keeps plain pointers to this stream and to the record, and the size is taken
        // once here. The estimate of 100 below matches the whole-percent steps that Next adds.
        progressEngine.reset(new ProgressEngine(this, progress, quint64(std::max<qint64>(Size(), 0))));
        progress->setEstimate(100);
    } else {
        progressEngine.reset(new BaseProgressEngine);
    }
}

quint64 PsdFileStruct::readLength()
{
    return version == 2 ? ReadLongLong() : ReadLong();
}

void PsdFileStruct::seekTo(quint64 end)
{
    // A target equal to the file size is accepted, since the last section may end exactly there.
    if (end > quint64(Size()) || !Seek(end))
        throw FileFormatError::ReadError();
}

void PsdFileStruct::ReadFileHeader()
{
    if (!Seek(0))
        throw FileFormatError::SeekError();
    if (ReadLong() != kSignature8BPS)
        throw FileFormatError(FormatText("Bad File Format"));
    // This replaces the version given to the constructor; MaxSide below and readLength in later
    // sections depend on it.
    version = ReadWord();
    if (version != 1 && version != 2)
        throw FileFormatError(FormatText("Bad File Format"));
    Skip(6);
    channelCount = ReadWord();
    height = ReadLong();
    width = ReadLong();
    depth = ReadWord();
    colorMode = ReadWord();
    switch (colorMode) {
    case 0:
    case 1:
    case 8:
        colorSpace = ColorSpaceGray;
        break;
    case 2:
    case 3:
        colorSpace = ColorSpaceRGB;
        break;
    case 4:
        colorSpace = ColorSpaceCMYK;
        break;
    case 9:
        colorSpace = ColorSpaceLab;
        break;
    default:
        throw FileFormatError(FormatText("Unsupported color space!"));
    }
    channelType = 0;
    switch (depth) {
    case 1:
    case 8:
        channelType = TypeU8;
        break;
    case 16:
        channelType = TypeU16;
        break;
    case 32:
        channelType = TypeF32;
        break;
    default:
        throw FileFormatError(FormatText("Unsupported bit depth!"));
    }
    // The format's own limits; beyond them a header is damaged, not large.
    if (width < 1 || height < 1 || width > MaxSide() || height > MaxSide() || channelCount < 1 ||
        channelCount > kMaxChannels)
        throw FileFormatError(FormatText("Damaged file!"));
}

void PsdFileStruct::ReadColorModeData(unsigned long long pos)
{
    seekTo(pos);
    const quint32 length = ReadLong();
    // The sum is 64-bit, so a large 32-bit length cannot wrap it. With pos 26 and length 768 the
    // end is 26 + 4 + 768 = 798.
    colorModeDataEnd = pos + 4 + length;
    if (colorModeDataEnd > quint64(Size()))
        throw FileFormatError::ReadError();
    // 768 bytes are three planes of 256, all reds first, then greens, then blues. Data of another
    // length is kept unparsed in colorModeData, leaving the palette empty for the check at the
    // end.
    if (length == 768) {
        for (std::vector<unsigned char>* entries : {&paletteRed, &paletteGreen, &paletteBlue}) {
            entries->resize(256);
            if (ReadBuffer(entries->data(), 256) != 256)
                throw FileFormatError::ReadError();
        }
    } else if (length) {
        colorModeData.resize(length);
        if (ReadBuffer(colorModeData.data(), length) != qint64(length))
            throw FileFormatError::ReadError();
    }
    // An index has no colour without the 256-entry table, and the table cannot be indexed by
    // 16-bit or float samples.
    if (colorMode == 2 && (paletteRed.empty() || depth > 8))
        throw FileFormatError(FormatText("Unsupported color space!"));
}

void PsdFileStruct::ReadLayerAndMaskInfo(unsigned long long pos)
{
    seekTo(pos);
    const quint64 length = readLength();
    const quint64 end = pos + LengthWidth() + length;
    // The length is tested alone first because the sum can wrap. In a PSB with pos 100, a length
    // of 2^64 - 8 gives an end of 100, which would pass the second test.
    if (length > quint64(Size()) || end > quint64(Size()))
        throw FileFormatError::ReadError();
    layerAndMaskInfoEnd = end;
    layerAndMaskInfoStart_ = pos;
    if (length)
        findNegativeLayerCount(end);
}

void PsdFileStruct::findNegativeLayerCount(quint64 end)
{
    // A negative layer count says that the merged image carries its transparency; files that
    // give no alpha identifier 0 (ImageMagick's among them) say it only this way. 16- and 32-bit
    // documents keep their count in an "Lr16" or "Lr32" block of the additional information.
    auto negativeAt = [&](quint64 length) {
        // The whole block must fit before `end` and have room for the 16-bit count. Reading the
        // count moves the stream, so code after a call must seek from saved positions. A stored
        // 0xFFFF becomes -1 as a short and counts as negative.
        return length >= 2 && quint64(Position()) + length <= end && short(ReadWord()) < 0;
    };
    const quint64 info = readLength();
    const quint64 infoStart = quint64(Position());
    if (negativeAt(info)) {
        compositeHasAlpha = true;
        return;
    }
    // The extra 4 bytes are the mask length field read next. A section that stops before it has no
    // additional blocks to search.
    if (infoStart + info + 4 > end || !Seek(infoStart + info))
        return;
    const quint32 mask = ReadLong();
    quint64 at = quint64(Position()) + mask;
    // 12 bytes are the smallest block header: signature, key and a 4-byte length. Seeking at the
    // top of each round makes it irrelevant how far the previous round read.
    while (at + 12 <= end && Seek(at)) {
        const quint32 signature = ReadLong();
        if (signature != 0x3842494D && signature != 0x38423634) // "8BIM", "8B64"
            return;
        const quint32 key = ReadLong();
        const bool layers = key == 0x4C723136 || key == 0x4C723332; // "Lr16", "Lr32"
        // Only some keys widen their length in a PSB, so the choice is made per block; a wrong
        // width would misplace every following block.
        const bool eight = version == 2 && HasWideLength(key);
        if (quint64(Position()) + (eight ? 8 : 4) > end)
            return;
        const quint64 size = eight ? ReadLongLong() : ReadLong();
        if (layers && negativeAt(size)) {
            compositeHasAlpha = true;
            return;
        }
        // Data is padded to a multiple of 4. A block of size 10 with a 4-byte length advances by
        // 12 + 12 = 24; with an 8-byte length it advances by 28.
        at += 12 + (eight ? 4 : 0) + ((size + 3) & ~quint64(3));
    }
}

bool PsdFileStruct::LoadICCProfile(SmartPtr<CMM::cProfile>& profile) const
{
    if (iccProfileData.isEmpty())
        return false;
    // The caller's pointer is replaced even when Load then fails; it stays untouched only when
    // there is no profile data.
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    return profile->Load(reinterpret_cast<const unsigned char*>(iccProfileData.constData()),
                         static_cast<unsigned long>(iccProfileData.size()));
}

unsigned PsdFileStruct::ReductionFactor(unsigned target) const
{
    // Tries the strongest reduction first, so the first match is the largest step. For 4000 x 3000
    // and target 256, shifts 5 and 4 give 125 and 250 on the wider side, shift 3 gives 500, and
    // the result is 8.
    for (unsigned shift = 5; shift >= 1; --shift)
        if ((width >> shift) >= target || (height >> shift) >= target)
            return 1u << shift;
    return 1;
}

bool PsdFileStruct::MergedHasAlpha() const
{
    // The set is ordered, so its first element is the smallest identifier and a 0 can only be
    // there. A transparency index of 0 is valid; -1 means none was read.
    return compositeHasAlpha || transparencyIndex >= 0 || (!alphaIdentifiers.empty() && *alphaIdentifiers.begin() == 0);
}

void PsdFileStruct::AddStdContainer(PContainerNode root) const
{
    // The camera and author texts come from this directory, so it must be in the tree before this
    // call for them to appear in the summary.
    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    const QString make = textOf(ifd0.GetDataNode("Make"));
    const QString model = textOf(ifd0.GetDataNode("Model"));
    const QString artist = textOf(ifd0.GetDataNode("Artist"));
    const QString copyright = textOf(ifd0.GetDataNode("Copyright"));

    PContainerNode std = root.GetSubContainer("STD");
    if (std.IsEmpty()) {
        std->name = "STD";
        root.AddNode(std);
    }
    std.AddNode(PDataNode("XResolution", resolutionX));
    std.AddNode(PDataNode("YResolution", resolutionY));
    std.AddNode(PDataNode("ResolutionUnit", resolutionUnit));
    std.AddNode(PDataNode("Width", unsigned(width)));
    std.AddNode(PDataNode("Height", unsigned(height)));
    // The entries refer to the local strings above rather than copying them. Artist is stored
    // under the name Author, and empty texts add no node.
    const struct
    {
        const char* name;
        const QString& text;
    } texts[] = {{"Make", make}, {"Model", model}, {"Author", artist}, {"Copyright", copyright}};
    for (const auto& t : texts)
        if (!t.text.isEmpty())
            std.AddNode(PDataNode(t.name, t.text));
}

} // namespace Nurvo::Document::FileFormat
