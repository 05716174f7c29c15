#pragma once

#include "base/Geometry.h"
#include "base/SharedPtr.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"
#include "document/shapes/ShapesLayer.h"
#include "fileformat/meta/ContainerNode.h"

#include <QString>

#include <array>
#include <set>
#include <vector>

namespace Nurvo::Document::FileFormat {

// A four-character key as the file stores it, big-endian.
constexpr quint32 PsdKey(const char (&c)[5])
{
    return quint32(quint8(c[0])) << 24 | quint32(quint8(c[1])) << 16 | quint32(quint8(c[2])) << 8 | quint8(c[3]);
}

// Eight blending-range bytes: source black low and high, source white low and high, then the
// same four for the destination.
using BlendingRanges = std::array<unsigned char, 8>;

// One channel entry of a layer record.
struct ChannelStruct
{
    short fileId = 0; // -3 real user mask, -2 user mask, -1 transparency, 0.. colour
    DataStorage::Channel channel = DataStorage::Channel(0); // the document channel, 0 for none
    quint64 length = 0;                                     // bytes of its image data in the file
    SharedPtr<DataStorage::DataChannel> data;               // null until read

    // The document channel of a file channel id in a document of `space` (0 when none).
    static DataStorage::Channel MapChannel(short fileId, DataStorage::ColorSpace space);
};

// One layer record of a PSD or PSB file as held between the file and the document. Copies share
// the descriptor trees, the shape data and the channel samples: the handles are copied, not
// their objects.
struct PSDLayerStruct
{
    enum eLayerLocks : unsigned { LockPosition = 1, LockPixels = 2, LockTransparency = 4, LockAll = 16 };
    enum eLayerState : unsigned { StateVisible = 1, StateMaskDisabled = 2 };

    PSDLayerStruct();

    static BlendingRanges DefaultRanges() { return {0, 0, 255, 255, 0, 0, 255, 255}; }

    unsigned id = 0;
    QString name;
    unsigned locks = 0;
    unsigned state = 0;
    Detail::RectT<int> rect;
    Detail::PointT<int> origin;
    int blendMode = 2; // LayerCombiner::eMode, Normal
    float opacity = 1.0f;
    BlendingRanges grayBlendRanges = DefaultRanges();
    unsigned char clipping = 0;
    unsigned char flags = 0;
    std::vector<ChannelStruct> channels;
    std::vector<BlendingRanges> channelBlendRanges;
    std::set<unsigned> blendRestrictions;
    Detail::RectT<int> maskRect;
    unsigned char maskDefaultColor = 0;
    unsigned char maskFlags = 0;
    unsigned sourceKind = 0;  // "layr", "bgnd", "lset", "cont", "shap"
    unsigned sectionType = 0; // 0 none, 1 open folder, 2 closed folder, 3 bounding divider
    unsigned adjustmentKey = 0;
    PContainerNode textDescriptor;
    PContainerNode fillColorDescriptor;
    PContainerNode gradientDescriptor;
    PContainerNode strokeDescriptor;
    SharedPtr<ShapesLayer::sDataHolder> shapeData;
    unsigned char strokeEnabled = 1;
    unsigned char fillEnabled = 1;
};

} // namespace Nurvo::Document::FileFormat
