// Showing a folder of 10000 files that no format reads: from setRootPath until every row is
// there (listing on the worker in growing partial lists, the records with icons and kinds made
// on the GUI thread, the merge and the delayed sort), against QDir::entryInfoList of the same
// folder in the same run.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "fileformat/dialog/NurvoFileSystemModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using Nurvo::Document::FileFormat::NurvoFileSystemModel;

namespace {

const std::string kGroup = "file_dialog_10000/";
constexpr int kFiles = 10000;

const QString& folder()
{
    static int argc = 1;
    static char name[] = "bench_fileformat_dialog";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    static QTemporaryDir dir;
    static const QString path = [] {
        for (int i = 0; i < kFiles; ++i) {
            QFile file(dir.path() + QStringLiteral("/file%1.dat").arg(i, 5, 10, QLatin1Char('0')));
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        return dir.path();
    }();
    return path;
}

void BM_EntryInfoList(benchmark::State& state)
{
    const QString path = folder();
    for (auto _ : state) {
        const QFileInfoList files = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (files.size() != kFiles)
            state.SkipWithError("unexpected entry count");
        benchmark::DoNotOptimize(files.constFirst());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_ModelRows(benchmark::State& state)
{
    const QString path = folder();
    for (auto _ : state) {
        // Making the model (it starts its worker) and ending it are not part of showing.
        state.PauseTiming();
        auto model = std::make_unique<NurvoFileSystemModel>();
        state.ResumeTiming();
        model->setRootPath(path);
        while (model->rowCount(model->index(path)) < kFiles)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "entryInfoList");
    Nurvo::Bench::registerIn(kGroup, "entryInfoList", BM_EntryInfoList);
    Nurvo::Bench::registerIn(kGroup, "model_rows", BM_ModelRows);
    return true;
}();

} // namespace
