#pragma once

#include <QFlags>
#include <QtGlobal>

#include <memory>

// The value types every format shares: what a format can store, what a save would lose, the
// summary of an image file and the limits of the readers.
namespace Nurvo::Document::FileFormat {

// Features a format can store; in CollectFeatures, the features a document has.
enum eBaseCaps : int {
    CapSave = 0x01,
    CapAlpha = 0x02,
    CapProfile = 0x04,
    CapExif = 0x08, // EXIF, IPTC or XMP, or "Author" / "Copyright" in "/STD"
    CapSnapshots = 0x10,
    CapLayers = 0x20,
    CapNurvoSpecific = 0x40,
};
using BaseCapsFlags = QFlags<eBaseCaps>;

// What saving in a format would lose; the save dialog lists them.
enum eLostFeatures : int {
    LostAlpha = 0x002,
    LostProfile = 0x004,
    LostExif = 0x008,
    LostNurvoSpecific = 0x010,
    LostSnapshots = 0x020,
    LostLayers = 0x040,
    LostColorSpace = 0x080,
    LostBitDepth = 0x100,
};
using LostFeaturesFlags = QFlags<eLostFeatures>;

// The side limit of the thumbnail the non-RAW LoadPlane functions make, and the thumbnail side
// every camera RAW LoadPlane asks for.
constexpr unsigned int TwoMaxThumbnailSize = 512;
constexpr unsigned int RawThumbnailSize = 160;

// The most pixels a reader puts into one plane. Every reader checks a file's size against it
// (CheckPlaneSize) before it makes a plane, so a hostile header cannot make the store allocate
// without bound.
constexpr quint64 MaxPlanePixels = quint64(1) << 28;

// Summary of an image file without its pixels; every field zero when made.
struct ImageInfoStruct
{
    int width = 0; // as shown, after the file's orientation
    int height = 0;
    int bitsPerSample = 0;
    int channels = 0;
    int colorSpace = 0; // a DataStorage::ColorSpace value
};

// A shared holder of one ImageInfoStruct: copies share the record.
class PImageInfoStruct
{
public:
    PImageInfoStruct() : info_(std::make_shared<ImageInfoStruct>()) {}
    explicit PImageInfoStruct(ImageInfoStruct* info) : info_(info) {}

    ImageInfoStruct* operator->() const { return info_.get(); }
    ImageInfoStruct& operator*() const { return *info_; }
    ImageInfoStruct* get() const { return info_.get(); }

private:
    std::shared_ptr<ImageInfoStruct> info_;
};

} // namespace Nurvo::Document::FileFormat

Q_DECLARE_OPERATORS_FOR_FLAGS(Nurvo::Document::FileFormat::BaseCapsFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(Nurvo::Document::FileFormat::LostFeaturesFlags)
