#pragma once

#include "datastorage/plane/PixelPlane.h"
#include "fileformat/FileFormatBase.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Nurvo::Document::FileFormat {

class FileFormatManager;

// The save dialog the format manager runs: the system's file dialog over the formats that can
// write the plane, then the chosen format's finished record (features collected, options
// created and finalised, `fileName` the absolute path, `device` null). The own dialog with
// option panels takes its place later; the manager relies only on exec() and the record.
class SaveFileDialog
{
public:
    struct Answer
    {
        QString fileName; // empty: rejected
        const FileFormatBase* format = nullptr; // null: the proposed format
    };
    // Answers every save dialog instead of a user while set. For tests.
    using TestHook = std::function<Answer(const SaveFileDialog&)>;
    static void setTestHook(TestHook hook);

    SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* proposed,
                   const QString& folder, const QString& fileName, const DataStorage::PixelPlane& plane,
                   const shared_ptr<MetaData>& meta);

    // True when the user chose a name and a format that made a record.
    bool exec();
    const FileFormatBase::SaveOptionsPtr& record() const { return record_; }

    const FileFormatBase* proposed() const { return proposed_; }
    const QString& folder() const { return folder_; }
    const QString& fileName() const { return fileName_; }
    // The formats offered: those that write and take the plane's longer side.
    std::vector<const FileFormatBase*> offeredFormats() const;

private:
    bool finish(const FileFormatBase* format, QString path);

    QWidget* parent_;
    const FileFormatManager* manager_;
    const FileFormatBase* proposed_;
    QString folder_;
    QString fileName_;
    DataStorage::PixelPlane plane_;
    shared_ptr<MetaData> meta_;
    FileFormatBase::SaveOptionsPtr record_;
};

} // namespace Nurvo::Document::FileFormat
