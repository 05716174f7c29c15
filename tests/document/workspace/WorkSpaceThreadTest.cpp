#include "document/workspace/WorkSpace.h"

#include "document/WorkSpaceTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace Nurvo::Test {
namespace {

// Random transactions, undo and redo on the GUI thread while the scene graph composes on its
// worker (the events are processed between the steps, so validations start and are cut short
// by the next change). Run under ThreadSanitizer it shows that no snapshot a worker reads is
// written, the view state that Commit writes back included.
TEST(WorkSpaceThreadTest, RandomTransactionsWithTheWorkersRunning)
{
    std::mt19937 rng(23);
    WorkSpace ws;
    openIn(ws, sampleDocument(SizeT<int>(600, 400)));
    ws.SG_DataPyramid(Document::SGValidateFull);
    for (int i = 0; i < 60; ++i) {
        const unsigned what = rng() % 10;
        if (what < 6) {
            ws.BeginTransaction(QStringLiteral("Edit"), QString(), 6);
            const int x = int(rng() % 500), y = int(rng() % 300);
            PixelPlane* plane = ws.rwRasterLayerPlane(1 + rng() % 2, 0);
            ASSERT_NE(plane, nullptr);
            paint(plane->channelReadWrite(Channel::Alpha), RectT<int>(x, y, x + 90, y + 90), rng);
            ws.InvalidateLayer(1, ChannelSet{Channel::Alpha}, true);
            ws.InvalidateLayer(2, ChannelSet{Channel::Alpha}, true);
            if (rng() % 3 == 0) {
                Selection* sel = nullptr;
                paint(ws.CreateSelectionRaster(sel, true, false), RectT<int>(x, y, x + 50, y + 50), rng);
            }
            if (rng() % 4 == 0)
                ws.SetActiveSelection(0);
            if (rng() % 6 == 0)
                ws.Rollback();
            else
                ws.Commit();
        } else if (what < 8) {
            ws.Undo();
        } else {
            ws.Redo();
        }
        // Let the deferred validation start on the worker, and sometimes finish.
        const int spins = int(rng() % 4);
        for (int s = 0; s < spins; ++s) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            QThread::msleep(1);
        }
    }
    EXPECT_EQ(sameCompositeAsFresh(ws), "");
}

} // namespace
} // namespace Nurvo::Test
