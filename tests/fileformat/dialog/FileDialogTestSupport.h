#pragma once

#include <QString>
#include <QTemporaryDir>

namespace Nurvo::Document::FileFormat {
class NurvoFileDialog;
}

namespace Nurvo::Test {

// A scratch folder that the dialog can browse; paths are canonical, as the model keeps them.
struct FolderTree
{
    FolderTree();
    // Creates the folder (and its parents) below the root and returns its path.
    QString folder(const QString& relative) const;
    QString path(const QString& relative) const;

    QTemporaryDir dir;
    QString root;
};

// Shows `path` in the dialog and waits until its views hold `rows` rows.
bool showFolder(Document::FileFormat::NurvoFileDialog& dialog, const QString& path, int rows);
// Rows under the list view's root index.
int viewRows(const Document::FileFormat::NurvoFileDialog& dialog);

// Installs the library's English catalogue for the process (once).
bool installEnglishCatalogue();

} // namespace Nurvo::Test
