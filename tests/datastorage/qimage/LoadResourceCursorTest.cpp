/*
 * Checks that cursors load from image resources with the right size, hot spot and artwork, and
 * that a missing image yields the arrow cursor and one critical message. A recorder takes the
 * place of Qt's message handler during each load, so a test can tell a silent success from a
 * reported failure. The recorded messages sit in a static list that outlives the recorder: a test
 * clears the list, creates a recorder, loads the cursor and then reads the criticals, even after
 * the recorder is gone.
 */
#include "datastorage/qimage/LoadResourceCursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <utility>
#include <vector>

using Nurvo::DataStorage::LoadResourceCursor;

namespace {

// Records every message while alive.
class MessageLog
{
public:
    // Qt hands back the handler it replaces, which is kept for the destructor. Messages go into
    // the list and are not passed on, so expected errors do not reach the test output. The list is
    // not emptied here; callers use clear() first.
    MessageLog() { previous_ = qInstallMessageHandler(&MessageLog::handler); }
    // Runs on an early return from a failed ASSERT as well, so the recorder does not stay
    // installed for the next test.
    ~MessageLog() { qInstallMessageHandler(previous_); }

    static void clear() { messages_.clear(); }
    // Filters the recorded messages in order of arrival, so warnings and debug output do not count
    // as failures.
    static QStringList criticals()
    {
        QStringList out;
        for (const auto& m : messages_)
            if (m.first == QtCriticalMsg)
                out << m.second;
        return out;
    }

private:
    // Qt accepts a plain function pointer without a context argument, so the handler has to be
    // static and so does the list it fills.
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        messages_.emplace_back(type, text);
    }

    QtMessageHandler previous_ = nullptr;
    static inline std::vector<std::pair<QtMsgType, QString>> messages_;
};

// A hot coordinate of -1 asks for the middle of the image, which is why the size is needed to work
// out the expected spot.
struct Named
{
    const char* name;
    int hotX;
    int hotY;
    int size;
};

// The cursors the tools ask for, with their hot spots; the size is the one the name states,
// else 32.
const Named kCursors[] = {
    {"move_select_16x16.png", 1, 1, 16}, {"disabled_tool.png", 9, 9, 32},
    {"EyeDrop_32x32.png", 2, 15, 32},    {"EyeDropAdd_32x32.png", 2, 15, 32},
    {"EyeDropSub_32x32.png", 2, 15, 32}, {"HandOpen.png", -1, -1, 32},
    {"HandClose.png", -1, -1, 32},       {"ZoomIn.png", 6, 6, 32},
    {"ZoomOut.png", 6, 6, 32},           {"ZoomNone.png", 6, 6, 32},
    {"pen_cursor.png", 2, 19, 32},
};

TEST(LoadResourceCursorTest, EveryCursorOfTheToolsLoads)
{
    for (const Named& n : kCursors) {
        SCOPED_TRACE(n.name);
        MessageLog::clear();
        MessageLog log;
        const QCursor cursor = LoadResourceCursor(n.name, n.hotX, n.hotY);
        EXPECT_TRUE(MessageLog::criticals().isEmpty()) << MessageLog::criticals().join(QString()).toStdString();
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
        // Converted to straight alpha so that the grey values below are not scaled down by
        // transparency.
        const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.width(), n.size);
        ASSERT_EQ(image.height(), n.size);
        // Mirrors the rule for negative coordinates: -1 in a 32-pixel image means 16, while 6
        // stays 6.
        const QPoint hot(n.hotX < 0 ? n.size / 2 : n.hotX, n.hotY < 0 ? n.size / 2 : n.hotY);
        EXPECT_EQ(cursor.hotSpot(), hot);

        // Artwork that shows: a shape rather than a filled square, with both dark outline and
        // light body pixels, and something drawn within two pixels of the hot spot.
        int dark = 0, light = 0, nearHot = 0, clear = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Adds 0 or 1, and must come before the alpha test below, which skips fully clear
                // pixels.
                clear += qAlpha(p) == 0;
                // Soft edge pixels count neither as outline nor as body.
                if (qAlpha(p) < 200)
                    continue;
                if (qGray(p) < 64)
                    ++dark;
                else if (qGray(p) > 192)
                    ++light;
                // A window of 5 x 5 pixels around the hot spot, cut off at the border: for a hot
                // spot of 1, 1 it covers 0 to 3 on both axes.
                if (std::abs(x - hot.x()) <= 2 && std::abs(y - hot.y()) <= 2)
                    ++nearHot;
            }
        EXPECT_GT(dark, 10);
        EXPECT_GT(light, 10);
        EXPECT_GT(nearHot, 0);
        // More than a quarter must be fully clear: over 256 pixels of a 32 x 32 image, over 64 of
        // a 16 x 16 one.
        EXPECT_GT(clear, n.size * n.size / 4);
    }
}

TEST(LoadResourceCursorTest, FolderOrder)
{
    struct Case
    {
        const char* name;
        int size; // 32: the image under ":/cursors/"; 16: the one under ":/cursors/Resources/"
    };
    const Case cases[] = {{"InBoth.png", 32}, {"OnlyInResources.png", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageLog::clear();
        MessageLog log;
        const QCursor cursor = LoadResourceCursor(c.name, 3, 4);
        EXPECT_TRUE(MessageLog::criticals().isEmpty());
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
        // The images in the two folders differ in size, so the pixmap size tells which folder
        // supplied the cursor.
        EXPECT_EQ(cursor.pixmap().size(), QSize(c.size, c.size));
        EXPECT_EQ(cursor.hotSpot(), QPoint(3, 4));
    }
}

TEST(LoadResourceCursorTest, MissingImageGivesTheArrowAndOneCriticalMessage)
{
    // An empty name names the folder itself, which is no image.
    const char* const names[] = {"NoSuchCursor.png", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        MessageLog::clear();
        // Declared outside the inner block so that it outlives the recorder; the checks then run
        // with the former handler back in place.
        QCursor cursor;
        {
            MessageLog log;
            cursor = LoadResourceCursor(name, 5, 5);
        }
        EXPECT_EQ(cursor.shape(), Qt::ArrowCursor);
        const QStringList criticals = MessageLog::criticals();
        ASSERT_EQ(criticals.size(), 1);
        // The text is compared whole, including its final newline. For the empty name nothing
        // stands between the two blanks around %1.
        EXPECT_EQ(criticals[0], QStringLiteral("Resource %1 not found (searched: :/cursors and :/cursors/Resources)\n")
                                    .arg(QString::fromLatin1(name)));
    }
}

TEST(LoadResourceCursorTest, NullNameIsAMissingImage)
{
    MessageLog::clear();
    QCursor cursor;
    {
        MessageLog log;
        cursor = LoadResourceCursor(nullptr, 0, 0);
    }
    EXPECT_EQ(cursor.shape(), Qt::ArrowCursor);
    // The count alone is checked here, which leaves open how the message prints a null name.
    EXPECT_EQ(MessageLog::criticals().size(), 1);
}

} // namespace
