/*
 * Keeps the undo history as a tree of step groups, each with its own position, and finds the
 * current document by following those positions down from the root. A change runs from
 * BeginTransaction to Commit, which cuts off the steps after the position, trims old ones and
 * appends the new one, or to Rollback, which hands the starting snapshot back. Undo and redo look
 * up a target position, which SetPosition then applies. Two states share one tree until a commit
 * clones it, so the previous state keeps the old groups.
 */
#include "document/workspace/UndoRedoTree.h"

#include "document/model/DocumentData.h"
#include "document/model/SnapshotInfo.h"

#include <QtGlobal>

#include <algorithm>

namespace Nurvo::Document {

namespace {

const char* const kInvalidPosition = "UndoRedoTree::SetPosition: Invalid position( %d[%d] )\n";

bool isUndoTarget(const UndoRedo::DataHolder& step)
{
    if (step.kind != UndoRedo::StepOrdinary && step.kind != UndoRedo::StepOpen)
        return false;
    // A step that owns a nested group counts only while that group has steps to land on.
    return !(step.nested && step.nested->steps.empty());
}

bool contains(const UndoRedo* group, int groupId)
{
    return group && group->FindGroup(groupId) != nullptr;
}

} // namespace

// Nested groups are copied recursively, so moving a position or erasing a step in the copy leaves
// the source alone. The alternative is taken over by pointer and stays shared between both trees.
SmartPtr<UndoRedo> UndoRedo::CloneTree() const
{
    SmartPtr<UndoRedo> copy(new UndoRedo);
    copy->id = id;
    copy->base = base;
    copy->steps = steps;
    copy->position = position;
    copy->alternative = alternative;
    copy->alternativePosition = alternativePosition;
    for (DataHolder& step : copy->steps) {
        if (step.nested)
            step.nested = step.nested->CloneTree();
    }
    return copy;
}

UndoRedo* UndoRedo::FindGroup(int groupId) const
{
    if (id == groupId)
        return const_cast<UndoRedo*>(this);
    for (const DataHolder& step : steps) {
        if (step.nested) {
            if (UndoRedo* found = step.nested->FindGroup(groupId))
                return found;
        }
    }
    return nullptr;
}

// Searches depth first and compares pointers, not ids, so a group from another clone of the tree
// is not found. index is written only on success.
UndoRedo* UndoRedo::GetParent(const UndoRedo* child, int& index) const
{
    for (int i = 0; i < int(steps.size()); ++i) {
        const SmartPtr<UndoRedo>& nested = steps[size_t(i)].nested;
        if (!nested)
            continue;
        if (nested.get() == child) {
            index = i;
            return const_cast<UndoRedo*>(this);
        }
        if (UndoRedo* found = nested->GetParent(child, index))
            return found;
    }
    return nullptr;
}

// Both states begin on one empty root, whose id 0 matches the default activeGroupId. Its position
// -1 makes ActualDocument return the root's base.
UndoRedoTree::UndoRedoTree()
{
    m_states[0].root = SmartPtr<UndoRedo>(new UndoRedo);
    m_states[1] = m_states[0];
}

// Exchanges a running transaction along with the states. No group is copied, so pointers to groups
// stay valid but belong to the other tree afterwards.
void UndoRedoTree::swap(UndoRedoTree& other)
{
    std::swap(m_maxSize, other.m_maxSize);
    std::swap(m_states[0], other.m_states[0]);
    std::swap(m_states[1], other.m_states[1]);
    std::swap(m_current, other.m_current);
    std::swap(m_inTransaction, other.m_inTransaction);
    std::swap(m_merge, other.m_merge);
    std::swap(m_step, other.m_step);
    std::swap(m_savedLayers, other.m_savedLayers);
    std::swap(m_savedSelection, other.m_savedSelection);
}

// Appends to the root without clearing it, so steps already there would stay in front. With three
// entries of which the last has no name, the root gets two checkpoints and then "Open" at position
// 2.
const SnapshotInfo* UndoRedoTree::Init(const snapshots_t& list)
{
    if (list.list.empty())
        return nullptr;
    const int count = int(list.list.size());
    // An index outside the list falls back to the last entry.
    int opened = list.current < 0 || list.current >= count ? count - 1 : list.current;
    UndoRedo* root = m_states[0].root.get();
    for (int i = 0; i < count; ++i) {
        const SnapshotInfo& entry = list.list[size_t(i)];
        // An unnamed last entry is the opened document itself: it overrides list.current and gets
        // no checkpoint.
        if (i == count - 1 && entry.name.isEmpty()) {
            opened = i;
            break;
        }
        UndoRedo::DataHolder step;
        step.snapshot = entry.document;
        if (entry.name == QLatin1String("$AUTO_SAVE$")) {
            step.name = QStringLiteral("Auto Save");
            step.kind = UndoRedo::StepAutoSave;
        } else {
            step.name = entry.name;
            step.kind = UndoRedo::StepCheckpoint;
        }
        step.iconText = QStringLiteral("components/checkpoint");
        root->steps.push_back(step);
    }
    const SnapshotInfo& openedEntry = list.list[size_t(opened)];
    root->base = openedEntry.document;
    UndoRedo::DataHolder open;
    open.snapshot = openedEntry.document;
    open.name = QStringLiteral("Open");
    open.kind = UndoRedo::StepOpen;
    root->steps.push_back(open);
    root->position = int(root->steps.size()) - 1;
    m_states[0].activeGroupId = 0;
    m_states[0].savedPosition = -2;
    m_states[0].name = QStringLiteral("Open");
    m_states[1] = m_states[0];
    m_current = 0;
    return &openedEntry;
}

// The step arrives with the snapshot from before the change, which Commit compares with the result
// and Rollback returns. Active layers and selection are noted separately because they can be
// altered on that same snapshot.
void UndoRedoTree::BeginTransaction(const UndoRedo::DataHolder& step, bool merge)
{
    m_inTransaction = true;
    m_merge = merge;
    m_step = step;
    if (step.snapshot) {
        m_savedLayers = step.snapshot->GetActiveLayers();
        m_savedSelection = step.snapshot->ActiveSelectionId();
    } else {
        m_savedLayers.Clear();
        m_savedSelection = 0;
    }
}

// Clearing the step also releases its snapshot, so a finished transaction does not keep a document
// alive.
void UndoRedoTree::resetTransaction()
{
    m_step = UndoRedo::DataHolder();
    m_savedLayers.Clear();
    m_savedSelection = 0;
    m_inTransaction = false;
    m_merge = false;
}

// Makes the other state refer to the same root. As a later move changes the position inside that
// shared tree, the old position is noted in savedPosition, where -2 stands for none.
void UndoRedoTree::ExclusiveState_Position()
{
    const sState& cur = current();
    sState& other = m_states[1 - m_current];
    other.root = cur.root;
    other.activeGroupId = cur.activeGroupId;
    UndoRedo* group = ActiveGroup(const_cast<sState&>(cur));
    other.savedPosition = group ? group->position : -2;
    other.name = cur.name;
}

// The other state must take the old root before the current one is cloned; in the reverse order
// both would share the clone and the coming edit would show up in the previous state. Group
// pointers fetched earlier still point into the old tree.
void UndoRedoTree::ExclusiveState_Tree(const QString& name)
{
    ExclusiveState_Position();
    sState& cur = rwCurrent();
    cur.root = cur.root->CloneTree();
    cur.name = name;
}

// An unchanged snapshot pointer records no step. Otherwise, with five steps and position 2, insert
// is 3: steps 3 and 4 go and the new step becomes number 3. When merging with a step of equal kind
// and name, insert is 2, so that step is replaced too.
void UndoRedoTree::Commit(const shared_ptr<DocumentData>& result)
{
    if (result != m_step.snapshot) {
        m_step.snapshot = result;
        ExclusiveState_Tree(m_step.name);
        // Fetched only after the clone, since isRoot compares against the current root and edits
        // must not reach the previous state's tree.
        UndoRedo* group = ActiveGroup(rwCurrent());
        int insert = group->position + 1;
        if (m_merge && group->position >= 0) {
            const UndoRedo::DataHolder& last = group->steps[size_t(group->position)];
            if (last.kind == m_step.kind && last.name == m_step.name)
                insert = group->position;
        }
        DeleteToEnd(group, insert);
        // Runs before the append and so makes room for one more step.
        CheckLimitSize(group);
        group->steps.push_back(m_step);
        group->position = int(group->steps.size()) - 1;
    }
    resetTransaction();
}

void UndoRedoTree::Rollback(shared_ptr<DocumentData>& holder)
{
    holder = m_step.snapshot;
    if (DocumentData* start = holder.get()) {
        // The view state of the start was saved at the begin; it travels with the snapshot.
        if (start->GetActiveLayers() != m_savedLayers)
            start->SetActiveLayers(m_savedLayers);
        if (start->ActiveSelectionId() != m_savedSelection)
            start->SetActiveSelection(m_savedSelection);
    }
    resetTransaction();
}

// Descends along the current steps until the active id is met. If a step on the way has no nested
// group, the deepest group reached is returned, even though its id differs.
UndoRedo* UndoRedoTree::ActiveGroup(sState& state)
{
    UndoRedo* group = state.root.get();
    while (group && group->id != state.activeGroupId && group->position >= 0 &&
           group->position < int(group->steps.size()) && group->steps[size_t(group->position)].nested)
        group = group->steps[size_t(group->position)].nested.get();
    return group;
}

const shared_ptr<DocumentData>& UndoRedoTree::ActualDocument() const
{
    const UndoRedo* group = ActiveGroup();
    if (!group)
        return nullHolder<DocumentData>();
    // Position -1 means before the first step, where the group's base is the document.
    if (group->position < 0 || group->position >= int(group->steps.size()))
        return group->base;
    return group->steps[size_t(group->position)].snapshot;
}

// Starts one step before the current one. With a checkpoint, "Open", A and B at position 3, undo
// gives 2, then 1, and then fails in the root because the checkpoint is no target.
bool UndoRedoTree::GetUndoPosition(int& groupId, int& position) const
{
    const UndoRedo* group = ActiveGroup();
    for (int i = std::min(group->position, int(group->steps.size())) - 1; i >= 0; --i) {
        if (isUndoTarget(group->steps[size_t(i)])) {
            groupId = group->id;
            position = i;
            return true;
        }
    }
    // A nested group can also go back to -1, which shows its base; the root cannot.
    if (!isRoot(group)) {
        groupId = group->id;
        position = -1;
        return true;
    }
    groupId = 0;
    position = -1;
    return false;
}

// Looks only within the active group and does not continue in the parent when the steps run out.
bool UndoRedoTree::GetRedoPosition(int& groupId, int& position) const
{
    const UndoRedo* group = ActiveGroup();
    for (int i = group->position + 1; i < int(group->steps.size()); ++i) {
        if (isUndoTarget(group->steps[size_t(i)])) {
            groupId = group->id;
            position = i;
            return true;
        }
    }
    groupId = 0;
    position = -1;
    return false;
}

void UndoRedoTree::GetActivePath(std::vector<UndoRedo*>& path) const
{
    path.clear();
    const sState& state = current();
    UndoRedo* group = state.root.get();
    while (group) {
        path.push_back(group);
        if (group->id == state.activeGroupId || group->position < 0 || group->position >= int(group->steps.size()))
            break;
        group = group->steps[size_t(group->position)].nested.get();
    }
}

// Unlike GetActivePath, this follows ownership and ignores positions, so it also reaches groups
// that are not current. An empty path means the id was not found.
void UndoRedoTree::GetPathFor(int groupId, std::vector<UndoRedo*>& path) const
{
    path.clear();
    UndoRedo* group = current().root.get();
    while (group) {
        path.push_back(group);
        if (group->id == groupId)
            return;
        UndoRedo* next = nullptr;
        for (const UndoRedo::DataHolder& step : group->steps) {
            if (contains(step.nested.get(), groupId)) {
                next = step.nested.get();
                break;
            }
        }
        group = next;
    }
    path.clear();
}

bool UndoRedoTree::SetPosition(int groupId, int position, bool keepPrevious)
{
    if (keepPrevious) {
        ExclusiveState_Position();
        rwCurrent().name = QStringLiteral("Position State");
    }
    sState& state = rwCurrent();
    // Within the active group only the position changes, and an invalid one is refused before any
    // group has moved.
    if (groupId == state.activeGroupId) {
        UndoRedo* group = ActiveGroup(state);
        if (!group || position < -1 || position >= int(group->steps.size())) {
            qCritical(kInvalidPosition, groupId, position);
            return false;
        }
        group->position = position;
        state.savedPosition = -2;
        return true;
    }

    std::vector<UndoRedo*> active;
    std::vector<UndoRedo*> target;
    GetActivePath(active);
    GetPathFor(groupId, target);
    if (target.empty()) {
        qCritical(kInvalidPosition, groupId, position);
        return false;
    }
    // Index of the last group common to both paths. For root, A and root, B it is 0, the root.
    size_t shared = 0;
    while (shared + 1 < active.size() && shared + 1 < target.size() && active[shared + 1] == target[shared + 1])
        ++shared;
    if (shared + 1 < active.size()) {
        UndoRedo* leaving = active[shared + 1];
        // Leaving a nested group that holds an alternative puts back the tree saved on entering
        // it.
        if (leaving->alternative) {
            SmartPtr<UndoRedo> keep(leaving); // the old tree is dropped by the exchange
            const int altPosition = leaving->alternativePosition;
            state.root = leaving->alternative;
            leaving->alternative.reset();
            leaving->alternativePosition = -1;
            state.activeGroupId = active[shared]->id;
            UndoRedo* group = ActiveGroup(state);
            if (!group || altPosition < -1 || altPosition >= int(group->steps.size()))
                qFatal(kInvalidPosition, groupId, altPosition);
            group->position = altPosition;
            // The earlier target pointers refer to the replaced tree, so the path is looked up
            // again and shared is limited to its new length.
            GetPathFor(groupId, target);
            if (target.empty())
                qFatal(kInvalidPosition, groupId, position);
            shared = std::min(shared, target.size() - 1);
        }
    }
    // Enters the target group level by level, pointing each parent at the step that owns the next
    // group.
    for (size_t i = shared; i + 1 < target.size(); ++i) {
        UndoRedo* parent = target[i];
        UndoRedo* child = target[i + 1];
        int index = -1;
        for (int s = 0; s < int(parent->steps.size()); ++s) {
            if (parent->steps[size_t(s)].nested.get() == child) {
                index = s;
                break;
            }
        }
        parent->position = index;
        child->alternativePosition = index;
        // The clone is finished before it is assigned, so it carries the child's earlier
        // alternative and never contains itself.
        child->alternative = state.root->CloneTree();
    }
    UndoRedo* last = target.back();
    // Positions on the way have already changed here, so a bad position ends the program instead
    // of returning false.
    if (position < -1 || position >= int(last->steps.size()))
        qFatal(kInvalidPosition, groupId, position);
    last->position = position;
    state.activeGroupId = last->id;
    state.savedPosition = -2;
    return true;
}

// Clears the group from the given step on, then climbs: if step 4 of the parent owns the group,
// the parent loses its steps from 5 on, and so forth up to the root.
void UndoRedoTree::DeleteToEnd(UndoRedo* group, int from)
{
    while (group) {
        if (from < int(group->steps.size()))
            InternalDelete(group, from, int(group->steps.size()) - 1);
        if (isRoot(group))
            return;
        int index = -1;
        UndoRedo* parent = nullptr;
        std::vector<UndoRedo*> path;
        GetActivePath(path);
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            UndoRedo* p = path[i];
            if (path[i + 1] == group && p->position >= 0 && p->position < int(p->steps.size()) &&
                p->steps[size_t(p->position)].nested.get() == group) {
                parent = p;
                index = p->position;
                break;
            }
        }
        // The group may lie off the active path, so the whole tree is searched next.
        if (!parent)
            parent = current().root->GetParent(group, index);
        if (!parent)
            return;
        group = parent;
        from = index + 1;
    }
}

// In the root, steps that are not ordinary are left out of the count. With "Open", A, B, C, D and
// a limit of 3, n starts at 3, "Open" lowers it to 2, and A and B are deleted, leaving room for
// one ordinary step.
void UndoRedoTree::CheckLimitSize(UndoRedo* group)
{
    const int count = int(group->steps.size());
    if (m_maxSize < 0 || count < m_maxSize)
        return;
    int n = count - m_maxSize + 1;
    int start = 0;
    if (isRoot(group)) {
        while (start < count && !group->steps[size_t(start)].IsOrdinary()) {
            --n;
            ++start;
        }
        for (int i = start; i < count && n > 0; ++i) {
            if (!group->steps[size_t(i)].IsOrdinary())
                --n;
        }
    }
    if (n > 0)
        InternalDelete(group, start, start + n - 1);
}

// The range is inclusive. A nested group loses all of it, while the root keeps its checkpoints,
// auto-saves and "Open".
void UndoRedoTree::InternalDelete(UndoRedo* group, int first, int last)
{
    std::vector<UndoRedo::DataHolder>& steps = group->steps;
    const int count = int(steps.size());
    if (first >= count)
        return;
    last = std::min(last, count - 1);
    if (!isRoot(group)) {
        steps.erase(steps.begin() + first, steps.begin() + last + 1);
        group->position = std::min(int(steps.size()) - 1, first);
        return;
    }
    while (first <= last && !steps[size_t(first)].IsOrdinary())
        ++first;
    if (first > last)
        return;
    std::vector<UndoRedo::DataHolder> kept;
    for (int i = first; i <= last; ++i) {
        if (!steps[size_t(i)].IsOrdinary())
            kept.push_back(steps[size_t(i)]);
    }
    steps.erase(steps.begin() + first, steps.begin() + last + 1);
    // Kept steps move in front of an "Open" that precedes the range, or else stay at its start.
    // Deleting 1 to 3 from "Open", A, checkpoint, B gives checkpoint, "Open" with position 1, so
    // "Open" is current.
    if (!kept.empty()) {
        int at = first;
        for (int i = 0; i < first; ++i) {
            if (steps[size_t(i)].kind == UndoRedo::StepOpen) {
                at = i;
                break;
            }
        }
        steps.insert(steps.begin() + at, kept.begin(), kept.end());
    }
    group->position = std::min(int(steps.size()) - 1, first);
}

} // namespace Nurvo::Document
