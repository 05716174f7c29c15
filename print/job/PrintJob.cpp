/*
 * Prints a laid-out image from a worker thread while the printer and painter stay on the GUI
 * thread. Start copies its arguments into pending members, PrepareJobData moves them to the
 * running set, and EvalJob brackets Print with a begin and an end signal. In between, PrintPage or
 * PrintPoster fills the drawing members and calls Send, which passes one command through
 * SignalFromWorkThread to ExecuteCommand. Those members are shared without a lock, so the worker
 * may write them only while no command is being carried out.
 */
#include "PrintJob.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/qimage/QImageConversion.h"
#include "print/layout/PrinterPageAdapter.h"

#include <QPrinter>
#include <QThread>

#include <algorithm>

namespace Nurvo {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;
using Detail::tRegion;

namespace {

// Image data reaches the printer in pieces of at most this side, never as one full-size QImage.
constexpr int kTileSide = 3072;

// Carries Start's arguments through the untyped pointer that DoFillJobData receives. Its pointers
// refer to the caller's objects and hold only until Start returns.
struct JobData
{
    const tPrintParams* params;
    const DataStorage::DataPyramid* pyramid;
    PointT<double> imageDpi;
    int pageCopies;
};

// Closes the progress isolation however Print returns.
class Isolation
{
public:
    explicit Isolation(DataStorage::ProgressData& progress) : m_progress(progress) { m_progress.startIsolation(); }
    ~Isolation() { m_progress.endIsolation(); }
    Isolation(const Isolation&) = delete;
    Isolation& operator=(const Isolation&) = delete;

private:
    DataStorage::ProgressData& m_progress;
};

// Compares all four 8-bit channels, so white with an alpha below 255 counts as a colour and gets
// painted.
bool isWhite(const QColor& c)
{
    return c.rgba() == qRgba(255, 255, 255, 255);
}

QRect toQRect(const RectT<double>& r)
{
    return QRect(int(r.x0), int(r.y0), int(r.x1 - r.x0), int(r.y1 - r.y0));
}

} // namespace

PrintJob::PrintJob(QObject* parent) : QObject(parent) {}

// The worker calls this object's overrides and uses its members, so it has to end before they are
// destroyed.
PrintJob::~PrintJob()
{
    CancelAndWait();
    StopJobContext();
}

bool PrintJob::Start(const tPrintParams& params, const DataStorage::DataPyramid& pyramid,
                     const PointT<double>& imageDpi, int pageCopies, QPrinter* printer)
{
    // Rejected arguments leave a running job undisturbed, since this test comes before the cancel.
    if (pyramid.levelCount() == 0 || !printer || !printer->isValid())
        return false;
    // The running job still paints on its printer: it ends before anything is handed over.
    CancelAndWait();
    m_printer = printer;
    m_failed = false;
    m_stats = PrintJobStats();
    // SLOT turns the signature into a string: a renamed slot or a changed parameter still compiles
    // here but is no longer found at run time.
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), false, QThread::LowPriority);
    const JobData data{&params, &pyramid, imageDpi, std::max(1, pageCopies)};
    FillJobData(&data);
    SetEnableJobContext(true);
    return true;
}

void PrintJob::CancelAndWait()
{
    // Raised even when no job runs. Start calls this first, so the job it then hands over records
    // the new number, while one recorded earlier no longer matches.
    ++m_generation;
    if (!JobInProcessing())
        return;
    JobProgress().cancel();
    SetEnableJobContext(false);
    // The job may have disabled the context itself on its way out: wait for its end regardless.
    WaitEndProcessing(true);
}

void PrintJob::WaitForEnd()
{
    if (JobInProcessing())
        WaitEndProcessing(true);
}

// Copies everything, so the caller may change or free its objects once Start has returned. The
// generation must be read after Start's own cancel has raised it; otherwise the job would count as
// cancelled from the outset.
void PrintJob::DoFillJobData(const void* data)
{
    const auto* job = static_cast<const JobData*>(data);
    m_pendingParams = *job->params;
    m_pendingPyramid = *job->pyramid;
    m_pendingDpi = job->imageDpi;
    m_pendingCopies = job->pageCopies;
    m_pendingGeneration = m_generation.load();
    m_hasPending = true;
}

bool PrintJob::PrepareJobData()
{
    // Only a job handed over runs, and it runs once.
    if (!m_hasPending || m_pendingPyramid.levelCount() == 0)
        return false;
    m_params = m_pendingParams;
    m_pyramid.swap(m_pendingPyramid);
    m_pendingPyramid = DataStorage::DataPyramid();
    m_imageDpi = m_pendingDpi;
    m_pageCopies = m_pendingCopies;
    m_runningGeneration = m_pendingGeneration;
    m_hasPending = false;
    return true;
}

// The begin signal goes first because drawing needs an active painter: if the printer refuses, the
// GUI side cancels the progress. An end tag follows on success and failure alike, so the painter
// is closed and the page rectangle restored. The image data is let go only after that.
void PrintJob::EvalJob()
{
    m_stats.ranOnWorker = QThread::currentThread() != thread();
    SendSignalToGUI(printTagBegin, nullptr);
    const bool done = Print(JobProgress());
    SendSignalToGUI(done ? printTagDone : printTagFailed, nullptr);
    m_pyramid = DataStorage::DataPyramid();
    m_tileImage = QImage();
    SetEnableJobContext(false);
}

// The command is kept in a member because only its address crosses to the GUI thread. The signal
// blocks until the command has been carried out, so the drawing members may be overwritten
// afterwards. The result tells whether the job should go on, and takes in a failure that the
// command itself has just reported.
bool PrintJob::Send(PrintCommand command)
{
    m_command = command;
    SendSignalToGUI(printTagCommand, &m_command);
    return !Cancelled();
}

// With generation 4 running, one CancelAndWait makes the counter 5, which stops the job even if
// the progress flag is clear.
bool PrintJob::Cancelled() const
{
    return JobProgress().isCanceled() || m_runningGeneration != m_generation.load();
}

// Copies rect, in the pixels of level, to the corner of a new plane and converts that into
// m_tileImage. The tile does not know its place, so callers set m_drawOrigin to the same corner.
// Pixel format and channels come from level 0 whatever level is read.
void PrintJob::MakeTile(const DataStorage::PyramidLevel& level, const RectT<int>& rect)
{
    const DataStorage::PyramidLevel& base = m_pyramid.level(0);
    const DataStorage::ChannelFilter channels = DataStorage::FilterColor | DataStorage::FilterSpecial;
    DataStorage::PixelPlane plane(base.pixelFormat(channels), rect.size(), m_pyramid.profile());
    DataStorage::copy(plane, level, base.channelSet(channels), rect, PointT<int>(0, 0));
    DataStorage::DataStorage2QImage(m_tileImage, plane, false);
    m_stats.largestTile.width = std::max(m_stats.largestTile.width, m_tileImage.width());
    m_stats.largestTile.height = std::max(m_stats.largestTile.height, m_tileImage.height());
}

bool PrintJob::Print(DataStorage::ProgressData& progress)
{
    Isolation isolation(progress);
    if (Cancelled() || m_params.resolution <= 0)
        return false;
    return m_params.mode == tPrintParams::printPoster ? PrintPoster() : PrintPage();
}

// Draws one sheet with a grid of copies: background, frames, then the image. Each tile is
// converted once and drawn into every copy, so more copies need no further conversion. Rectangles
// are in device pixels from the corner of the printable area, hence the subtraction of page.x0 and
// page.y0.
bool PrintJob::PrintPage()
{
    const tPrintParams& p = m_params;
    const double res = p.resolution;
    const RectT<int>& page = p.pageRect;
    const int count = p.copies;
    const int cols = std::max(1, p.copiesHor);
    const double fw = p.frame ? p.frameSize : 0.0;
    const tPrintBlock block = GetPrintBlock(p);
    const SizeT<double>& scaled = block.copy;
    const PointT<double>& offset = block.offset;

    if (!isWhite(p.bgColor) && !Send(printFillBackground))
        return false;

    const double gap = p.space + 2 * fw;
    const RectT<int> pageArea(0, 0, page.width(), page.height());
    std::vector<RectT<int>> copyRects;
    for (int i = 0; i < count; ++i) {
        // Copies fill row by row: with 3 columns, copy 4 lands in column 1 of row 1. At 300 pixels
        // per inch, a width of 2, a gap of 0.5, an offset of 0.5 and a frame of 0.125, that column
        // runs from 937.5 to 1537.5, cut to 937 and 1537 before page.x0 comes off.
        const double x = ((i % cols) * (scaled.width + gap) + offset.x + fw) * res;
        const double y = ((i / cols) * (scaled.height + gap) + offset.y + fw) * res;
        copyRects.emplace_back(int(x) - page.x0, int(y) - page.y0, int(scaled.width * res + x) - page.x0,
                               int(scaled.height * res + y) - page.y0);
        if (!p.frame)
            continue;
        const double fx = x - res * fw;
        const double fy = y - res * fw;
        const RectT<int> outer(int(fx) - page.x0, int(fy) - page.y0, int((2 * fw + scaled.width) * res + fx) - page.x0,
                               int((2 * fw + scaled.height) * res + fy) - page.y0);
        tRegion<int> ring;
        ring = outer;
        // The copy lies inside outer, so the exclusive or leaves just the border; the intersection
        // trims what hangs over the printable area.
        m_fillRegion = (ring ^ copyRects.back()) & pageArea;
        if (!m_fillRegion.isEmpty()) {
            m_fillColor = p.frameColor;
            Send(printFillRegion);
        }
    }

    const int W = int(scaled.width * res);
    const int H = int(scaled.height * res);
    if (W < 1 || H < 1)
        return false;

    // The smallest level that still covers the printed size: the painter never reduces by 2 or more.
    int levelIndex = 0;
    // Searches from the last level back and falls through to level 0, which also serves
    // enlargements. For a print of 1200 by 900 pixels, levels of 1000 by 750 and 2000 by 1500 give
    // the latter.
    for (int i = m_pyramid.levelCount() - 1; i >= 1; --i) {
        const SizeT<int>& size = m_pyramid.level(i).size();
        if (size.width >= W || size.height >= H) {
            levelIndex = i;
            break;
        }
    }
    m_stats.level = levelIndex;
    const DataStorage::PyramidLevel& level = m_pyramid.level(levelIndex);
    const SizeT<int> levelSize = level.size();

    for (int ty = 0; ty < levelSize.height; ty += kTileSide) {
        for (int tx = 0; tx < levelSize.width; tx += kTileSide) {
            MakeTile(level, {tx, ty, std::min(tx + kTileSide, levelSize.width),
                             std::min(ty + kTileSide, levelSize.height)});
            // The window spans the whole level and the viewport the whole copy, so a tile drawn at
            // its own corner falls into place at the right scale.
            m_drawWindow = {0, 0, double(levelSize.width), double(levelSize.height)};
            m_drawOrigin = {tx, ty};
            for (const RectT<int>& r : copyRects) {
                m_drawViewport = {double(r.x0), double(r.y0), double(r.x1), double(r.y1)};
                // Level pixels per device pixel. A level 2000 wide on a copy 1000 wide gives 2, so
                // for a copy starting at 100 the clip starts at -200, the left edge of the
                // printable area. The same factor serves the height because a copy keeps the
                // image's proportions.
                const double t = r.width() > 0 ? double(levelSize.width) / r.width() : 0.0;
                // The printable area in window coordinates.
                m_drawClip = QRectF(float(-r.x0 * t), float(-r.y0 * t), float(page.width() * t),
                                    float(page.height() * t));
                if (Cancelled())
                    return false;
                Send(printDrawImage);
            }
        }
    }
    return true;
}

// Prints the sheets row by row, each with the part of one large image that falls on it. On a sheet
// the order is background, image tiles, frame, cut lines, label, and later parts paint over
// earlier ones. Device coordinates count from the corner of the default page rectangle, which the
// begin signal has set on the printer.
bool PrintJob::PrintPoster()
{
    const tPrintParams& p = m_params;
    const double res = p.resolution;
    const RectT<int>& page = p.pageRect;
    const RectT<int>& def = p.defaultPageRect;
    const double fw = p.frame ? p.frameSize : 0.0;
    const tPrintBlock block = GetPrintBlock(p);
    const SizeT<double>& scaled = block.copy;
    const PointT<double>& offset = block.offset;
    const SizeT<double> last = GetPosterPageSize(p, false);
    const SizeT<double> step = GetPosterPageSize(p, true);
    const SizeT<int> baseSize = m_pyramid.level(0).size();

    // Inches on the sheet to device pixels from the corner of the printer's own printable area,
    // kept a pixel inside it.
    const auto toDevice = [&](const RectT<double>& r) {
        RectT<int> d(int(r.x0 * res - def.x0), int(r.y0 * res - def.y0), int(r.x1 * res - def.x0),
                     int(r.y1 * res - def.y0));
        if (!d.isEmpty())
            d = {std::max(d.x0, 1), std::max(d.y0, 1), std::min(d.x1, def.width() - 1),
                 std::min(d.y1, def.height() - 1)};
        return d;
    };

    for (int r = 0; r < p.posterRows; ++r) {
        for (int c = 0; c < p.posterCols; ++c) {
            // Painting starts on the first sheet by itself, so only later ones ask for a new page.
            // A refused page break has cancelled the progress by the time Send returns, which is
            // why the check follows at once.
            if (r > 0 || c > 0) {
                Send(printNewPage);
                if (Cancelled())
                    return false;
            }
            const tPosterData d = GetPosterData(p, c, r, last, step, scaled, offset, true);
            const RectT<int> imageDev = toDevice(d.image);
            const RectT<int> frameDev = toDevice(d.frame);
            const RectT<int> cutDev = toDevice(d.cutArea);

            const double w = c == p.posterCols - 1 ? last.width : step.width;
            const double h = r == p.posterRows - 1 ? last.height : step.height;
            const double cx = c * step.width;
            const double cy = r * step.height;
            const double ox = offset.x + fw - page.x0 / res;
            const double oy = offset.y + fw - page.y0 / res;
            // The part of the scaled image on this sheet, in inches from the image's corner. With
            // steps of 8 and ox at 0.25, column 1 starts at 7.75; column 0 would start at -0.25
            // and is cut to 0 by the intersection.
            RectT<double> src(cx - ox, cy - oy, cx + w - ox, cy + h - oy);
            if (!src.isEmpty())
                src &= RectT<double>(0, 0, scaled.width, scaled.height);
            // Image pixels per printed inch: an image 10 inches wide at 300 dpi, printed 20 inches
            // wide, gives 150.
            const double k = scaled.width > 0 ? m_imageDpi.x * p.imageSize.width / scaled.width : 0.0;
            // The far edges gain one pixel so that a partly covered one is still read: 7.75 inches
            // at 150 is 1162.5, which becomes 1163. The intersection then keeps the result within
            // the image.
            RectT<int> pixels(int(src.x0 * k), int(src.y0 * k), int(src.x1 * k) + 1, int(src.y1 * k) + 1);
            if (!pixels.isEmpty())
                pixels &= RectT<int>(baseSize);

            if (!isWhite(p.bgColor)) {
                m_fillRegion = tRegion<int>();
                if (!imageDev.isEmpty())
                    m_fillRegion = imageDev;
                if (!m_fillRegion.isEmpty()) {
                    m_fillColor = p.bgColor;
                    Send(printFillRegion);
                }
            }

            m_drawWindow = {0, 0, double(baseSize.width), double(baseSize.height)};
            // The viewport covers the whole image, not just this sheet's share, so on later sheets
            // it can start at a negative position. The scale thus stays equal from sheet to sheet,
            // and the clip limits drawing to the share.
            const int vx = int((ox - cx) * res + page.x0 - def.x0);
            const int vy = int((oy - cy) * res + page.y0 - def.y0);
            m_drawViewport = {double(vx), double(vy), double(vx + int(scaled.width * res)),
                              double(vy + int(scaled.height * res))};
            m_drawClip = QRectF(float(src.x0 * k), float(src.y0 * k), float((src.x1 - src.x0) * k),
                                float((src.y1 - src.y0) * k));
            for (int ty = pixels.y0; ty < pixels.y1; ty += kTileSide) {
                for (int tx = pixels.x0; tx < pixels.x1; tx += kTileSide) {
                    const RectT<int> tile(tx, ty, std::min(tx + kTileSide, pixels.x1),
                                          std::min(ty + kTileSide, pixels.y1));
                    if (tile.isEmpty())
                        continue;
                    MakeTile(m_pyramid.level(0), tile);
                    m_drawOrigin = tile.origin();
                    Send(printDrawImage);
                }
            }

            if (p.frame) {
                tRegion<int> outer;
                if (!frameDev.isEmpty())
                    outer = frameDev;
                // The border is what the image leaves of the frame rectangle; a sheet that only
                // the frame touches is filled over all of that rectangle. Where both rectangles
                // are equal, as on an inner sheet, nothing is left to send.
                m_fillRegion = imageDev.isEmpty() ? outer : outer ^ imageDev;
                if (!m_fillRegion.isEmpty()) {
                    m_fillColor = p.frameColor;
                    Send(printFillRegion);
                }
            }

            if (p.cutLines) {
                const RectT<double> frame(frameDev.x0, frameDev.y0, frameDev.x1, frameDev.y1);
                const RectT<double> bounds(cutDev.x0, cutDev.y0, cutDev.x1, cutDev.y1);
                GetCutLines(m_cutLineSegments, frame, bounds, {0.04 * res, 0.04 * res});
                if (!m_cutLineSegments.empty())
                    Send(printDrawLines);
            }

            if (p.pageNumbers) {
                const double cap = 0.2 * res;
                // Room for the label under and over the frame within the cut area, at most 0.2
                // inch. The larger wins and a tie goes below; without room the size is 0 or less
                // and no label is made.
                const int below = qRound(std::min(cap, double(cutDev.y1 - frameDev.y1 - 1)));
                const int above = qRound(std::min(cap, double(frameDev.y0 - cutDev.y0 - 1)));
                const int size = std::max(below, above);
                const QString label = QStringLiteral(" (%1; %2)").arg(c + 1).arg(r + 1);
                int m = qRound(0.002 * res);
                if (m <= 2)
                    m = 2;
                const PointT<double> pos = above > below
                                               ? PointT<double>(frameDev.x0 - m, frameDev.y0 - (size + 0.04 * res))
                                               : PointT<double>(frameDev.x0 + m, frameDev.y1 + m);
                // Reuses m_tileImage, which is free because Send returned after the last tile was
                // drawn. The empty clip makes ExecuteCommand switch clipping off, and a window and
                // viewport of equal size print the label unscaled.
                if (ConstructPageNumberImage(m_tileImage, size, label, RectT<double>(), pos)) {
                    m_stats.labels.push_back(label);
                    m_drawWindow = {0, 0, double(m_tileImage.width()), double(m_tileImage.height())};
                    m_drawViewport = {double(int(pos.x)), double(int(pos.y)), double(int(pos.x) + m_tileImage.width()),
                                      double(int(pos.y) + m_tileImage.height())};
                    m_drawClip = QRectF();
                    m_drawOrigin = {0, 0};
                    Send(printDrawImage);
                }
            }
        }
    }
    return true;
}

// Carries out the worker's signals; a call on another thread is counted and dropped before it
// touches the printer.
void PrintJob::SignalFromWorkThread(int tag, const void* userData)
{
    if (QThread::currentThread() != thread()) {
        ++m_stats.offGuiCommands;
        Q_ASSERT(!"the printer is touched on the GUI thread only");
        return;
    }
    const bool poster = m_params.mode == tPrintParams::printPoster;
    switch (tag) {
    case printTagBegin:
        // PrintPoster's coordinates count from the corner of the default page rectangle, so the
        // printer has to use it while painting. The end tags put the layout's own rectangle back.
        if (poster)
            PrinterPage::SetPageRect(*m_printer, m_params.defaultPageRect);
        m_printer->setCopyCount(m_pageCopies);
        if (m_painter.begin(m_printer)) {
            m_painter.setPen(Qt::NoPen);
            m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            m_stats.pages = 1;
        } else {
            m_failed = true;
            JobProgress().cancel();
        }
        break;
    case printTagDone:
    case printTagFailed:
        // Finishing the document can fail too, and then the job counts as failed even if every
        // sheet was drawn.
        if (m_painter.isActive() && !m_painter.end())
            m_failed = true;
        if (poster)
            PrinterPage::SetPageRect(*m_printer, m_params.pageRect);
        // Queued: a receiver may start the next job, which waits for this one to end.
        if (m_failed)
            QMetaObject::invokeMethod(this, "PrintingFailed", Qt::QueuedConnection);
        else if (tag == printTagDone)
            QMetaObject::invokeMethod(this, "EndPrinting", Qt::QueuedConnection);
        break;
    case printTagCommand:
        if (userData && m_painter.isActive())
            ExecuteCommand(*static_cast<const int*>(userData));
        break;
    default: break;
    }
}

// The painter keeps its state from one command to the next, so a case that needs a certain window,
// viewport or clip sets it itself. With window and viewport equal, as identity makes them, one
// unit is one device pixel.
void PrintJob::ExecuteCommand(int command)
{
    const RectT<int>& def = m_params.defaultPageRect;
    const QRect identity(0, 0, def.width(), def.height());
    switch (command) {
    case printDrawImage:
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.setWindow(toQRect(m_drawWindow));
        m_painter.setViewport(toQRect(m_drawViewport));
        // The clip is given in window coordinates, so it has to be set after the window and the
        // viewport.
        if (m_drawClip.width() > 0 && m_drawClip.height() > 0)
            m_painter.setClipRect(m_drawClip, Qt::ReplaceClip);
        else
            m_painter.setClipping(false);
        m_painter.drawImage(QPoint(m_drawOrigin.x, m_drawOrigin.y), m_tileImage);
        break;
    case printFillRegion:
        m_painter.setWindow(identity);
        m_painter.setViewport(identity);
        m_painter.setClipping(false);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::NoBrush);
        for (const RectT<int>& r : m_fillRegion)
            m_painter.fillRect(QRect(r.x0, r.y0, r.width(), r.height()), m_fillColor);
        break;
    case printFillBackground: {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::NoBrush);
        // PrintPage sends this before any other command, so the viewport is still the one begin
        // set up.
        const QRect viewport = m_painter.viewport();
        m_painter.setWindow(viewport);
        m_painter.fillRect(viewport, m_params.bgColor);
        break;
    }
    case printDrawLines:
        m_painter.setWindow(identity);
        m_painter.setViewport(identity);
        m_painter.setClipping(false);
        m_painter.setPen(QPen());
        m_painter.setBrush(Qt::NoBrush);
        // Points come in pairs, one line for each pair.
        for (std::size_t i = 0; i + 1 < m_cutLineSegments.size(); i += 2) {
            const PointT<double>& a = m_cutLineSegments[i];
            const PointT<double>& b = m_cutLineSegments[i + 1];
            m_painter.drawLine(int(a.x), int(a.y), int(b.x), int(b.y));
        }
        m_painter.setPen(Qt::NoPen);
        break;
    case printNewPage:
        if (m_printer->newPage()) {
            ++m_stats.pages;
        } else {
            m_failed = true;
            JobProgress().cancel();
        }
        break;
    default: break;
    }
}

} // namespace Nurvo
