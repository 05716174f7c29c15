#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Nurvo::Document::FileFormat {

class FileFormatManager;

// The open dialog the format manager runs: the system's file dialog over the registered
// formats, starting in `folder`, for one file or several. The own dialog with thumbnails
// takes its place later; the manager relies only on exec() and the chosen names.
class LoadFileDialog
{
public:
    // Answers every open dialog instead of a user while set: the chosen names, or an empty
    // list to reject. For tests.
    using TestHook = std::function<QStringList(const LoadFileDialog&)>;
    static void setTestHook(TestHook hook);

    LoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& folder, bool single);

    // True when the user chose at least one file.
    bool exec();
    const QStringList& selectedFiles() const { return selected_; }

    const QString& folder() const { return folder_; }
    bool single() const { return single_; }
    // "All images (*.crw ... *.tiff)" followed by every format's own filter.
    QStringList nameFilters() const;

private:
    QWidget* parent_;
    const FileFormatManager* manager_;
    QString folder_;
    bool single_;
    QStringList selected_;
};

} // namespace Nurvo::Document::FileFormat
