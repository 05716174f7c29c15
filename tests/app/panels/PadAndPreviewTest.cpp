// The light-direction pad and the texture preview, driven by mouse events and probed on
// renderings over a transparent background (so the pad's own alpha shows).
#include "app/panels/LightDir.h"
#include "app/panels/TexturePrew.h"

#include "app/ZipFixtures.h"
#include "fileformat/requests/LoadFileDialog.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace Nurvo::Test;
using Nurvo::Document::FileFormat::LoadFileDialog;

namespace {

// The widget painted alone onto transparency, non-premultiplied.
QImage renderAlone(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// A 121 x 121 pad: half 60, arm 5, radius 53, centre pixel (60, 60).
TEST(LightDirTest, SphereShading)
{
    LightDir pad;
    pad.resize(121, 121);
    struct Case { const char* what; QPointF value; bool enabled; QPoint at; QRgb expected; };
    const Case cases[] = {
        // Beside the cross, the sphere's middle faces the light.
        {"centre lit from the front", {0, 0}, true, {57, 57}, qRgba(255, 255, 255, 255)},
        // The rim pixel sits on the radius: shade 0.2 and half alpha.
        {"rim lit from the front", {0, 0}, true, {7, 60}, qRgba(51, 51, 51, 128)},
        {"outside the sphere", {0, 0}, true, {2, 2}, qRgba(0, 0, 0, 0)},
        {"light from the right: bright on the right", {1, 0}, true, {106, 50}, qRgba(228, 228, 228, 255)},
        {"light from the right: left half dark", {1, 0}, true, {20, 40}, qRgba(51, 51, 51, 255)},
        {"light from the right: just left of centre", {1, 0}, true, {58, 40}, qRgba(51, 51, 51, 255)},
        {"disabled at half opacity", {0, 0}, false, {57, 57}, qRgba(255, 255, 255, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pad.setEnabled(c.enabled);
        pad.setValue(c.value);
        const QRgb got = renderAlone(pad).pixel(c.at);
        EXPECT_TRUE(near(got, c.expected, 1)) << std::hex << got << " vs " << c.expected;
    }
    // With light from the right the brightest pixel of a row (clear of the cross) is at its
    // right rim.
    pad.setEnabled(true);
    pad.setValue(QPointF(1, 0));
    const QImage lit = renderAlone(pad);
    int brightest = 20;
    for (int x = 20; x <= 112; ++x)
        if (qRed(lit.pixel(x, 50)) > qRed(lit.pixel(brightest, 50)))
            brightest = x;
    EXPECT_GE(brightest, 105);
}

TEST(LightDirTest, DragSendsEveryPositionAndOneFinalValue)
{
    LightDir pad;
    pad.resize(121, 121);
    QSignalSpy shifted(&pad, &LightDir::focusShifted);
    QSignalSpy changed(&pad, &LightDir::valueChanged);

    QTest::mousePress(&pad, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(shifted.size(), 0) << "the centre is the value already";
    const QPoint path[] = {{70, 60}, {70, 60}, {80, 70}, {200, 60}};
    for (const QPoint& p : path) {
        QMouseEvent move(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&pad, &move);
    }
    EXPECT_EQ(shifted.size(), 3) << "a repeated position is no change";
    EXPECT_EQ(changed.size(), 0);
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, QPoint(200, 60));
    ASSERT_EQ(changed.size(), 1);
    // Far outside to the right: on the rim.
    EXPECT_EQ(changed.at(0).at(0).toPointF(), QPointF(1, 0));
    EXPECT_NEAR(shifted.at(0).at(0).toPointF().x(), 10.0 / 53.0, 1e-9);

    // A click outside the sphere toward the upper left lands on the rim in that direction.
    QTest::mouseClick(&pad, Qt::LeftButton, {}, QPoint(1, 1));
    const QPointF v = pad.value();
    EXPECT_NEAR(v.x(), -std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(v.y(), -std::sqrt(0.5), 1e-9);
    // Other buttons are ignored; setValue keeps the disc.
    QTest::mouseClick(&pad, Qt::RightButton, {}, QPoint(60, 60));
    EXPECT_EQ(pad.value(), v);
    pad.setValue(QPointF(3, 4));
    EXPECT_NEAR(pad.value().x(), 0.6, 1e-12);
    EXPECT_NEAR(pad.value().y(), 0.8, 1e-12);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A texture whose pixel (x, y) is red x, green y.
QImage ramp()
{
    QImage image(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    return image;
}

TEST(TexturePrewTest, TransformAndRepaints)
{
    TexturePrew preview;
    preview.resize(108, 108);
    PaintCounter counter;
    preview.installEventFilter(&counter);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QCoreApplication::processEvents();

    // Without an image no setter repaints.
    counter.count = 0;
    preview.setAngle(30);
    preview.setAngle(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, 0);

    QSignalSpy changed(&preview, &TexturePrew::imageChanged);
    preview.setImage(ramp(), QStringLiteral("zipframe://Animals/1.jpg"));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(preview.getImage().text(QStringLiteral("Url")), "zipframe://Animals/1.jpg");

    // Widget centre (54, 54) shows the texture's centre (100, 100); 20 pixels right of it:
    struct Case { int scale, mirror; QPoint expected; };
    const Case cases[] = {
        {100, 0, {120, 110}},
        {200, 0, {110, 105}}, // twice as large: half the distance
        {100, 3, {79, 89}}, // upside down and left to right
        {100, 1, {79, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.mirror);
        preview.setScale(c.scale);
        preview.setMirror(c.mirror);
        const QRgb got = preview.grab().toImage().pixel(54 + 20, 54 + 10);
        EXPECT_NEAR(qRed(got), c.expected.x(), 1);
        EXPECT_NEAR(qGreen(got), c.expected.y(), 1);
    }

    QCoreApplication::processEvents();
    counter.count = 0;
    preview.setAngle(15);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, 1);
    for (int i = 0; i < 3; ++i) {
        preview.setAngle(15);
        preview.setScale(100);
        preview.setMirror(1);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.count, 1);

    // Without a reference the image's own "Url" text becomes it.
    QImage tagged = ramp();
    tagged.setText(QStringLiteral("Url"), QStringLiteral("osfile:///tmp/t.png"));
    preview.setImage(tagged, QString());
    EXPECT_EQ(preview.getReference(), "osfile:///tmp/t.png");
}

class TexturePrewDialogTest : public ::testing::Test
{
protected:
    void TearDown() override { LoadFileDialog::setTestHook(nullptr); }

    QString write(const QString& name, const QImage& image)
    {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }

    // Chooses `file` in the open dialog, answers any message box with OK and returns its text.
    bool choose(TexturePrew& preview, const QString& file, QString& message)
    {
        LoadFileDialog::setTestHook([file](const LoadFileDialog&) { return QStringList{file}; });
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        closer.start(20);
        return preview.myClicked(QString());
    }

    QTemporaryDir dir;
};

TEST_F(TexturePrewDialogTest, SizeRuleAndConversions)
{
    QImage grey(60, 60, QImage::Format_Grayscale8);
    grey.fill(90);
    QImage holes(64, 64, QImage::Format_ARGB32);
    holes.fill(qRgba(0, 0, 255, 255));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            holes.setPixel(x, y, qRgba(0, 0, 0, 0));
    QImage narrow(49, 300, QImage::Format_RGB32);
    narrow.fill(Qt::red);
    QImage square(50, 50, QImage::Format_RGB32);
    square.fill(Qt::green);

    const QString cmyk = dir.filePath(QStringLiteral("cmyk.jpg"));
    ASSERT_FALSE(runPython(QStringLiteral("import sys\nfrom PIL import Image\n"
                                          "Image.new('CMYK', (64, 64), (0, 255, 255, 0)).save(sys.argv[1], quality=95)\n"),
                           {cmyk})
                     .isNull());

    struct Case { const char* what; QString file; bool taken; QString message; QPoint at; QRgb expected; };
    const Case cases[] = {
        {"49 x 300 refused", write("narrow.png", narrow), false, "Image size must be not less 50x50 px.", {}, 0},
        {"50 x 50 taken", write("square.png", square), true, "", {25, 25}, qRgb(0, 255, 0)},
        {"grey becomes RGB", write("grey.png", grey), true, "", {30, 30}, 1},
        {"transparent areas white", write("holes.png", holes), true, "", {10, 10}, qRgb(255, 255, 255)},
        {"CMYK becomes RGB", cmyk, true, "", {32, 32}, 0},
    };
    TexturePrew preview;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy changed(&preview, &TexturePrew::imageChanged);
        const QImage before = preview.getImage();
        QString message;
        EXPECT_EQ(choose(preview, c.file, message), c.taken);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(changed.size(), c.taken ? 1 : 0);
        if (!c.taken) {
            EXPECT_EQ(preview.getImage(), before);
            continue;
        }
        const QImage& image = preview.getImage();
        EXPECT_TRUE(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) << image.format();
        EXPECT_EQ(preview.getReference(), "osfile://" + c.file);
        EXPECT_EQ(image.text(QStringLiteral("Url")), "osfile://" + c.file);
        EXPECT_EQ(preview.getLastTextureFile(), c.file);
        const QRgb got = image.pixel(c.at);
        if (c.expected == 1) {
            // A neutral grey through the grey profile's conversion.
            EXPECT_EQ(qRed(got), qGreen(got));
            EXPECT_EQ(qRed(got), qBlue(got));
            EXPECT_NEAR(qRed(got), 90, 12);
        } else if (c.expected) {
            EXPECT_TRUE(near(got, c.expected | 0xff000000u, 1)) << std::hex << got;
        } else {
            // A CMYK red: red clearly above green and blue, opaque.
            EXPECT_GT(qRed(got), qGreen(got) + 80);
            EXPECT_GT(qRed(got), qBlue(got) + 80);
        }
        EXPECT_EQ(qAlpha(got), 255);
    }
    // A named file loads directly, without the size rule.
    EXPECT_TRUE(preview.myClicked(dir.filePath(QStringLiteral("narrow.png"))));
    EXPECT_EQ(preview.getImage().size(), QSize(49, 300));
    EXPECT_FALSE(preview.myClicked(dir.filePath(QStringLiteral("missing.png"))));
}

} // namespace
