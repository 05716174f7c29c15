// On a real X server: a slider move made under the pointer hands the spin box the focus with
// its text selected, so that typing replaces the value; a move with the pointer elsewhere
// leaves the focus alone.
#include "gui/params/NurvoParam.h"
#include "gui/params/NurvoSlider.h"
#include "gui/params/PowerParam.h"

#include <QCursor>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The layout hands both controls to the window, which deletes them with itself, so the plain
// pointers are valid as long as the Rows object lives.
struct Rows
{
    Rows()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(param = new NurvoParam);
        layout->addWidget(power = new PowerParam);
        param->setRange(0, 100, 0.0, 0.0);
        power->setRange(1, 1000, 100);
        window.resize(320, 140);
        window.show();
        window.activateWindow();
        // ASSERT macros cannot be used in a constructor, so the result is stored for the test to
        // check. Without an active window no child can get the focus.
        ok = QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    NurvoParam* param = nullptr;
    PowerParam* power = nullptr;
    bool ok = false;
};

} // namespace

TEST(ParamFocusTest, SliderMoveUnderThePointerFocusesTheSpinBox)
{
    const struct
    {
        bool powerRow;
        bool pointerOnSlider;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.powerRow ? "PowerParam" : "NurvoParam") << " pointer on slider "
                                        << c.pointerOnSlider);
        Rows rows;
        ASSERT_TRUE(rows.ok);
        QWidget* row = c.powerRow ? static_cast<QWidget*>(rows.power) : rows.param;
        QSlider* slider = row->findChild<QSlider*>(QStringLiteral("ParamSlider"));
        QSpinBox* box = row->findChild<QSpinBox*>(QStringLiteral("ParamBox"));
        ASSERT_TRUE(slider && box);
        // Takes the focus away from the box first, so that gaining it later can only come from the
        // slider move.
        rows.window.setFocus();
        ASSERT_FALSE(box->hasFocus());

        const QPoint click(slider->width() * 3 / 4, slider->height() / 2);
        const QPoint pointer = c.pointerOnSlider ? slider->mapToGlobal(click)
                                                 : row->mapToGlobal(QPoint(2, 2)) - QPoint(0, 0);
        // QTest's click sends events without moving the real cursor. Hence the cursor is placed
        // separately, and the slider can move while the pointer rests in the row's corner.
        QCursor::setPos(pointer);
        QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), pointer, 2000);
        const int before = slider->value();
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, click);
        // Without a change of value the focus check would prove nothing.
        ASSERT_NE(slider->value(), before);
        QTRY_COMPARE_WITH_TIMEOUT(box->hasFocus(), c.pointerOnSlider, 1000);
        if (c.pointerOnSlider) {
            const QLineEdit* edit = box->findChild<QLineEdit*>();
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->selectedText(), edit->text());
            // Two empty strings would also compare equal above.
            EXPECT_FALSE(edit->text().isEmpty());
        }
    }
}
