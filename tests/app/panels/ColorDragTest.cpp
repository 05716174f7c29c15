// Dragging the current colour onto a swatch on the test X server. Qt's drag loop runs inside
// the move that starts it; while it runs, the test reads what the drag carries, hands that to
// the swatches as the drop would, and ends the loop with Escape.
#include "app/panels/ViewColor.h"
#include "app/panels/ViewProp.h"

#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs a press and move on `source`; returns the colour data of a drag that started, or an
// invalid variant when none did.
QVariant dragFrom(QWidget* source, QPoint from)
{
    QVariant carried;
    bool pixmapSet = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const QList<QDrag*> drags = source->findChildren<QDrag*>();
        if (drags.isEmpty() || !drags.last()->mimeData())
            return;
        carried = drags.last()->mimeData()->colorData();
        pixmapSet = !drags.last()->dragCursor(Qt::CopyAction).isNull();
        QTest::keyClick(source, Qt::Key_Escape);
        probe.stop();
    });
    probe.start(50);
    QTest::mousePress(source, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(15, 15), source->mapToGlobal(from + QPoint(15, 15)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(source, &move);
    QTest::mouseRelease(source, Qt::LeftButton, {}, from + QPoint(15, 15));
    EXPECT_EQ(pixmapSet, carried.isValid());
    return carried;
}

TEST(ColorDragTest, CurrentColourDroppedOnASwatchIsStoredThere)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* current = new ViewColor(&window);
    auto* swatches = new ViewProp(&window);
    current->setFixedSize(60, 60);
    swatches->setFixedSize(5 * 20 + 1, 5 * 20 + 1);
    layout->addWidget(current);
    layout->addWidget(swatches);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    current->setCurColor(QColor(10, 200, 30));

    const QVariant carried = dragFrom(current, QPoint(30, 30));
    ASSERT_TRUE(carried.isValid()) << "no drag started";
    EXPECT_EQ(carried.value<QColor>(), QColor(10, 200, 30));

    QMimeData data;
    data.setColorData(carried);
    const QPoint swatch(3 * 20 + 10, 2 * 20 + 10); // column 3, row 2: index 13
    QDragEnterEvent enter(swatch, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(swatches)->event(&enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(swatch, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(swatches)->event(&drop);
    EXPECT_EQ(swatches->colors()[13], QColor(10, 200, 30));

    // A swatch is no drag source, and a second drag from the current colour works again.
    EXPECT_FALSE(dragFrom(swatches, swatch).isValid());
    EXPECT_TRUE(dragFrom(current, QPoint(30, 30)).isValid());
}

} // namespace
