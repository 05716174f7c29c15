/*
 * Checks a guard that blocks the signals of one or several objects for a scope and then puts back
 * the state each had before. The cases cover what may happen in between: objects already blocked,
 * deleted early, given as null or guarded twice.
 */
#include "services/SignalBlocker.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

using Nurvo::SignalBlocker;

TEST(SignalBlocker, BlocksForTheScopeAndRestores)
{
    QObject a, b;
    {
        SignalBlocker guard{&a, &b};
        EXPECT_TRUE(a.signalsBlocked());
        EXPECT_TRUE(b.signalsBlocked());
    }
    EXPECT_FALSE(a.signalsBlocked());
    EXPECT_FALSE(b.signalsBlocked());
}

TEST(SignalBlocker, AnObjectBlockedBeforeStaysBlocked)
{
    QObject a, b;
    a.blockSignals(true);
    {
        // The guard has to restore the earlier state and not simply unblock, or it would undo the
        // caller's own block on the first object.
        SignalBlocker guard{&a, &b};
    }
    EXPECT_TRUE(a.signalsBlocked());
    EXPECT_FALSE(b.signalsBlocked());
}

TEST(SignalBlocker, SkipsObjectsDeletedInsideTheScope)
{
    auto doomed = std::make_unique<QObject>();
    QObject survivor;
    {
        SignalBlocker guard{doomed.get(), &survivor};
        // The object dies while the guard still lists it, so the guard's end must notice that and
        // still release the survivor.
        doomed.reset();
    }
    EXPECT_FALSE(survivor.signalsBlocked());
}

TEST(SignalBlocker, IgnoresNullPointers)
{
    QObject a;
    {
        SignalBlocker single(nullptr);
        SignalBlocker guard{nullptr, &a, nullptr};
        EXPECT_TRUE(a.signalsBlocked());
    }
    EXPECT_FALSE(a.signalsBlocked());
}

TEST(SignalBlocker, NestedGuardsReleaseAtTheOuterEnd)
{
    QObject a;
    {
        SignalBlocker outer(&a);
        {
            // The inner guard finds the object blocked already and must leave it so when it ends
            // first.
            SignalBlocker inner(&a);
        }
        EXPECT_TRUE(a.signalsBlocked());
    }
    EXPECT_FALSE(a.signalsBlocked());
}

TEST(SignalBlocker, BlockedObjectsDoNotSignal)
{
    QObject a;
    int names = 0;
    QObject::connect(&a, &QObject::objectNameChanged, [&names] { ++names; });
    {
        SignalBlocker guard(&a);
        a.setObjectName(QStringLiteral("quiet"));
    }
    a.setObjectName(QStringLiteral("loud"));
    // Only the second change counts: a signal raised while blocked is dropped, not delivered
    // later.
    EXPECT_EQ(names, 1);
}
