/*
 * Checks the undo history by running short scripts of commits, undos, redos and jumps on a fresh
 * tree and comparing step names, position and snapshot pointers with what the rules predict. The
 * helpers wrap the order of calls the tree needs: Init with a snapshot list first, then
 * BeginTransaction and Commit for a change, or a position lookup followed by SetPosition for a
 * move. Documents stay empty because pointer identity alone tells states apart. Fixed scripts
 * cover single rules, a seeded random run compares the tree with a plain list, and the last tests
 * look at the previous state slot, swapping and nested groups.
 */
#include "document/workspace/UndoRedoTree.h"

#include "document/model/DocumentData.h"
#include "document/model/SnapshotInfo.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace Nurvo::Test {
namespace {

using Document::DocumentData;
using Document::shared_ptr;
using Document::snapshots_t;
using Document::SnapshotInfo;
using Document::UndoRedo;
using Document::UndoRedoTree;

// Each call gives a new document, so two states are equal in these tests only when they are the
// same object.
shared_ptr<DocumentData> snap()
{
    return shared_ptr<DocumentData>(new DocumentData);
}

// Messages of the last call, caught instead of printed.
std::vector<std::string> g_messages;
// Qt takes a plain function as its handler, which is why the texts go into a global instead of a
// member of the catcher.
void catchMessages(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages.push_back(text.toStdString());
}

// Redirects Qt's messages for one scope: the constructor saves the old handler and clears the
// list, the destructor puts the handler back even when an ASSERT leaves the test early.
struct MessageCatcher
{
    QtMessageHandler old;
    MessageCatcher() : old(qInstallMessageHandler(catchMessages)) { g_messages.clear(); }
    ~MessageCatcher() { qInstallMessageHandler(old); }
};

// Opens a history with `checkpoints` stored snapshots and the opened document.
shared_ptr<DocumentData> open(UndoRedoTree& tree, int checkpoints)
{
    // The checkpoints come first and the unnamed entry last. Init picks that unnamed entry as the
    // opened document and names its step "Open", so with two checkpoints "Open" has index 2.
    snapshots_t list;
    for (int i = 0; i < checkpoints; ++i)
        list.list.push_back(SnapshotInfo{snap(), QStringLiteral("Saved %1").arg(i)});
    shared_ptr<DocumentData> opened = snap();
    list.list.push_back(SnapshotInfo{opened, QString()});
    tree.Init(list);
    return opened;
}

// One transaction producing a new snapshot (or none when `result` is the start).
shared_ptr<DocumentData> commit(UndoRedoTree& tree, const QString& name, bool merge = false,
                                shared_ptr<DocumentData> result = snap())
{
    // The step carries the document from before the change, which is what a rollback returns to.
    // The default `result` is evaluated anew at each call, so two plain commits never share a
    // document.
    UndoRedo::DataHolder step;
    step.snapshot = tree.ActualDocument();
    step.name = name;
    tree.BeginTransaction(step, merge);
    // A null result stands for "nothing changed": the start is committed again, and the tree
    // records no step for it.
    if (result.isNull())
        result = step.snapshot;
    tree.Commit(result);
    return result;
}

std::vector<QString> names(const UndoRedoTree& tree)
{
    std::vector<QString> out;
    // Reads the active group only; the steps of a group nested in one of them are not listed.
    for (const UndoRedo::DataHolder& s : tree.ActiveGroup()->steps)
        out.push_back(s.name);
    return out;
}

bool undo(UndoRedoTree& tree)
{
    // The target is looked up first and then set, so a false return can also mean that there was
    // nothing to undo, in which case the tree is left as it was.
    int g = 0, p = 0;
    if (!tree.GetUndoPosition(g, p))
        return false;
    return tree.SetPosition(g, p, true);
}

bool redo(UndoRedoTree& tree)
{
    // Mirrors undo with the next step as target; it finds none when the position is already on the
    // last step.
    int g = 0, p = 0;
    if (!tree.GetRedoPosition(g, p))
        return false;
    return tree.SetPosition(g, p, true);
}

using Names = std::vector<QString>;

// The cases of the history's rules, each a script on a fresh tree and the expected step names,
// position and whether one more undo finds a target.
struct HistoryCase
{
    const char* what;
    // Counts ordinary steps only; "Open" and the checkpoints before it come on top. The cases with
    // -1 expect nothing to be trimmed.
    int limit;
    int checkpoints;
    // A plain function pointer, so the scripts cannot capture anything. An ASSERT that fails
    // inside one leaves just the script, and the checks after it still run.
    void (*script)(UndoRedoTree&);
    Names expected;
    int position;
};

TEST(UndoRedoTreeTest, HistoryCases)
{
    const HistoryCase cases[] = {
        {"limit drops the oldest ordinary step", 3, 0,
         [](UndoRedoTree& t) {
             // With a limit of 3, "a", "b" and "c" fill the history and "d" pushes "a" out. "Open"
             // keeps index 0, so "d" ends at position 3.
             for (const char* n : {"a", "b", "c", "d"})
                 commit(t, n);
         },
         {"Open", "b", "c", "d"}, 3},
        {"checkpoints before Open are kept under the limit", 3, 2,
         [](UndoRedoTree& t) {
             // Same trimming with three fixed steps in front: 3 fixed and 3 ordinary steps make 6,
             // and the last one has position 5.
             for (const char* n : {"a", "b", "c", "d"})
                 commit(t, n);
         },
         {"Saved 0", "Saved 1", "Open", "b", "c", "d"}, 5},
        {"undo twice then commit drops the undone steps", -1, 0,
         [](UndoRedoTree& t) {
             for (const char* n : {"a", "b", "c"})
                 commit(t, n);
             // Two undos go from position 3 to 1, the step "a". The next commit cuts everything
             // after it, "b" and "c", and lands at position 2.
             ASSERT_TRUE(undo(t));
             ASSERT_TRUE(undo(t));
             commit(t, "d");
         },
         {"Open", "a", "d"}, 2},
        {"merge replaces a step of the same name and kind", -1, 0,
         [](UndoRedoTree& t) {
             commit(t, "a");
             // The merged commit takes the place of the current step, so the position stays 1
             // instead of moving to 2.
             commit(t, "a", true);
         },
         {"Open", "a"}, 1},
        {"merge with another name appends", -1, 0,
         [](UndoRedoTree& t) {
             commit(t, "a");
             commit(t, "b", true);
         },
         {"Open", "a", "b"}, 2},
        {"a commit without a change records nothing", -1, 0,
         [](UndoRedoTree& t) {
             commit(t, "a");
             // Passing the current document makes start and result the same object, which is how
             // the tree sees that nothing changed.
             commit(t, "b", false, t.ActualDocument());
         },
         {"Open", "a"}, 1},
        {"undo skips checkpoints and stops at Open", -1, 1,
         [](UndoRedoTree& t) {
             // The steps are "Saved 0", "Open" and "a". The first undo goes from 2 to 1; the
             // second finds no target, since index 0 is a checkpoint. "a" stays in the list for a
             // redo.
             commit(t, "a");
             ASSERT_TRUE(undo(t));
             EXPECT_FALSE(undo(t));
         },
         {"Saved 0", "Open", "a"}, 1},
        {"redo from Open returns to the next step", -1, 0,
         [](UndoRedoTree& t) {
             // The position runs 2, 1, 0 and back to 1; moving alone never removes a step.
             commit(t, "a");
             commit(t, "b");
             ASSERT_TRUE(undo(t));
             ASSERT_TRUE(undo(t));
             ASSERT_TRUE(redo(t));
         },
         {"Open", "a", "b"}, 1},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        UndoRedoTree tree;
        // The limit is set before the first commit, so it applies to each step the script adds.
        tree.SetMaxSize(c.limit);
        open(tree, c.checkpoints);
        c.script(tree);
        EXPECT_EQ(names(tree), c.expected);
        EXPECT_EQ(tree.ActiveGroup()->position, c.position);
        EXPECT_FALSE(tree.InTransaction());
    }
}

TEST(UndoRedoTreeTest, InitMakesCheckpointsAndOpen)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> entryNames;
        int current;
        Names expected;
        // Expected kind by step: 2 for a named entry, 3 for the auto save and 1 for "Open".
        std::vector<int> kinds;
        // Index in the input list, not in the steps. For "A" and "B" with current 0, entry "A"
        // gives both the first checkpoint and the document of "Open", so two entries make three
        // steps.
        int openedIndex;
    };
    const Case cases[] = {
        {"unnamed last entry wins over the index", {"First 1", "Second", ""}, 0,
         {"First 1", "Second", "Open"}, {2, 2, 1}, 2},
        {"named opened entry is a checkpoint too", {"A", "B"}, 0, {"A", "B", "Open"}, {2, 2, 1}, 0},
        {"auto save", {"$AUTO_SAVE$", ""}, -1, {"Auto Save", "Open"}, {3, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        snapshots_t list;
        for (const char* n : c.entryNames)
            list.list.push_back(SnapshotInfo{snap(), QString::fromLatin1(n)});
        list.current = c.current;
        UndoRedoTree tree;
        const SnapshotInfo* opened = tree.Init(list);
        // Init returns a pointer into the caller's own list, so it may be used only while that
        // list is alive and unchanged.
        ASSERT_EQ(opened, &list.list[size_t(c.openedIndex)]);
        EXPECT_EQ(names(tree), c.expected);
        const UndoRedo* root = tree.ActiveGroup();
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(root->steps[i].kind, c.kinds[i]) << i;
            // Every step except "Open" has an icon text.
            EXPECT_EQ(root->steps[i].iconText.isEmpty(), c.kinds[i] == UndoRedo::StepOpen) << i;
        }
        EXPECT_EQ(tree.ActualDocument(), opened->document);
        EXPECT_EQ(root->base, opened->document);
        EXPECT_EQ(tree.current().name, QStringLiteral("Open"));
    }
}

TEST(UndoRedoTreeTest, InvalidPositionLogsAndFails)
{
    UndoRedoTree tree;
    open(tree, 0);
    commit(tree, "a");
    // After one commit the valid indices are 0 and 1, so 2 lies just past the end. The value below
    // is -2 because -1 is a position the tree itself hands out, as the undo inside a nested group
    // shows.
    for (int position : {2, -2}) {
        // Made anew in each round, so the list holds the messages of this one call.
        MessageCatcher catcher;
        EXPECT_FALSE(tree.SetPosition(0, position, false));
        ASSERT_EQ(g_messages.size(), 1u);
        EXPECT_EQ(g_messages[0], "UndoRedoTree::SetPosition: Invalid position( 0[" + std::to_string(position) + "] )\n");
        EXPECT_EQ(tree.ActiveGroup()->position, 1);
    }
}

TEST(UndoRedoTreeTest, RollbackRestoresStartAndItsViewState)
{
    UndoRedoTree tree;
    shared_ptr<DocumentData> opened = open(tree, 0);
    UndoRedo::DataHolder step;
    step.snapshot = opened;
    step.name = QStringLiteral("x");
    tree.BeginTransaction(step, false);
    // A caller wrote the view state into the shared start (as a commit of the work space does).
    Document::ActiveLayers layers;
    layers.SetSingleActiveLayer(4);
    opened->SetActiveLayers(layers);
    // An unrelated document, so the check below proves that Rollback replaced the caller's pointer
    // with the start.
    shared_ptr<DocumentData> holder = snap();
    tree.Rollback(holder);
    EXPECT_EQ(holder, opened);
    // Layer 4 was written into the start itself, so returning the pointer is not enough: the
    // active layers from before the transaction have to be put back as well.
    EXPECT_TRUE(opened->GetActiveLayers().ids.empty());
    EXPECT_FALSE(tree.InTransaction());
    EXPECT_EQ(names(tree), Names({"Open"}));
}

// The history against a plain list model: random commits (some merged, some empty), undo, redo
// and jumps keep the same steps, position and current snapshot, and the previous state slot
// keeps the tree as it was before the last change.
TEST(UndoRedoTreeTest, RandomSequencesMatchAListModel)
{
    // The fixed seed makes each run repeat the same operations, so the run and op numbers in a
    // failure lead back to it.
    std::mt19937 rng(7);
    for (int run = 0; run < 30; ++run) {
        const int limit = int(rng() % 6); // 0: no limit
        UndoRedoTree tree;
        tree.SetMaxSize(limit);
        const int checkpoints = int(rng() % 3);
        shared_ptr<DocumentData> opened = open(tree, checkpoints);
        struct Entry
        {
            shared_ptr<DocumentData> doc;
            QString name;
            // False for checkpoints and "Open", which are neither merged into nor trimmed.
            bool ordinary;
        };
        std::vector<Entry> model;
        for (int i = 0; i < checkpoints; ++i)
            model.push_back({tree.ActiveGroup()->steps[size_t(i)].snapshot, QStringLiteral("Saved %1").arg(i), false});
        model.push_back({opened, QStringLiteral("Open"), false});
        int pos = int(model.size()) - 1;
        const int first = checkpoints; // "Open"

        for (int op = 0; op < 60; ++op) {
            const unsigned what = rng() % 10;
            // Out of ten draws, five commit, two undo, two redo and one jumps.
            if (what < 5) {
                const QString name = QStringLiteral("s%1").arg(rng() % 3);
                const bool merge = rng() % 2;
                const bool empty = rng() % 8 == 0;
                shared_ptr<DocumentData> result = commit(tree, name, merge, empty ? tree.ActualDocument() : snap());
                if (!empty) {
                    // A commit goes after the current step, or onto it when it merges with an
                    // ordinary step of the same name.
                    int insert = pos + 1;
                    if (merge && model[size_t(pos)].ordinary && model[size_t(pos)].name == name)
                        insert = pos;
                    // Cuts the redo tail and, for a merge, the replaced step too. It must come
                    // before the trimming, which counts only the steps that remain.
                    model.resize(size_t(insert));
                    if (limit > 0) {
                        // Makes room for the step about to be added. With 2 checkpoints, limit 3
                        // and steps a, b, c the size is 6, so 6 - 2 - 1 = 3 are ordinary; 3 + 1
                        // exceeds 3 and "a" at index 3 goes.
                        int ordinary = int(model.size()) - first - 1;
                        while (ordinary + 1 > limit) {
                            model.erase(model.begin() + first + 1);
                            --ordinary;
                        }
                    }
                    model.push_back({result, name, true});
                    pos = int(model.size()) - 1;
                }
            } else if (what < 7) {
                const bool moved = undo(tree);
                EXPECT_EQ(moved, pos > first);
                if (pos > first)
                    --pos;
            } else if (what < 9) {
                const bool moved = redo(tree);
                EXPECT_EQ(moved, pos + 1 < int(model.size()));
                if (pos + 1 < int(model.size()))
                    ++pos;
            } else {
                // Jumps reach from "Open" to the last step, never to a checkpoint.
                const int target = first + int(rng() % unsigned(model.size() - size_t(first)));
                ASSERT_TRUE(tree.SetPosition(0, target, true));
                pos = target;
            }
            const UndoRedo* root = tree.ActiveGroup();
            // Must stop the test on a mismatch, because the loop below indexes both lists with the
            // model's size.
            ASSERT_EQ(root->steps.size(), model.size()) << "run " << run << " op " << op;
            for (size_t i = 0; i < model.size(); ++i) {
                EXPECT_EQ(root->steps[i].name, model[i].name);
                EXPECT_EQ(root->steps[i].snapshot, model[i].doc);
            }
            EXPECT_EQ(root->position, pos);
            EXPECT_EQ(tree.ActualDocument(), model[size_t(pos)].doc);
        }
    }
}

TEST(UndoRedoTreeTest, CommitKeepsThePreviousStateAndSharesSnapshots)
{
    UndoRedoTree tree;
    open(tree, 0);
    commit(tree, "a");
    // Kept as a bare address to show that the commit moves this very tree into the previous slot
    // and goes on with a copy.
    const UndoRedo* before = tree.current().root.get();
    shared_ptr<DocumentData> b = commit(tree, "b");
    // The previous slot holds the tree before "b", positioned where it was.
    EXPECT_EQ(tree.previous().root.get(), before);
    EXPECT_EQ(tree.previous().savedPosition, 1);
    EXPECT_EQ(tree.previous().root->steps.size(), 2u);
    EXPECT_EQ(tree.current().name, QStringLiteral("b"));
    // The deep copy shares the snapshots.
    EXPECT_EQ(tree.current().root->steps[1].snapshot, before->steps[1].snapshot);

    UndoRedoTree other;
    other.SetMaxSize(9);
    // The limit travels with the history: `tree` gets the 9 and the state of a tree that was never
    // opened, whose current document is null.
    tree.swap(other);
    EXPECT_EQ(other.ActualDocument(), b);
    EXPECT_EQ(tree.MaxSize(), 9);
    EXPECT_TRUE(tree.ActualDocument().isNull());
}

// Nested groups: the tree supports them although the work space records only the root.
TEST(UndoRedoTreeTest, NestedGroupsSwitchAndTrim)
{
    UndoRedoTree tree;
    open(tree, 0);
    commit(tree, "a");
    // Built by hand with two steps, positioned on the second, and hung below a step of the root.
    // `inner` can be reused because push_back copies it.
    SmartPtr<UndoRedo> nested(new UndoRedo);
    nested->id = 5;
    nested->base = tree.ActualDocument();
    UndoRedo::DataHolder inner;
    inner.name = QStringLiteral("n1");
    inner.snapshot = snap();
    nested->steps.push_back(inner);
    inner.name = QStringLiteral("n2");
    inner.snapshot = snap();
    nested->steps.push_back(inner);
    nested->position = 1;
    UndoRedo::DataHolder owner;
    owner.name = QStringLiteral("group");
    owner.snapshot = snap();
    owner.nested = nested;
    // The tree hands out its root as const; the cast lets the test add a step without a
    // transaction. Position 2 is the new "group" step after "Open" and "a".
    UndoRedo* root = const_cast<UndoRedo*>(tree.current().root.get());
    root->steps.push_back(owner);
    root->position = 2;

    EXPECT_EQ(root->FindGroup(5), nested.get());
    int index = -1;
    EXPECT_EQ(root->GetParent(nested.get(), index), root);
    EXPECT_EQ(index, 2);

    // The first argument is the group's id, so this call also makes the nested group the active
    // one.
    ASSERT_TRUE(tree.SetPosition(5, 0, false));
    EXPECT_EQ(tree.current().activeGroupId, 5);
    EXPECT_EQ(tree.ActualDocument(), tree.ActiveGroup()->steps[0].snapshot);
    int g = 0, p = 0;
    ASSERT_TRUE(tree.GetUndoPosition(g, p));
    EXPECT_EQ(g, 5);
    // Undoing from the first nested step stays in group 5 and gives -1, one before its first step.
    EXPECT_EQ(p, -1);

    // Committing inside the nested group drops its redo tail and the root's tail after it.
    commit(tree, "n3");
    // Fetched again because a commit goes on with a new tree, so `root` and `nested` no longer
    // describe the current one. The commit at position 0 cut "n2", which leaves "n1" and "n3".
    const UndoRedo* active = tree.ActiveGroup();
    ASSERT_EQ(active->id, 5);
    ASSERT_EQ(active->steps.size(), 2u);
    EXPECT_EQ(active->steps[1].name, QStringLiteral("n3"));
}

} // namespace
} // namespace Nurvo::Test
