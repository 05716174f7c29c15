#pragma once

#include "fileformat/dialog/NurvoFileInfoGatherer.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QRegExp>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMimeData;

namespace Nurvo::Document::FileFormat {

// The item model behind the file dialog's views: one folder at a time (the root path) as a
// flat list of five columns, filled lazily from the gatherer's worker. Nodes mirror the part of
// the file system seen so far; new entries stay invisible until the delayed sort (coalesced by
// a zero-interval timer) makes them rows. Only the root folder is ever sorted; a change of
// order alone re-maps rows, and names appended since the last sort stay at the end in either
// order. Everything runs on the GUI thread; the destructor stops the gatherer's worker first.
class NurvoFileSystemModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles {
        FilePathRole = Qt::UserRole + 1,
        FileNameRole = Qt::UserRole + 2,
        FilePermissionsRole = Qt::UserRole + 3,
        DisplayPathRole = Qt::UserRole + 4,
        RelativePathRole = Qt::UserRole + 5,
    };

    class NurvoFolderNode;

    class NurvoFileSystemNode
    {
    public:
        virtual ~NurvoFileSystemNode() = default;
        virtual bool isDir() const { return false; }
        virtual int childrenCount() const { return 0; }
        virtual std::shared_ptr<NurvoFileSystemNode> Child(const QString& name) const;
        virtual QString visibleChild(int i) const;
        virtual int visibleChildrenCount() const { return 0; }
        virtual int visibleLocation(const QString& name) const;
        virtual bool Contains(const QString& name) const;
        virtual PImageInfoStruct imageInfo() const { return PImageInfoStruct(); }
        virtual QIcon icon() const { return info->icon(); }
        virtual qint64 size() const { return 0; }
        virtual QString type() const { return info->type(); }
        virtual QDateTime lastModified() const { return info->fileInfo().lastModified(); }

        // The key under which the parent keeps the node.
        const QString& FileName() const { return fileName; }
        void setInfo(const PFileExtInfo& record);

        NurvoFolderNode* parent = nullptr;
        bool isVisible = false;
        PFileExtInfo info;

    private:
        QString fileName;
    };

    class NurvoFileNode : public NurvoFileSystemNode
    {
    public:
        PImageInfoStruct imageInfo() const override { return info->imageInfo(); }
        qint64 size() const override { return info->fileInfo().size(); }
    };

    // Children in insertion order; a hash of their keys, folded as the folder's volume
    // compares names, stands in for the linear search of a large folder.
    class NurvoFolderNode : public NurvoFileSystemNode
    {
    public:
        bool isDir() const override { return true; }
        int childrenCount() const override { return int(children.size()); }
        std::shared_ptr<NurvoFileSystemNode> Child(const QString& name) const override;
        QString visibleChild(int i) const override;
        int visibleChildrenCount() const override { return visibleChildren.size(); }
        int visibleLocation(const QString& name) const override { return visibleChildren.indexOf(name); }
        bool Contains(const QString& name) const override { return bool(Child(name)); }

        void AddChildNode(const std::shared_ptr<NurvoFileSystemNode>& child, const QString& name);
        void RemoveChildNode(const QString& name);
        void RenameChildNode(const QString& oldName, const QString& newName);
        bool caseSensitive() const;

        std::vector<std::pair<QString, std::shared_ptr<NurvoFileSystemNode>>> children;
        QStringList visibleChildren;
        bool populatedChildren = false;
        int dirtyChildrenIndex = -1;

    private:
        QString lookupKey(const QString& name) const;
        void rebuildLookup() const;

        mutable QHash<QString, std::shared_ptr<NurvoFileSystemNode>> lookup;
        mutable bool lookupCaseSensitive = true;
    };

    class NurvoRootNode : public NurvoFolderNode
    {
    };

    explicit NurvoFileSystemModel(QObject* parent = nullptr);
    ~NurvoFileSystemModel() override;

    QModelIndex setRootPath(const QString& newPath);
    QString rootPath() const;
    QDir rootDirectory() const { return rootDir; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(const QString& path, int column = 0) const;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    void fetchMore(const QModelIndex& parent) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QVariant RootNodeData(int role) const;

    QString filePath(const QModelIndex& index) const;
    QString name(const QModelIndex& index) const;
    QString size(const QModelIndex& index) const;
    QString type(const QModelIndex& index) const;
    QString time(const QModelIndex& index) const;
    QString imageSize(const QModelIndex& index) const;
    QFile::Permissions permissions(const QModelIndex& index) const;
    bool isDir(const QModelIndex& index) const;

    void setFilter(QDir::Filters filters);
    QDir::Filters filter() const { return filters; }
    void setNameFilters(const QStringList& filters);
    QStringList nameFilters() const;
    void setNameFilterDisables(bool enable);
    bool nameFilterDisables() const { return nameFilterDisables_; }
    void setReadOnly(bool enable) { readOnly = enable; }
    bool isReadOnly() const { return readOnly; }
    void setIconProvider(QFileIconProvider* provider) { fileInfoGatherer.setIconProvider(provider); }
    QFileIconProvider* iconProvider() const { return fileInfoGatherer.iconProvider(); }
    void setResolveSymlinks(bool enable) { fileInfoGatherer.setResolveSymlinks(enable); }

    // Invalid on failure.
    QModelIndex mkdir(const QModelIndex& parent, const QString& name);
    bool rmdir(const QModelIndex& index);
    // Removes a file or a whole tree; true only when every removal succeeded.
    bool remove(const QModelIndex& index);

    // Makes the removal of a path fail while it returns true; for tests (root may remove
    // anything, so permissions cannot show a failure).
    using RemoveFailureHook = std::function<bool(const QString& path)>;
    static void setRemoveFailureHook(RemoveFailureHook hook);

    NurvoFileInfoGatherer& gatherer() { return fileInfoGatherer; }

signals:
    void rootPathChanged(const QString& newPath);
    void fileRenamed(const QString& path, const QString& oldName, const QString& newName);
    void UpdateIndex(const QModelIndex& index);
    void UpdateThumbIndex(const QModelIndex& index);
    void directoryChanged(const QString& path);

public slots:
    void OnGetIndex(const QModelIndex& index);
    void OnUpdateThumbnail(const QString& path);

private slots:
    void _q_directoryChanged(const QString& directory, QFileInfoList listOfFiles);
    void _q_performDelayedSort();
    void _q_fileUpdate(QString filePath);
    void _q_resolvedName(QString fileName, QString resolvedName);

private:
    NurvoFileSystemNode* node(const QModelIndex& index) const;
    NurvoFileSystemNode* node(const QString& path, bool fetch) const;
    QModelIndex index(const NurvoFileSystemNode* node) const;
    NurvoFileSystemNode* addNode(NurvoFolderNode* folder, const QFileInfo& info) const;
    void addVisibleFiles(NurvoFolderNode* folder, const QStringList& names) const;
    void removeNode(NurvoFolderNode* folder, const QString& name);
    bool filtersAcceptsNode(const NurvoFileSystemNode* node) const;
    bool passNameFilters(const NurvoFileSystemNode* node) const;
    void sortChildren(int column, const QModelIndex& parent);
    int mapRow(const NurvoFileSystemNode* folder, int row) const;
    void startDelayedSort();
    bool removePath(const QString& path, bool isDir);
    bool removeTree(const QString& path);

    NurvoFileInfoGatherer fileInfoGatherer;
    std::shared_ptr<NurvoRootNode> root;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    int sortColumn = 0;
    QDir rootDir;
    QString rootPathText; // the root path as given; empty for the drives
    bool setRootPathCalled = false;
    bool forceSort = true;
    QTimer delayedSortTimer;
    QDir::Filters filters = QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot;
    bool nameFilterDisables_ = true;
    QList<QRegExp> nameFilters_;
    bool readOnly = true;
    std::vector<const NurvoFileSystemNode*> rootChain; // only compared, never dereferenced
    QMap<QString, QString> resolvedSymLinks;
};

} // namespace Nurvo::Document::FileFormat
