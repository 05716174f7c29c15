#include "print/job/PrintJob.h"

#include "common/WaitFor.h"
#include "print/PrintTestSupport.h"
#include "print/layout/PrinterPageAdapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Nurvo {
namespace {

using Detail::RectT;
namespace T = ::Nurvo::Test;
using T::pdfPrinter;

// Pure colours survive the PDF's image compression and the rasteriser's smoothing well enough
// to be told apart by their strong and weak channels.
char classify(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    const auto hi = [](int v) { return v > 160; };
    const auto lo = [](int v) { return v < 100; };
    if (hi(r) && hi(g) && hi(b))
        return 'W';
    if (hi(r) && lo(g) && lo(b))
        return 'R';
    if (lo(r) && hi(g) && lo(b))
        return 'G';
    if (lo(r) && lo(g) && hi(b))
        return 'B';
    if (hi(r) && hi(g) && lo(b))
        return 'Y';
    return '?';
}

bool isInk(QRgb c)
{
    return qRed(c) < 180 || qGreen(c) < 180 || qBlue(c) < 180;
}

RectT<int> inkBounds(const QImage& image, bool (*ink)(QRgb) = isInk)
{
    RectT<int> box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixel(x, y)))
                box |= RectT<int>(x, y, x + 1, y + 1);
    return box;
}

void expectNear(const RectT<int>& actual, const RectT<int>& expected, int tolerance)
{
    EXPECT_NEAR(actual.x0, expected.x0, tolerance);
    EXPECT_NEAR(actual.y0, expected.y0, tolerance);
    EXPECT_NEAR(actual.x1, expected.x1, tolerance);
    EXPECT_NEAR(actual.y1, expected.y1, tolerance);
}

// Inches to pixels of a 100 dpi raster.
RectT<int> at100(const RectT<double>& r)
{
    return {qRound(r.x0 * 100), qRound(r.y0 * 100), qRound(r.x1 * 100), qRound(r.y1 * 100)};
}

void expectQuadrants(const QImage& page, const RectT<int>& r)
{
    const int w = r.width(), h = r.height();
    EXPECT_EQ(classify(page.pixel(r.x0 + w / 4, r.y0 + h / 4)), 'R');
    EXPECT_EQ(classify(page.pixel(r.x0 + 3 * w / 4, r.y0 + h / 4)), 'G');
    EXPECT_EQ(classify(page.pixel(r.x0 + w / 4, r.y0 + 3 * h / 4)), 'B');
    EXPECT_EQ(classify(page.pixel(r.x0 + 3 * w / 4, r.y0 + 3 * h / 4)), 'Y');
}

class PrintJobTest : public testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Runs one job to its end; true when it printed every page.
    bool print(const tPrintParams& p, const DataStorage::DataPyramid& image, double dpi, QPrinter& printer,
               int copies = 1)
    {
        QSignalSpy ended(&m_job, &PrintJob::EndPrinting);
        QSignalSpy failed(&m_job, &PrintJob::PrintingFailed);
        EXPECT_TRUE(m_job.Start(p, image, {dpi, dpi}, copies, &printer));
        EXPECT_TRUE(T::waitFor([&] { return !m_job.IsRunning(); }));
        // The end is announced through the event queue, posted before the job ended.
        QCoreApplication::processEvents();
        m_failed = failed.count();
        EXPECT_LE(ended.count() + failed.count(), 1);
        EXPECT_EQ(m_job.Stats().offGuiCommands, 0);
        EXPECT_TRUE(m_job.Stats().ranOnWorker);
        return ended.count() == 1;
    }

    QTemporaryDir m_dir;
    PrintJob m_job;
    int m_failed = 0;
};

TEST_F(PrintJobTest, OnePageOfThePrintersPaper)
{
    struct Case
    {
        const char* name;
        QPageSize::PageSizeId size;
        int orientation;
        double width, height; // points
    };
    const Case cases[] = {
        {"Letter", QPageSize::Letter, 0, 612, 792},
        {"A4", QPageSize::A4, 0, 595.28, 841.89},
        {"Letter landscape", QPageSize::Letter, 1, 792, 612},
        {"A4 landscape", QPageSize::A4, 1, 841.89, 595.28},
    };
    const DataStorage::DataPyramid image = T::quadrantPyramid(200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("%1.pdf").arg(c.name));
        auto printer = pdfPrinter(file, c.size, c.orientation, 300, 75);
        ASSERT_TRUE(print(T::paramsFor(*printer, 200, 100, 100), image, 100, *printer));
        const T::PdfInfo info = T::pdfInfo(file);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, c.width, 0.5);
        EXPECT_NEAR(info.height, c.height, 0.5);
    }
}

TEST_F(PrintJobTest, CopiesLandWhereTheLayoutPutsThem)
{
    struct Case
    {
        const char* name;
        int dpi;
        int marginIn100th; // of an inch
        tPrintParams::moveMode placement;
        double scale;
        int cols, rows;
        double space;
        std::vector<RectT<double>> copies; // inches on the paper
    };
    // A 2 x 1 in image on Letter; the printable area is 7.5 x 10 in at half-inch margins.
    const Case cases[] = {
        {"centre", 100, 50, tPrintParams::moveCenter, 1.0, 1, 1, 0, {{3.25, 5.0, 5.25, 6.0}}},
        {"centre at 300 dpi", 300, 50, tPrintParams::moveCenter, 1.0, 1, 1, 0, {{3.25, 5.0, 5.25, 6.0}}},
        {"top left at 150 %", 100, 50, tPrintParams::moveTopLeft, 1.5, 1, 1, 0, {{0.5, 0.5, 3.5, 2.0}}},
        {"bottom right at 50 %", 300, 50, tPrintParams::moveBottomRight, 0.5, 1, 1, 0, {{7.0, 10.0, 8.0, 10.5}}},
        {"free", 100, 50, tPrintParams::moveFree, 1.0, 1, 1, 0, {{1.0, 2.0, 3.0, 3.0}}},
        {"fit", 100, 50, tPrintParams::moveFit, 1.0, 1, 1, 0, {{0.5, 3.625, 8.0, 7.375}}},
        {"wide margins", 100, 100, tPrintParams::moveTopLeft, 1.0, 1, 1, 0, {{1.0, 1.0, 3.0, 2.0}}},
        {"2 x 2 with spacing",
         100,
         50,
         tPrintParams::moveTopLeft,
         1.0,
         2,
         2,
         0.25,
         {{0.5, 0.5, 2.5, 1.5}, {2.75, 0.5, 4.75, 1.5}, {0.5, 1.75, 2.5, 2.75}, {2.75, 1.75, 4.75, 2.75}}},
        {"3 x 1 at the bottom", 300, 50, tPrintParams::moveBottom, 1.0, 3, 1, 0.5,
         {{0.75, 9.5, 2.75, 10.5}, {3.25, 9.5, 5.25, 10.5}, {5.75, 9.5, 7.75, 10.5}}},
    };
    const DataStorage::DataPyramid image = T::quadrantPyramid(200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("%1.pdf").arg(c.name));
        auto printer = pdfPrinter(file, QPageSize::Letter, 0, c.dpi, c.marginIn100th * c.dpi / 100);
        tPrintParams p = T::paramsFor(*printer, 200, 100, 100);
        p.placement = c.placement;
        p.scale = c.scale;
        p.offset = {1.0, 2.0};
        p.copiesHor = c.cols;
        p.copiesVert = c.rows;
        p.copies = c.cols * c.rows;
        p.space = c.space;
        ASSERT_TRUE(print(p, image, 100, *printer));
        const QImage page = T::rasterise(file, 1, 100);
        ASSERT_FALSE(page.isNull());
        RectT<int> all;
        for (const RectT<double>& copy : c.copies) {
            expectQuadrants(page, at100(copy));
            all |= at100(copy);
        }
        expectNear(inkBounds(page), all, 2);
    }
}

TEST_F(PrintJobTest, BackgroundFillsExactlyThePrintableArea)
{
    const QString file = path(QStringLiteral("background.pdf"));
    auto printer = pdfPrinter(file, QPageSize::Letter, 0, 300, 150);
    tPrintParams p = T::paramsFor(*printer, 200, 100, 100);
    p.bgColor = QColor(0, 160, 160);
    ASSERT_TRUE(print(p, T::quadrantPyramid(200, 100), 100, *printer));
    const QImage page = T::rasterise(file, 1, 100);
    expectNear(inkBounds(page), {50, 50, 800, 1050}, 2);
    const QRgb bg = page.pixel(60, 60);
    EXPECT_NEAR(qRed(bg), 0, 30);
    EXPECT_NEAR(qGreen(bg), 160, 30);
    EXPECT_NEAR(qBlue(bg), 160, 30);
    expectQuadrants(page, {325, 500, 525, 600});
}

TEST_F(PrintJobTest, FramesRingEveryCopyAndStopAtThePrintableArea)
{
    // 0.1 in purple frames; the first copy sits 0.3 in from the paper's corner, so its left and
    // top frame sides fall outside the half-inch margins and its image is cut there too.
    const QString file = path(QStringLiteral("frames.pdf"));
    auto printer = pdfPrinter(file, QPageSize::Letter, 0, 100, 50);
    tPrintParams p = T::paramsFor(*printer, 200, 100, 100);
    p.placement = tPrintParams::moveFree;
    p.offset = {0.3, 0.3};
    p.frame = true;
    p.frameSize = 0.1;
    p.frameColor = QColor(128, 0, 128);
    p.copiesHor = 2;
    p.copies = 2;
    ASSERT_TRUE(print(p, T::quadrantPyramid(200, 100), 100, *printer));
    const QImage page = T::rasterise(file, 1, 100);
    const auto isFrame = [](QRgb c) { return qRed(c) > 90 && qRed(c) < 170 && qGreen(c) < 60 && qBlue(c) > 90; };
    struct Probe
    {
        int x, y;
        bool frame;
    };
    // Copy 1: frame 30..250 x 30..150, image 40..240 x 40..140. Copy 2: frame 250..470, image 260..460.
    const Probe probes[] = {
        {45, 100, false},  {35, 100, false}, {100, 35, false}, // outside the printable area
        {245, 100, true},  {100, 145, true}, {255, 100, true}, {465, 100, true}, {350, 45, false},
        {350, 55, false},  {350, 145, true}, {475, 100, false},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << ", " << probe.y);
        EXPECT_EQ(isFrame(page.pixel(probe.x, probe.y)), probe.frame);
    }
    EXPECT_EQ(classify(page.pixel(45, 100)), 'W');
    EXPECT_EQ(classify(page.pixel(55, 60)), 'R');
    expectQuadrants(page, {260, 60, 460, 160});
    expectNear(inkBounds(page), {50, 50, 470, 150}, 2);
}

TEST_F(PrintJobTest, PosterSheetsCarryTheirShareGlueCutMarksAndLabels)
{
    // A 3 x 4 in image fitted onto 2 x 3 Letter sheets with 0.75 in of glue, of which the half-inch
    // margin covers 0.5: every sheet but the last in its row or column carries 7.25 x 9.75 in.
    // The poster is 14.75 x 29.5 in, the image 14.75 x 19.67 in from (0.5, 5.42) on sheet (1; 1).
    const QString file = path(QStringLiteral("poster.pdf"));
    auto printer = pdfPrinter(file, QPageSize::Letter, 0, 100, 50);
    tPrintParams p = T::paramsFor(*printer, 300, 400, 100);
    p.mode = tPrintParams::printPoster;
    p.placement = tPrintParams::moveFit;
    p.posterCols = 2;
    p.posterRows = 3;
    p.posterPages = 6;
    p.glue = true;
    p.glueSize = 0.75;
    p.cutLines = true;
    p.pageNumbers = true;
    ASSERT_TRUE(print(p, T::quadrantPyramid(300, 400), 100, *printer));
    EXPECT_EQ(T::pdfInfo(file).pages, 6);
    const std::vector<QString> labels = {QStringLiteral(" (1; 1)"), QStringLiteral(" (2; 1)"),
                                         QStringLiteral(" (1; 2)"), QStringLiteral(" (2; 2)"),
                                         QStringLiteral(" (1; 3)"), QStringLiteral(" (2; 3)")};
    EXPECT_EQ(m_job.Stats().labels, labels);
    EXPECT_EQ(m_job.Stats().pages, 6);
    // The printer's margins are the layout's again.
    EXPECT_EQ(PrinterPage::PageRect(*printer), p.pageRect);

    struct Probe
    {
        int x, y; // 100 dpi raster
        char colour;
    };
    struct Sheet
    {
        int page;
        std::vector<Probe> probes;
    };
    const Sheet sheets[] = {
        {1, {{400, 800, 'R'}, {400, 300, 'W'}, {790, 800, 'W'} /* glue */, {760, 800, 'R'}}},
        {2, {{400, 800, 'G'}, {790, 800, 'G'} /* last column: no glue */, {400, 300, 'W'}}},
        {3, {{400, 300, 'R'}, {400, 800, 'B'}, {790, 300, 'W'}}},
        {4, {{400, 300, 'G'}, {400, 800, 'Y'}}},
        {5, {{400, 300, 'B'}, {400, 800, 'W'}}},
        {6, {{400, 300, 'Y'}, {400, 800, 'W'}}},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.page);
        const QImage page = T::rasterise(file, sheet.page, 100);
        ASSERT_FALSE(page.isNull());
        for (const Probe& probe : sheet.probes) {
            SCOPED_TRACE(testing::Message() << probe.x << ", " << probe.y);
            EXPECT_EQ(classify(page.pixel(probe.x, probe.y)), probe.colour);
        }
    }

    // Sheet (1; 1): the image starts 0.92 in below the top of the printable area, so there is room
    // for the marks above it; its frame touches the left margin (no left marks) and ends at the
    // glue margin, 0.25 in before the right one (right marks). The label goes below, in grey.
    const QImage first = T::rasterise(file, 1, 100);
    const auto darkAround = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += qGray(first.pixel(x, y)) < 140;
        return n;
    };
    EXPECT_GT(darkAround(773, 500, 778, 530), 5);  // top-right mark, down the frame's right edge
    EXPECT_GT(darkAround(782, 539, 798, 544), 5);  // top-right mark, across its top edge
    EXPECT_EQ(darkAround(40, 440, 60, 535), 0);    // nothing at the left
    EXPECT_GT(darkAround(52, 1027, 110, 1049), 5); // " (1; 1)" below the frame
}

TEST_F(PrintJobTest, PageModeHasNoCutMarksOrLabels)
{
    const QString file = path(QStringLiteral("page-no-marks.pdf"));
    auto printer = pdfPrinter(file, QPageSize::Letter, 0, 100, 50);
    tPrintParams p = T::paramsFor(*printer, 200, 100, 100);
    p.cutLines = true;
    p.pageNumbers = true;
    ASSERT_TRUE(print(p, T::quadrantPyramid(200, 100), 100, *printer));
    EXPECT_TRUE(m_job.Stats().labels.empty());
    expectNear(inkBounds(T::rasterise(file, 1, 100)), {325, 500, 525, 600}, 2);
}

TEST_F(PrintJobTest, CopyCountIsAskedFromThePrinter)
{
    auto printer = pdfPrinter(path(QStringLiteral("copies.pdf")), QPageSize::Letter, 0, 100, 50);
    ASSERT_TRUE(print(T::paramsFor(*printer, 200, 100, 100), T::quadrantPyramid(200, 100), 100, *printer, 3));
    EXPECT_EQ(printer->copyCount(), 3);
}

TEST_F(PrintJobTest, LargeImagesGoInTilesFromTheSmallestCoveringLevel)
{
    // 24 megapixels at 300 dpi fitted on Letter at 300 dpi: 2250 x 1500 printed pixels, so the
    // 3000 x 2000 level serves; the poster reads full resolution, but never more than a tile.
    const DataStorage::DataPyramid image = T::quadrantPyramid(6000, 4000);
    auto printer = pdfPrinter(path(QStringLiteral("large.pdf")), QPageSize::Letter, 0, 300, 150);
    tPrintParams p = T::paramsFor(*printer, 6000, 4000, 300);
    p.placement = tPrintParams::moveFit;
    ASSERT_TRUE(print(p, image, 300, *printer));
    EXPECT_EQ(m_job.Stats().level, 1);
    EXPECT_LE(m_job.Stats().largestTile.width, 3072);
    EXPECT_LE(m_job.Stats().largestTile.height, 3072);
    expectQuadrants(T::rasterise(path(QStringLiteral("large.pdf")), 1, 100), {50, 300, 800, 800});

    p.mode = tPrintParams::printPoster;
    ASSERT_TRUE(print(p, image, 300, *printer));
    EXPECT_LE(m_job.Stats().largestTile.width, 3072);
    EXPECT_LE(m_job.Stats().largestTile.height, 3072);
    EXPECT_GT(m_job.Stats().largestTile.width, 0);
}

// A printer that refuses page breaks, or cancels the job at one.
class BreakingPrinter : public QPrinter
{
public:
    BreakingPrinter(PrintJob& job, bool refuse) : QPrinter(QPrinter::HighResolution), m_job(job), m_refuse(refuse) {}
    bool newPage() override
    {
        if (m_refuse)
            return false;
        if (++m_breaks == 2)
            m_job.JobProgress().cancel();
        return QPrinter::newPage();
    }

private:
    PrintJob& m_job;
    bool m_refuse;
    int m_breaks = 0;
};

tPrintParams posterOn(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setResolution(100);
    PrinterPage::SetMargins(printer, 50, 50, 50, 50);
    tPrintParams p = T::paramsFor(printer, 300, 400, 100);
    p.mode = tPrintParams::printPoster;
    p.placement = tPrintParams::moveFit;
    p.posterCols = 2;
    p.posterRows = 3;
    return p;
}

TEST_F(PrintJobTest, CancelAtAPageBreakStopsWithoutEndPrinting)
{
    BreakingPrinter printer(m_job, false);
    const tPrintParams p = posterOn(printer, path(QStringLiteral("cancelled.pdf")));
    EXPECT_FALSE(print(p, T::quadrantPyramid(300, 400), 100, printer));
    EXPECT_EQ(m_failed, 0); // a cancel is no failure
    EXPECT_EQ(m_job.Stats().pages, 3);
}

TEST_F(PrintJobTest, FailuresAfterPaintingBeganAreReported)
{
    {
        SCOPED_TRACE("refused page break");
        BreakingPrinter printer(m_job, true);
        const tPrintParams p = posterOn(printer, path(QStringLiteral("refused.pdf")));
        EXPECT_FALSE(print(p, T::quadrantPyramid(300, 400), 100, printer));
        EXPECT_EQ(m_failed, 1);
        EXPECT_EQ(m_job.Stats().pages, 1);
    }
    {
        SCOPED_TRACE("painter cannot begin");
        auto printer = pdfPrinter(path(QStringLiteral("missing/folder/x.pdf")), QPageSize::Letter, 0, 100, 50);
        EXPECT_FALSE(print(T::paramsFor(*printer, 200, 100, 100), T::quadrantPyramid(200, 100), 100, *printer));
        EXPECT_EQ(m_failed, 1);
        EXPECT_EQ(m_job.Stats().pages, 0);
    }
}

TEST_F(PrintJobTest, NothingToPrintStartsNoJob)
{
    auto printer = pdfPrinter(path(QStringLiteral("none.pdf")), QPageSize::Letter, 0, 100, 50);
    const tPrintParams p = T::paramsFor(*printer, 200, 100, 100);
    EXPECT_FALSE(m_job.Start(p, DataStorage::DataPyramid(), {100, 100}, 1, printer.get()));
    EXPECT_FALSE(m_job.Start(p, T::quadrantPyramid(200, 100), {100, 100}, 1, nullptr));
    EXPECT_FALSE(m_job.IsRunning());

    // A printed size below one device pixel fails quietly.
    tPrintParams tiny = p;
    tiny.scale = 0.001;
    EXPECT_FALSE(print(tiny, T::quadrantPyramid(200, 100), 100, *printer));
    EXPECT_EQ(m_failed, 0);
}

TEST_F(PrintJobTest, SecondStartCancelsTheRunningJobAndWaits)
{
    const DataStorage::DataPyramid image = T::quadrantPyramid(300, 400);
    auto printer = pdfPrinter(path(QStringLiteral("restart.pdf")), QPageSize::Letter, 0, 100, 50);
    tPrintParams p = T::paramsFor(*printer, 300, 400, 100);
    p.mode = tPrintParams::printPoster;
    p.placement = tPrintParams::moveFit;
    p.posterCols = 2;
    p.posterRows = 3;
    QSignalSpy ended(&m_job, &PrintJob::EndPrinting);
    QSignalSpy failed(&m_job, &PrintJob::PrintingFailed);
    // The first job cannot pass its first message before the second start turns the event loop.
    ASSERT_TRUE(m_job.Start(p, image, {100, 100}, 1, printer.get()));
    ASSERT_TRUE(m_job.Start(p, image, {100, 100}, 1, printer.get()));
    ASSERT_TRUE(T::waitFor([&] { return !m_job.IsRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(T::pdfInfo(path(QStringLiteral("restart.pdf"))).pages, 6);

    // Repeated starts and cancels end every time.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(m_job.Start(p, image, {100, 100}, 1, printer.get()));
        if (i % 3 == 0)
            m_job.CancelAndWait();
        if (i % 5 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_TRUE(T::waitFor([&] { return !m_job.IsRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 0);
    // The printer is whole again: the next job prints all six sheets.
    const int endedBefore = ended.count();
    ASSERT_TRUE(m_job.Start(p, image, {100, 100}, 1, printer.get()));
    ASSERT_TRUE(T::waitFor([&] { return !m_job.IsRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), endedBefore + 1);
    EXPECT_EQ(T::pdfInfo(path(QStringLiteral("restart.pdf"))).pages, 6);
}

} // namespace
} // namespace Nurvo
