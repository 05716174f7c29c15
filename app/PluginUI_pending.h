#pragma once

// Companions of the main window that do not exist yet. The window holds them as null pointers
// (the action set, the load and save threads, the file progress relay) or as an empty list (the
// tool registry) until they are written.

class TPalvorineActionSet;
class FileLoadThread;
class FileSaveThread;
class progressObject;

// One record of the tool registry; empty until the registry is built.
struct sToolPanelEntry
{
};
