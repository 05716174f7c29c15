/*
 * Answers the saving half of the format interface for formats that only read: both option
 * factories return a default-constructed pointer and Save reports false, whatever the arguments.
 * It also records, after a load, whether the image is incomplete.
 */
#include "fileformat/raw/RawReaderFormat.h"

#include "fileformat/core/FileSaveOptionsBase.h"

namespace Nurvo::Document::FileFormat {

FileFormatBase::SaveOptionsPtr RawReaderFormat::CreateNativeSaveOptions(DataStorage::ColorSpace,
                                                                        DataStorage::ChannelType,
                                                                        const Nurvo::Detail::SizeT<int>&, BaseCapsFlags,
                                                                        LostFeaturesFlags) const
{
    return {};
}

FileFormatBase::SaveOptionsPtr RawReaderFormat::CreateSaveOptions(DataStorage::ColorSpace, DataStorage::ChannelType,
                                                                  const Nurvo::Detail::SizeT<int>&, BaseCapsFlags,
                                                                  LostFeaturesFlags) const
{
    return {};
}

void RawReaderFormat::NoteDamage(bool complete) const
{
    // A complete load clears the text, so a warning left by an earlier load through the same
    // object does not stay.
    lastWarning = complete ? QString() : PartlyReadWarning();
}

bool RawReaderFormat::Save(const SaveOptionsPtr&, DataStorage::ProgressData*) const
{
    return false;
}

} // namespace Nurvo::Document::FileFormat
