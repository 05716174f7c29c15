// The file dialog's saved state over hostile records: every record is applied or refused, never
// a crash, a hang or an allocation beyond what the record's bytes hold; a record that is taken
// whole saves a record that is taken whole again.
//   fuzz/fileformat/make_file_dialog_state_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/FileDialogStateFuzz -max_total_time=300 <corpus folder>
#include "fileformat/dialog/NurvoFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

using Nurvo::Document::FileFormat::NurvoFileDialog;

namespace {

// One application and one dialog for the whole run, never destroyed: libFuzzer leaves through
// exit(), when Qt's own globals may already be gone; only the private folder is removed then.
struct Environment
{
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/palvorine-fuzz-XXXXXX")};
    int argc = 1;
    char name[20] = "FileDialogStateFuzz";
    char* argv[2] = {name, nullptr};
    QApplication* app = nullptr;
    NurvoFileDialog* dialog = nullptr;
};

Environment* environment;

void setPath(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

} // namespace

// Fontconfig keeps the configuration Qt's font database loads once for the process; it is not
// memory of ours and would otherwise be reported at every exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    environment = new Environment;
    environment->root.setAutoRemove(false);
    const QString root = environment->root.path();
    static const std::string folder = QFile::encodeName(root).toStdString();
    std::atexit([] { std::filesystem::remove_all(folder); });
    setPath("HOME", root + QStringLiteral("/home"));
    setPath("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
    setPath("XDG_DATA_HOME", root + QStringLiteral("/data"));
    setPath("PALVORINE_RESOURCES", root + QStringLiteral("/resources"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");
    environment->app = new QApplication(environment->argc, environment->argv);
    environment->dialog = new NurvoFileDialog(nullptr);
    // A folder shown in this run wins over the stored one, so records never send the model
    // across the whole file system.
    const QString shown = root + QStringLiteral("/shown");
    QDir().mkpath(shown);
    environment->dialog->setDirectory(shown);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray record(reinterpret_cast<const char*>(data), int(size));
    NurvoFileDialog* dialog = environment->dialog;
    if (dialog->restoreState(record) && !dialog->restoreState(dialog->saveState()))
        __builtin_trap();
    // Drains what the places and the folder asked of the gatherer threads.
    QCoreApplication::processEvents();
    return 0;
}
