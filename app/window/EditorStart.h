#pragma once

#include <memory>

class NurvoApplication;
class PluginUI;

namespace Nurvo {

// The program's start-up after the application object exists, shared by the entry point and
// the tests that start the editor: the default theme "MidStyle", the main window built and
// shown, quitting when the last window closes, and the file-open requests that came before the
// window handed to it (they are handled once the event loop runs). The caller runs the loop and
// destroys the window before the application object.
std::unique_ptr<PluginUI> startEditor(NurvoApplication& app);

} // namespace Nurvo
