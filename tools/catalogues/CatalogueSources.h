#pragma once

#include <QString>
#include <QStringList>

namespace Nurvo::Catalogues {

// The sources' texts as lupdate reads them from .ui forms, tr(), QT_TR_NOOP, QT_TRANSLATE_NOOP
// and QCoreApplication::translate. The project's own helpers, a function or lambda taking one
// `const char*` that it hands to QCoreApplication::translate with a fixed context, are invisible
// to lupdate (it would give their calls the class's context or none), so lupdate reads a copy
// of the sources in which each call of a helper with a literal is spelled out as the translate
// call it makes. The catalogue test and the target that brings the catalogues up to date both
// read that copy.
//
// Copies the forms and C++ sources of `folders` (below `root`) to the same places below `stage`,
// helpers spelled out. False with `error` set when there is nothing to copy or a file cannot be
// written.
bool stageSources(const QString& root, const QStringList& folders, const QString& stage, QString& error);

} // namespace Nurvo::Catalogues
