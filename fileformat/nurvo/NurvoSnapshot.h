#pragma once

#include "cmm/profile/cProfile.h"
#include "base/Geometry.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/model/BaseScriptablePtr.h"
#include "fileformat/nurvo/NurvoLayerStruct.h"

#include <QString>

#include <vector>

namespace Nurvo::Document {
class MetaData;
class Selection;
} // namespace Nurvo::Document

namespace Nurvo::Document::FileFormat {

// One snapshot as the save options hold it. Copies share every held object.
struct NurvoSnapshotRecord
{
    QString name;
    Detail::SizeT<int> size{0, 0};
    DataStorage::ChannelSet channels;
    int type = -1;
    shared_ptr<MetaData> metadata;
    SmartPtr<CMM::cProfile> profile;
    PNurvoLayerStruct layers;
    unsigned activeSelection = 0;
    std::vector<shared_ptr<Selection>> selections;
};

// What the save options hold for the whole history: the document metadata.
struct NurvoSnapshotData
{
    shared_ptr<MetaData> documentMetadata;
};

} // namespace Nurvo::Document::FileFormat
