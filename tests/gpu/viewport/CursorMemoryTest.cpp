// Saving and restoring a widget's cursor around temporary ones, outermost pair only.
#include "gpu/viewport/CursorMemory.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Nurvo::GPU::CursorMemory;

// Each case: whether the widget has a cursor of its own, then a script of r(emember), R(estore)
// and c(hange to a temporary cursor).
TEST(CursorMemoryTest, OutermostPairRestores)
{
    struct Case {
        std::string name;
        bool own;                   // the widget had a cursor of its own
        std::string script;
        // the state before and after every step: '-' no own cursor, 'o' the original, 't' temporary
        std::string states;
    };
    const std::vector<Case> cases = {
        {"pair restores the own cursor", true, "rcR", "ooto"},
        {"pair unsets when there was none", false, "rcR", "--t-"},
        {"nested pairs act at the second restore only", true, "rcrcRR", "ootttto"},
        {"inner remember does not save the temporary", false, "rcrcRR", "--tttt-"},
        // A restore without a remember: the count stays at 0, so the next inner remember does
        // not take the temporary cursor for the widget's own.
        {"unbalanced restore, then a nested pair", true, "RrcrcRR", "o--tttt-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A child, as the viewport is: a window keeps its cursor attribute when unset.
        QWidget parent;
        QWidget& w = *new QWidget(&parent);
        const QCursor original(Qt::CrossCursor);
        const QCursor temporary(Qt::WaitCursor);
        if (c.own)
            w.setCursor(original);
        CursorMemory memory(w);
        auto state = [&] {
            if (!w.testAttribute(Qt::WA_SetCursor))
                return '-';
            return w.cursor().shape() == original.shape() ? 'o' : 't';
        };
        std::string seen(1, state());
        for (const char step : c.script) {
            if (step == 'r')
                memory.Remember();
            else if (step == 'R')
                memory.Restore();
            else
                w.setCursor(temporary);
            seen += state();
        }
        EXPECT_EQ(seen, c.states);
        EXPECT_EQ(memory.Depth(), 0);
    }
}
