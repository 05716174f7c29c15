#pragma once

// Tests that bring catalogues of their own compile them under the same resource paths as the
// library's, and Qt finds a path in the first bundle registered that has it. The library's
// bundle registers itself as soon as its shared library is loaded, before the test executable's
// own; registering it again puts it behind the tests' catalogues.

#include <QtGlobal>

inline void PutLibraryCataloguesBehindTests()
{
    Q_CLEANUP_RESOURCE(NurvoTranslations);
    Q_INIT_RESOURCE(NurvoTranslations);
}
