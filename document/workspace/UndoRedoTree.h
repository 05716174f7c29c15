#pragma once

#include "base/RefCounted.h"
#include "base/SmartPtr.h"
#include "document/model/ActiveLayers.h"
#include "document/model/BaseScriptablePtr.h"

#include <QString>

#include <vector>

namespace Nurvo::Document {

class DocumentData;
struct SnapshotInfo;
struct snapshots_t;

// A group of history steps. The root group (id 0) is the flat history the work space records;
// a step may own a nested group with its own position.
class UndoRedo : public RefCounted<MultiThreadedLocks>
{
public:
    enum eHolderType : int {
        StepOrdinary = 0,
        StepOpen = 1,       // the opened document
        StepCheckpoint = 2, // a snapshot stored with the document
        StepAutoSave = 3,   // an auto-save checkpoint
    };

    struct DataHolder
    {
        shared_ptr<DocumentData> snapshot;
        QString name;
        QString iconText;
        SmartPtr<UndoRedo> nested;
        int kind = StepOrdinary;

        // Undo and redo only land on ordinary steps and "Open".
        bool IsOrdinary() const { return kind == StepOrdinary; }
    };

    int id = 0;
    shared_ptr<DocumentData> base;
    std::vector<DataHolder> steps;
    int position = -1;
    SmartPtr<UndoRedo> alternative;
    int alternativePosition = -1;

    // Every group copied, snapshots shared.
    SmartPtr<UndoRedo> CloneTree() const;
    UndoRedo* FindGroup(int groupId) const;
    // The group one of whose steps owns `child`, and that step's index; null when none.
    UndoRedo* GetParent(const UndoRedo* child, int& index) const;
};

// The undo history: whole-document snapshots in named steps. Each step only references its
// snapshot, which shares every unchanged object with its neighbours.
class UndoRedoTree
{
public:
    struct sState
    {
        SmartPtr<UndoRedo> root;
        int activeGroupId = 0;
        int savedPosition = -2;
        QString name;
    };

    UndoRedoTree();

    void SetMaxSize(int n) { m_maxSize = n <= 0 ? -1 : n; }
    int MaxSize() const { return m_maxSize; }

    // Records the list as checkpoints followed by "Open"; returns the entry that became the
    // opened document (null for an empty list).
    const SnapshotInfo* Init(const snapshots_t& list);

    void BeginTransaction(const UndoRedo::DataHolder& step, bool merge);
    void Commit(const shared_ptr<DocumentData>& result);
    void Rollback(shared_ptr<DocumentData>& holder);
    bool InTransaction() const { return m_inTransaction; }

    const shared_ptr<DocumentData>& ActualDocument() const;
    bool GetUndoPosition(int& groupId, int& position) const;
    bool GetRedoPosition(int& groupId, int& position) const;
    bool SetPosition(int groupId, int position, bool keepPrevious);

    UndoRedo* ActiveGroup() const { return ActiveGroup(const_cast<sState&>(current())); }
    static UndoRedo* ActiveGroup(sState& state);
    void GetActivePath(std::vector<UndoRedo*>& path) const;
    void GetPathFor(int groupId, std::vector<UndoRedo*>& path) const;

    void DeleteToEnd(UndoRedo* group, int from);
    void CheckLimitSize(UndoRedo* group);
    void InternalDelete(UndoRedo* group, int first, int last);

    void ExclusiveState_Tree(const QString& name);
    void ExclusiveState_Position();

    const sState& current() const { return m_states[m_current]; }
    const sState& previous() const { return m_states[1 - m_current]; }

    void swap(UndoRedoTree& other);

private:
    sState& rwCurrent() { return m_states[m_current]; }
    void resetTransaction();
    bool isRoot(const UndoRedo* group) const { return group == current().root.get(); }

    int m_maxSize = -1;
    sState m_states[2];
    int m_current = 0;
    bool m_inTransaction = false;
    bool m_merge = false;
    UndoRedo::DataHolder m_step;
    ActiveLayers m_savedLayers;
    unsigned m_savedSelection = 0;
};

} // namespace Nurvo::Document
