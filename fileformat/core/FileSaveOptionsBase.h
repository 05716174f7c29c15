#pragma once

#include "base/RefCounted.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/BaseScriptablePtr.h"
#include "FormatTypes.h"

#include <QPointer>
#include <QString>

class QIODevice;
class QWidget;

namespace Nurvo::Document {
class MetaData;
}

namespace Nurvo::Document::FileFormat {

class FileFormatBase;

// The record that carries one save from the dialog (or the publishing code) to the writer: the
// features the data has (caps), those the user keeps (used) and those the save loses (lost),
// a copy of the plane (converted in place before writing), the metadata, the format, and the
// target. Reference-counted; each format derives its own record with its options.
class FileSaveOptionsBase : public RefCounted<MultiThreadedLocks>
{
public:
    FileSaveOptionsBase(const FileFormatBase* format, BaseCapsFlags caps, LostFeaturesFlags lost);
    FileSaveOptionsBase(const FileSaveOptionsBase&) = delete;
    FileSaveOptionsBase& operator=(const FileSaveOptionsBase&) = delete;
    // Deletes a panel that still exists and has no parent widget.
    ~FileSaveOptionsBase() override;

    // Recomputes the user-switchable bits of `lost` (alpha, profile, metadata, layers, maker's
    // data) from caps and used; the other bits stay. Returns the new word.
    virtual int OptionsToLostFeatures();

    void SetUsedLayers(bool on) { setUsed(CapLayers, on); }
    void SetUsedAlpha(bool on) { setUsed(CapAlpha, on); }
    void SetUsedProfile(bool on) { setUsed(CapProfile, on); }
    void SetUsedExif(bool on) { setUsed(CapExif, on); }
    void SetUsedNurvoSpecific(bool on) { setUsed(CapNurvoSpecific, on); }
    // Both the data has the feature and the user keeps it.
    bool Keeps(eBaseCaps cap) const { return (caps & used & cap) != 0; }

    int caps;
    int used = 0;
    int lost;
    DataStorage::PixelPlane plane;
    shared_ptr<MetaData> metaData;
    QPointer<QWidget> panel;
    const FileFormatBase* format;
    QString fileName;
    QIODevice* device = nullptr;
    // Off for a record made for one internal encoding (an upload): its choices are not the
    // user's, so its destructor writes nothing back to the settings.
    bool remember = true;

private:
    void setUsed(eBaseCaps cap, bool on) { used = on ? (used | cap) : (used & ~int(cap)); }
};

} // namespace Nurvo::Document::FileFormat
