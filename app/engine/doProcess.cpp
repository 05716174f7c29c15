/*
 * Prepares and runs one covering. initConstData sets the working formats, which initParamData
 * needs for its colour transforms; initParamData then checks the planes, the mask and the
 * settings, and work calls Execute, which hands pointers to these members to coverSelection.
 * Failures are passed on as text in errorText. Preparation and job share the same members and one
 * progress record, so the inputs must not change while a run is under way.
 */
#include "app/engine/doProcess.h"

#include "app/engine/CoverProcedure.h"
#include "app/engine/DataUtils.h"
#include "app/engine/EngineThreads_p.h"
#include "app/engine/TextureRecolor.h"

#include "cmm/transform/cXForm.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/outline/OpacityBounds.h"
#include "document/model/DocumentData.h"
#include "document/workspace/WorkSpace.h"

#include <QCoreApplication>

#include <cmath>
#include <exception>
#include <new>

namespace Nurvo {

using namespace DataStorage;
using Detail::RectT;

namespace {

// Messages are translated in the covering engine's context; the literals are marked for lupdate.
QString message(const char* text)
{
    return QCoreApplication::translate("Tessavane", text);
}

} // namespace

void CoverProgress::addDone()
{
    // The step is counted before the hook runs, so the hook sees the record with this step
    // included.
    ProgressData::addDone();
    if (stepHook)
        stepHook();
}

void CoverProgress::addDone(int steps)
{
    ProgressData::addDone(steps);
    if (stepHook)
        stepHook();
}

doProcess::doProcess(DataUtils& data) : data_(data), threads_(EngineDetail::workerThreads())
{
    progress.setEstimate(0);
}

doProcess::~doProcess() = default;

bool doProcess::initConstData()
{
    static const Channel bgr[] = {Blue, Green, Red, ChannelListEnd};
    static const Channel bgra[] = {Blue, Green, Red, Alpha, ChannelListEnd};
    workFormat = PixelFormat(bgr, TypeU8);
    textureFormat = PixelFormat(bgra, TypeU8);
    return true;
}

// The design takes the current layer as "the layer with id 0" when not exactly one layer is
// active, and then covers an empty plane; the covering instead refuses with a message.
bool doProcess::checkLayer()
{
    // Without a workspace or a document the layer count is not checked, and only the planes are
    // compared below.
    const Document::WorkSpace* ws = data_.workSpace;
    if (ws && ws->Document() && ws->GetActiveLayers().ids.size() != 1) {
        errorText = message(QT_TRANSLATE_NOOP("Tessavane", "Select one layer to cover..."));
        return false;
    }
    // Size and format must both match, because one sourceFormat, and the transforms built from it,
    // describe both planes.
    if (layerPlane.size() != sourcePlane.size() || layerPlane.pixelFormat(FilterColor) != sourceFormat) {
        errorText = message(QT_TRANSLATE_NOOP("Tessavane", "The layer does not match the source image..."));
        return false;
    }
    return true;
}

bool doProcess::initParamData()
{
    // Cleared first, so that a check failing early does not leave the bounds of a previous run
    // behind.
    maskBounds = RectT<int>();
    if (sourcePlane.width() < 1 || sourcePlane.height() < 1) {
        errorText = message(QT_TRANSLATE_NOOP("Tessavane", "Source image is not loaded..."));
        return false;
    }
    // The transforms are kept between runs and built only while sourceFormat is empty. Whoever
    // sets a source with another format or profile has to clear sourceFormat first.
    if (sourceFormat.isEmpty()) {
        sourceFormat = sourcePlane.pixelFormat(FilterColor);
        const QFlags<CMM::eXForm_Flags> flags(CMM::eXF_NoDeviceLink);
        toWork = GetProcessingCMM(sourceFormat, sourcePlane.profile(), workFormat, SmartPtr<CMM::cProfile>(), -1, -1,
                                  flags);
        fromWork = GetProcessingCMM(workFormat, SmartPtr<CMM::cProfile>(), sourceFormat, sourcePlane.profile(), -1,
                                    -1, flags);
    }
    if (!checkLayer())
        return false;
    if (!options.colorMode && (texture.width() < 1 || texture.height() < 1)) {
        errorText = message(QT_TRANSLATE_NOOP("Tessavane", "Texture image is not selected..."));
        return false;
    }

    // Selections are 8-bit; anything else is read as 8-bit.
    if (mask.width() > 0 && mask.height() > 0 && mask.type() != TypeU8)
        mask = DataChannel(mask, TypeU8);
    if (mask.width() > 0 && mask.height() > 0) {
        const RectT<int> whole(mask.size());
        unsigned char level = 0;
        // A uniform mask is settled by its one level: zero selects nothing, any other level
        // selects the whole mask.
        if (mask.isMonotone(&level))
            maskBounds = level != 0 ? whole : RectT<int>();
        else
            maskBounds = opacityBounds(mask, whole);
    }
    // The mask must cover the source: its samples are read over the box in source coordinates.
    maskBounds &= RectT<int>(sourcePlane.size());
    // A missing mask ends here too, since its bounds were never set; it does not mean that
    // everything is selected.
    if (maskBounds.isEmpty()) {
        maskBounds = RectT<int>();
        errorText = message(QT_TRANSLATE_NOOP("Tessavane", "Select mask is not presented..."));
        return false;
    }

    // The control ranges; a scale outside them would make the cover sizes meaningless.
    if (!(options.scale >= 0.1f))
        options.scale = std::isnan(options.scale) ? 1.0f : 0.1f;
    else if (options.scale > 2.0f)
        options.scale = 2.0f;

    // Lifts the pad position onto the unit hemisphere; any earlier lightZ is ignored. Inside the
    // circle (0.6, 0) gets z = 0.8, while (3, 4) outside it is pulled to the rim as (0.6, 0.8)
    // with z = 0.
    float x = options.lightX, y = options.lightY, z;
    const float h = x * x + y * y;
    if (h < 1.0f) {
        z = std::sqrt(1.0f - h);
    } else {
        const float r = std::sqrt(h);
        x /= r;
        y /= r;
        z = 0.0f;
    }
    const float length = std::sqrt(x * x + y * y + z * z);
    options.lightX = x / length;
    options.lightY = y / length;
    options.lightZ = z / length;
    return true;
}

bool doProcess::Recolor(bool tone, const QColor& colour)
{
    return recolorTexture(data_.texturePlane, tone, colour, data_.recoloredTexture, &progress);
}

bool doProcess::Execute()
{
    // The request only borrows: its pointers refer to members of this object, which keeps
    // ownership of the transforms and must outlive the call.
    CoverRequest request;
    request.options = &options;
    request.source = &sourcePlane;
    request.layer = &layerPlane;
    request.mask = &mask;
    request.texture = &texture;
    request.maskBounds = maskBounds;
    request.sourceFormat = &sourceFormat;
    request.workFormat = &workFormat;
    request.textureFormat = &textureFormat;
    request.toWork = toWork.get();
    request.fromWork = fromWork.get();
    request.threads = threads_;
    return coverSelection(request, data_.resultPlane, &progress);
}

void doProcess::work()
{
    ProgressDataIsolation isolation(&progress);
    if (!(runFlags & RunCover))
        return;
    progress.setComplexity(1.0);
    bool done = false;
    // Nothing may leave the thread body: an exception there ends the program and the user's
    // unsaved work with it.
    try {
        done = Execute();
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the general one, because bad_alloc is itself a
        // std::exception and would otherwise lose its own message.
        errorText = message(QT_TRANSLATE_NOOP("Tessavane", "Not enough memory to cover the selection..."));
        return;
    } catch (const std::exception& e) {
        qCritical("Covering: %s", e.what());
    }
    // A cancelled run gets no error text, which lets the owner tell it from a failure, and a more
    // specific text already set is kept.
    if (!done && errorText.isEmpty() && !progress.isCanceled())
        errorText = QStringLiteral("image processing failed");
}

void doProcess::setCancel()
{
    progress.cancel();
}

} // namespace Nurvo
