#pragma once

// Companions of the main window that do not exist yet. The window holds them as null pointers
// (the load and save threads, the file progress relay) until they are written.

class FileLoadThread;
class FileSaveThread;
class progressObject;
