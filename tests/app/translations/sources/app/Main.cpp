/*
 * Joins a LibText lookup with direct translate calls in two contexts.
 */
#include "lib/Texts.h"

#include <QCoreApplication>

QString editorTexts()
{
    return LibText("Editor text") + QCoreApplication::translate("Editor", "Plain call") +
           QCoreApplication::translate("QFileDialog", "New Folder");
}
