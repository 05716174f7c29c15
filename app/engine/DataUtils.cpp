/*
 * Connects the covering engine to the open document: it hands out the active layer's plane and the
 * selection mask, and forwards undo, redo and select commands to the work space. The mask path
 * runs from maskmap to documentCoverage, which lays the active selection's raster over the
 * document's rectangle. The alpha helpers share no state with the class: hasActualAlpha tells
 * whether a plane has transparency, and fillBackgroundByColor removes it by running FillByColor_DP
 * over the colour channels and then filling alpha.
 */
#include "app/engine/DataUtils.h"

#include "app/engine/FillByColor_DP.h"
#include "app/engine/SourcePreparation.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "document/model/DocumentData.h"
#include "document/model/Selection.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/WorkSpaceCommands.h"

#include <cstdint>
#include <cstring>

namespace Nurvo {

using namespace DataStorage;

DataUtils::DataUtils(Document::WorkSpace* ws, QObject* parent) : QObject(parent), workSpace(ws)
{
    if (workSpace)
        workSpace->SetUndoMaxSize(25);
}

DataUtils::~DataUtils() = default;

const PixelPlane* DataUtils::result() const
{
    if (!workSpace)
        return &resultPlane;
    // The design falls back to the layer with id 0 here, which no document has; a null answer
    // lets the job refuse with a message instead of covering an empty plane.
    const std::vector<unsigned>& ids = workSpace->GetActiveLayers().ids;
    if (ids.size() != 1)
        return nullptr;
    // The plane stays owned by the work space; the raw pointer returned here keeps nothing alive.
    const SharedPtr<PixelPlane>& plane = workSpace->RasterLayerPlane(ids.front());
    return plane ? plane.get() : nullptr;
}

bool DataUtils::maskmap(DataChannel& out) const
{
    if (!workSpace || !workSpace->Document())
        return false;
    // The raster as stored would put a moved selection where it was before the move.
    if (documentCoverage(*workSpace, out))
        return true;
    // documentCoverage leaves its output untouched when there is no selection, so a channel the
    // caller reuses would still hold the previous mask without this reset.
    out = DataChannel();
    return false;
}

bool DataUtils::canUndo() const
{
    return workSpace && workSpace->CanUndo();
}

bool DataUtils::canRedo() const
{
    return workSpace && workSpace->CanRedo();
}

void DataUtils::undo()
{
    // canUndo also covers a null work space. The early return means that UndoRedoChanged is
    // emitted only after a step was really requested.
    if (!canUndo())
        return;
    workSpace->Undo();
    emit UndoRedoChanged();
}

void DataUtils::redo()
{
    if (!canRedo())
        return;
    workSpace->Redo();
    emit UndoRedoChanged();
}

// Each case first tests whether the command would change anything, because running it regardless
// would spend one of the limited undo steps on a document that stays the same.
void DataUtils::doSelectAction(eSelectAction action)
{
    if (!workSpace || !workSpace->Document())
        return;
    const Document::DocumentData& doc = *workSpace->Document();
    const unsigned id = workSpace->ActiveSelectionId();
    const Document::Selection* sel = id != 0 ? doc.GetSelection(id, false).get() : nullptr;
    const DataChannel* raster = sel ? sel->Raster().get() : nullptr;
    // True only when a raster exists and all its samples equal `level`; a missing raster is never
    // uniform, so SelectAll still runs without a selection.
    auto uniformly = [raster](unsigned char level) {
        unsigned char value = 0;
        return raster && raster->isMonotone(&value) && value == level;
    };
    switch (action) {
    case SelectInverse:
        if (id != 0)
            Document::UserCommands::SelectInverse(workSpace);
        break;
    case SelectAll: {
        // Everything counts as selected only if the raster sits at the document's origin, has its
        // exact size and is 255 throughout. In an 800 x 600 document, an all-255 raster of that
        // size moved to offset (10, 0) leaves ten columns unselected, so the command still runs.
        const bool whole = raster && raster->width() > 0 && raster->height() > 0 &&
                           sel->Offset() == Nurvo::Detail::PointT<int>(0, 0) && raster->size() == doc.GetSize() &&
                           uniformly(255);
        if (!whole)
            Document::UserCommands::SelectAll(workSpace);
        break;
    }
    case Deselect:
        // A raster that is 0 throughout selects nothing, so there is nothing left to deselect.
        if (id != 0 && raster && !uniformly(0))
            Document::UserCommands::Deselect(workSpace);
        break;
    }
}

bool DataUtils::makeSrcLab(const PixelPlane& source, ProgressData* progress, SmoothingStream* stream)
{
    return Nurvo::makeSrcLab(source, labPlane, progress, stream);
}

PixelPlane DataUtils::sourceAsPlane() const
{
    if (sourcePyramid.levelCount() == 0)
        return PixelPlane();
    return planeOf(sourcePyramid);
}

namespace {

// T must be the sample type of the plane's colour channels, and `pixel` one fill pixel packed in
// the layout of `format`. Each channel is both the destination and operand 1, with alpha as
// operand 2, the order FillByColor_DP expects.
template <ChannelType T>
void flattenChannels(PixelPlane& plane, const PixelFormat& format, const unsigned char* pixel)
{
    using Op = FillByColor_DP<T>;
    const DataChannel* alpha = plane.channelReadOnly(Alpha);
    for (int position = 0; position < format.count; ++position) {
        typename Op::Sample fill;
        // Copied bytewise because `pixel` is a plain byte buffer, with no alignment promised for
        // wider samples.
        std::memcpy(&fill, pixel + format.offsetAt(position), sizeof fill);
        SmartPtr<BaseDataProcessing> op(new Op(fill));
        DataChannel* channel = plane.channelReadWrite(format.channelAt(position));
        DataProcessingResult result;
        result.channel = channel;
        result.region = RectT<int>(plane.size());
        DataProcessingArgument colour;
        colour.channel = channel;
        DataProcessingArgument cover;
        cover.channel = alpha;
        DataProcessing(*op, result, colour, cover, nullptr);
    }
}

} // namespace

const DataChannel* documentCoverage(const Document::WorkSpace& workSpace, DataChannel& coverage)
{
    const Document::shared_ptr<Document::DocumentData>& doc = workSpace.Document();
    if (!doc)
        return nullptr;
    const Document::Selection* selection = doc->GetSelection(workSpace.ActiveSelectionId(), true).get();
    const DataChannel* raster = selection ? selection->Raster().get() : nullptr;
    if (!raster)
        return nullptr;
    // The raster is brought to 8 bits first, so that the copy below runs between channels of one
    // type; an 8-bit raster is taken as it is.
    const DataChannel bytes = raster->type() == TypeU8 ? *raster : DataChannel(*raster, TypeU8);
    coverage = DataChannel(doc->GetSize(), TypeU8);
    coverage.copy(bytes, RectT<int>(bytes.size()), selection->Offset());
    return raster;
}

void fillBackgroundByColor(PixelPlane& plane, const ColorExchange& colour)
{
    if (!plane.hasChannel(Alpha) || plane.width() <= 0 || plane.height() <= 0)
        return;
    const PixelFormat format = plane.pixelFormat(FilterColor);
    if (format.isEmpty())
        return;
    // Eight bytes for each position, enough for the widest sample, a double.
    unsigned char pixel[PixelFormat::MaxPositions * 8] = {};
    colour.ConvertTo(format, plane.profile(), pixel);
    // The colour type is settled before alpha is touched: for a type not listed the function
    // returns with the whole plane unchanged.
    const ChannelType type = plane.colorChannelType();
    switch (type) {
    case TypeU8: flattenChannels<TypeU8>(plane, format, pixel); break;
    case TypeU16: flattenChannels<TypeU16>(plane, format, pixel); break;
    case TypeF32: flattenChannels<TypeF32>(plane, format, pixel); break;
    default: return;
    }
    // Alpha in its own type: full scale of integers, 1.0 of floats.
    const ChannelType alphaType = plane.channelType(Alpha);
    unsigned char full[8] = {};
    switch (alphaType) {
    case TypeU8: full[0] = 255; break;
    case TypeU16: {
        const std::uint16_t v = 65535;
        std::memcpy(full, &v, sizeof v);
        break;
    }
    case TypeF32: {
        const float v = 1.0f;
        std::memcpy(full, &v, sizeof v);
        break;
    }
    case TypeF64: {
        const double v = 1.0;
        std::memcpy(full, &v, sizeof v);
        break;
    }
    default: return;
    }
    // This has to come after the flattening, which reads the old alpha. For an 8-bit sample 200
    // over fill 100 with alpha 128, the colour becomes 100 + 100 * 128 / 255 = 150, and only then
    // does alpha go to 255. The other order would keep the sample at 200.
    plane.channelWriteOnly(Alpha)->fillRect(RectT<int>(plane.size()), full);
}

bool hasActualAlpha(const PixelPlane& plane)
{
    const DataChannel* alpha = plane.channelReadOnly(Alpha);
    if (!alpha)
        return false;
    unsigned char value[8] = {};
    // Alpha that varies must be below full somewhere, so the answer needs no further look. Uniform
    // alpha is compared with full scale in its own type: 8-bit 255 gives false, while 254 or 0
    // gives true.
    if (!alpha->isMonotone(value))
        return true;
    switch (alpha->type()) {
    case TypeU8: return value[0] != 255;
    case TypeU16: {
        std::uint16_t v;
        std::memcpy(&v, value, sizeof v);
        return v != 65535;
    }
    case TypeF32: {
        float v;
        std::memcpy(&v, value, sizeof v);
        return v != 1.0f;
    }
    case TypeF64: {
        double v;
        std::memcpy(&v, value, sizeof v);
        return v != 1.0;
    }
    default: return false;
    }
}

} // namespace Nurvo
