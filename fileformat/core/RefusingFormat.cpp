/*
 * Answers the reading calls and Save with failure, while still handing out save records. The
 * failing calls other than CanLoadFile go through refuse(), which leaves its text in lastError and
 * returns the false they pass on. The constructors at the end give each format its constants.
 */
#include "RefusingFormat.h"

#include "FileSaveOptionsBase.h"

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

bool RefusingFormat::refuse() const
{
    lastError = FormatText("Bad File Format");
    return false;
}

bool RefusingFormat::CanLoadFile(QIODevice*) const
{
    // Leaves lastError as it was, unlike the calls that go through refuse().
    return false;
}

bool RefusingFormat::LoadPlane(QIODevice*, PixelPlane&, ProfilePtr&, shared_ptr<MetaData>&, QImage*,
                               ProgressData*) const
{
    return refuse();
}

bool RefusingFormat::LoadMetaInfo(QIODevice*, shared_ptr<MetaData>&) const
{
    return refuse();
}

bool RefusingFormat::GetImageInfo(QIODevice*, ImageInfoStruct&) const
{
    return refuse();
}

QList<QSize> RefusingFormat::GetThumbnailSizes(QIODevice*) const
{
    // The list itself cannot tell failure from a file without thumbnails, so the reason is left in
    // lastError.
    refuse();
    return {};
}

bool RefusingFormat::LoadThumbnail(QIODevice*, QImage&, unsigned int, ProgressData*) const
{
    return refuse();
}

bool RefusingFormat::LoadRawData(QIODevice*, PixelPlane&, ProfilePtr&, shared_ptr<MetaData>&, ProgressData*) const
{
    return refuse();
}

FileFormatBase::SaveOptionsPtr RefusingFormat::CreateNativeSaveOptions(ColorSpace, ChannelType,
                                                                       const Detail::SizeT<int>&,
                                                                       BaseCapsFlags caps, LostFeaturesFlags lost) const
{
    // The record keeps a bare pointer to this format, so the format must outlive its use there.
    // Space, type and size play no part.
    return SaveOptionsPtr(new FileSaveOptionsBase(this, caps, lost));
}

FileFormatBase::SaveOptionsPtr RefusingFormat::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                                 const Detail::SizeT<int>& size, BaseCapsFlags caps,
                                                                 LostFeaturesFlags lost) const
{
    return CreateNativeSaveOptions(space, type, size, caps, lost);
}

bool RefusingFormat::Save(const SaveOptionsPtr&, ProgressData*) const
{
    return refuse();
}

namespace {
constexpr unsigned int kNoLimit = 0xFFFFFFFF;
}

// The numbers are caps, largest side and id: 0x08 is CapExif, and none of the five sets CapSave
// (0x01).
FileFormatCRW::FileFormatCRW() : RefusingFormat({"crw", "Canon raw format(*.crw)", 0, kNoLimit, 9}) {}
FileFormatNef::FileFormatNef() : RefusingFormat({"nef", "Nikon raw format(*.nef *.nrw)", 0x08, kNoLimit, 12}) {}
FileFormatArw::FileFormatArw() : RefusingFormat({"arw", "Sony raw format(*.arw)", 0x08, kNoLimit, 8}) {}
FileFormatKdc::FileFormatKdc() : RefusingFormat({"kdc", "Kodak raw format(*.kdc)", 0, kNoLimit, 11}) {}
FileFormatMos::FileFormatMos() : RefusingFormat({"mos", "Mamiya RAW format(*.mos)", 0x08, kNoLimit, 18}) {}

} // namespace Nurvo::Document::FileFormat
