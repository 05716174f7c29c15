#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "document/workspace/WorkJobContext.h"
#include "print/layout/PrintLayout.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <atomic>
#include <vector>

class QPrinter;

namespace Nurvo {

// What a finished job did, for the panel's instrumentation and the tests.
struct PrintJobStats
{
    Detail::SizeT<int> largestTile; // widest and tallest QImage made from the image
    int level = -1;                 // pyramid level read in page mode
    int pages = 0;                  // sheets begun
    int offGuiCommands = 0;         // printer or painter commands run off the GUI thread (0)
    bool ranOnWorker = false;       // the layout and the tiles were made off the GUI thread
    std::vector<QString> labels;    // sheet labels printed, in order
};

// Renders a print layout page by page: the worker thread lays out the page and converts the
// image tile by tile, and hands every drawing step to the GUI thread through the blocking
// signal of its job context, so the printer and its painter are touched there alone.
//
// The job takes its own copy of the layout, the image and the copy count when it starts, so the
// panel may go on editing them; the printer stays the caller's and must live until the job has
// ended (the panel waits for the end before it replaces it).
class PrintJob : public QObject, public Document::WorkJobContext
{
    Q_OBJECT

public:
    enum Tag { printTagBegin = -1, printTagCommand = 1, printTagDone = -2, printTagFailed = -3 };
    enum PrintCommand {
        printDrawImage = 0,
        printFillRegion = 1,
        printFillBackground = 2,
        printDrawLines = 3,
        printNewPage = 4,
    };

    explicit PrintJob(QObject* parent = nullptr);
    ~PrintJob() override;

    // Starts printing; a running job is cancelled first and waited for (the wait keeps the
    // event loop turning). False when there is nothing to print or no valid printer.
    bool Start(const tPrintParams& params, const DataStorage::DataPyramid& pyramid,
               const Detail::PointT<double>& imageDpi, int pageCopies, QPrinter* printer);
    // Asks a running job to stop at its next check and waits for its end.
    void CancelAndWait();
    // Lets a running job finish (the event loop keeps turning meanwhile).
    void WaitForEnd();
    bool IsRunning() const { return JobInProcessing(); }
    // Of the last job that ended; read on the GUI thread after EndPrinting or PrintingFailed.
    const PrintJobStats& Stats() const { return m_stats; }

signals:
    // The job printed every page.
    void EndPrinting();
    // Painting began but the printer refused (the painter could not begin, a page break failed
    // or the document could not be finished). A cancelled job emits neither signal.
    void PrintingFailed();

public slots:
    void SignalFromWorkThread(int tag, const void* userData);

protected:
    void DoFillJobData(const void* data) override;
    bool PrepareJobData() override;
    void EvalJob() override;

private:
    bool Print(DataStorage::ProgressData& progress);
    bool PrintPage();
    bool PrintPoster();
    bool Send(PrintCommand command);
    bool Cancelled() const;
    void MakeTile(const DataStorage::PyramidLevel& level, const Detail::RectT<int>& rect);
    void ExecuteCommand(int command);

    // Handed over by DoFillJobData, taken by PrepareJobData.
    tPrintParams m_pendingParams;
    DataStorage::DataPyramid m_pendingPyramid;
    Detail::PointT<double> m_pendingDpi;
    int m_pendingCopies = 1;
    int m_pendingGeneration = 0;
    bool m_hasPending = false;
    // Every start and cancel makes a new generation; a job of an older one stops at its next
    // check, whether or not it saw the progress record's cancel flag (the worker clears that
    // flag when it takes a job).
    std::atomic<int> m_generation{0};
    int m_runningGeneration = 0;

    // The running job's own copy; the worker's alone between PrepareJobData and the end.
    tPrintParams m_params;
    DataStorage::DataPyramid m_pyramid;
    Detail::PointT<double> m_imageDpi;
    int m_pageCopies = 1;

    QPrinter* m_printer = nullptr; // GUI thread only
    QPainter m_painter;            // GUI thread only
    bool m_failed = false;         // GUI thread only: the printer refused

    // Drawing command members: written by the worker, read by the GUI while the worker waits.
    int m_command = 0;
    QColor m_fillColor;
    Detail::tRegion<int> m_fillRegion;
    Detail::RectT<double> m_drawViewport;
    Detail::RectT<double> m_drawWindow;
    Detail::PointT<int> m_drawOrigin;
    QRectF m_drawClip;
    std::vector<Detail::PointT<double>> m_cutLineSegments;
    QImage m_tileImage;

    PrintJobStats m_stats;
};

} // namespace Nurvo
