#pragma once

#include <QString>
#include <QtGlobal>

class QMessageLogContext;

// The run's log file and the Qt message handler. Every run writes its own "Nurvo_<n>.log" in
// the log folder, keeping the 49 newest older ones. The handler drops debug and warning
// messages, writes critical and fatal ones to the system log, the log file and standard error,
// and aborts on fatal ones; a failed signal-slot connection counts as fatal, so a broken
// connection string can never go unnoticed. Safe to call from any thread.
class NurvoLogger
{
public:
    // Keeps a copy of the path (local 8-bit encoding) as the log file of later messages; a new
    // file gets its own header before its first line.
    static void SetLogFileName(const char* path);
    // The message handler (qInstallMessageHandler).
    static void nurvoMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message);

    // $XDG_DATA_HOME/NURVO/Logs.
    static QString logFolder();
    // Creates `folder`, deletes the lowest-numbered "Nurvo_<n>"/"NurvoRPC_<n>" entries until 49
    // remain, names this run's file after the highest number left plus one (1 for none, -1
    // when the folder cannot be listed) and makes it the log file. Returns the path. The file is
    // created by the first message written, and only then is its path printed to standard error
    // between "* * *" lines, before that message.
    static QString SetUpLogFile(const QString& folder);
};
