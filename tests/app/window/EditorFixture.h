#pragma once

// The main window as the program starts it, for cases that build one NurvoApplication each:
// the editor session of EditorTestSupport.h under the short name these tests use.
#include "EditorTestSupport.h"

using Editor = Nurvo::Test::EditorSession;
