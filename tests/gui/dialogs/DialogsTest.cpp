/*
 * Checks the modal question and warning boxes, the window flag and picture helpers, the styled
 * tabs and the tool button style. A modal call blocks until it is answered, so each such test
 * first arms onModal, whose timer fires inside the dialog's own event loop, notes what the dialog
 * shows and then answers it; the noted values are compared after the call returns. Armed after the
 * call, the answer would never come. The tab and tool button tests compare single pixels of what
 * is painted, and the latter swaps the application style for its duration.
 */
#include "gui/NurvoStyledPushBTab.h"
#include "gui/NurvoToolButtonStyle.h"
#include "gui/dialogs/WarningDlg.h"
#include "gui/dialogs/WindowHelpers.h"

#include "gui/dialogs/ModalHelper.h"
#include "style/Grabs.h"
#include "style/themes/Skin.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionToolButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Nurvo::GUI;
using Nurvo::Test::onModal;

namespace {

// Compares the raw text, so a mnemonic's ampersand must be given too, as in "&Don't save". Returns
// the first match, or null if there is none.
QPushButton* buttonNamed(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

// Each way out of the question must give a message box code: Return saves, while Escape and
// closing the window both count as Cancel.
TEST(DialogsTest, SaveQuestionAnswersWithMessageBoxCodes)
{
    struct Case
    {
        const char* what;
        QString name;
        QString expectedText;
        std::function<void(QWidget*)> answer;
        int expected;
    };
    const std::vector<Case> cases = {
        {"Return", QStringLiteral("photo.jpg"), QStringLiteral("Do you want to save the changes to photo.jpg?"),
            [](QWidget* d) { QTest::keyClick(d, Qt::Key_Return); }, QMessageBox::Save},
        {"Escape", QString(), QStringLiteral("Do you want to save the changes?"),
            [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, QMessageBox::Cancel},
        {"Don't save", QString(), QStringLiteral("Do you want to save the changes?"),
            [](QWidget* d) { QTest::mouseClick(buttonNamed(d, QStringLiteral("&Don't save")), Qt::LeftButton); },
            QMessageBox::Discard},
        {"Cancel", QStringLiteral("a"), QStringLiteral("Do you want to save the changes to a?"),
            [](QWidget* d) { QTest::mouseClick(buttonNamed(d, QStringLiteral("Cancel")), Qt::LeftButton); },
            QMessageBox::Cancel},
        {"window close", QString(), QStringLiteral("Do you want to save the changes?"),
            [](QWidget* d) { d->close(); }, QMessageBox::Cancel},
    };
    for (const Case& c : cases) {
        // Filled by reference from inside the dialog's event loop; they outlive the lambda's run
        // because askSaveChanges does not return before the answer.
        QString shownText;
        QString title;
        Qt::WindowFlags flags;
        onModal([&](QWidget* dialog) {
            title = dialog->windowTitle();
            flags = dialog->windowFlags();
            if (QLabel* label = dialog->findChild<QLabel*>())
                shownText = label->text();
            // Comes last because the answer ends the dialog; everything to be checked is read
            // before it.
            c.answer(dialog);
        });
        const int result = askSaveChanges(nullptr, c.name);
        EXPECT_EQ(result, c.expected) << c.what;
        // Zero is QDialog::Rejected, the plain result of a dismissed dialog, which must not reach
        // the caller in place of Cancel.
        EXPECT_NE(result, 0) << c.what;
        EXPECT_EQ(shownText, c.expectedText) << c.what;
        EXPECT_EQ(title, QStringLiteral("Attention")) << c.what;
        EXPECT_EQ(int(flags), 0x2001803) << c.what;
    }
}

// The result is the standard button value of the clicked button. Escape gives 0 here, unlike the
// save question, which turns it into Cancel.
TEST(DialogsTest, WarningBoxReturnsTheClickedButton)
{
    struct Case
    {
        const char* what;
        std::function<void(QWidget*)> answer;
        int expected;
    };
    auto click = [](QDialogButtonBox::StandardButton which) {
        // Captures the button by value, since the returned function runs long after click has
        // returned.
        return [which](QWidget* d) {
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
        };
    };
    const std::vector<Case> cases = {
        {"Yes", click(QDialogButtonBox::Yes), 0x4000},
        {"No", click(QDialogButtonBox::No), 0x10000},
        {"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, 0},
    };
    for (const Case& c : cases) {
        int width = 0;
        QString text, title;
        onModal([&](QWidget* dialog) {
            width = dialog->width();
            title = dialog->windowTitle();
            text = dialog->findChild<QLabel*>(QStringLiteral("msgLabel"))->text();
            c.answer(dialog);
        });
        EXPECT_EQ(WarningDlg::MsgBox(nullptr, QStringLiteral("Stop?"), QStringLiteral("Warning")), c.expected)
            << c.what;
        // The text is only five characters long, so this checks a minimum width and not the room
        // the text needs.
        EXPECT_GE(width, 300) << c.what;
        EXPECT_EQ(text, QStringLiteral("Stop?"));
        EXPECT_EQ(title, QStringLiteral("Warning"));
    }
}

TEST(DialogsTest, WindowFlagsAndButtonPictures)
{
    QWidget parent;
    auto* child = new QWidget(&parent);
    // Neither flag may survive: the helper replaces the flags and does not add to them.
    child->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    fixWindowFlags(child);
    // Qt adds the title hint that a system menu implies, and the Window type to a widget without
    // parent; everything else is what the helper sets, whatever the widget had before.
    EXPECT_EQ(int(child->windowFlags() & ~Qt::WindowTitleHint), 0x200e000);
    // The Dialog type and the frameless hint are dropped as well; of the type, only the plain
    // Window bit remains.
    QWidget window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    fixWindowFlags(&window);
    EXPECT_EQ(int(window.windowFlags() & ~Qt::WindowTitleHint), 0x200e000 | Qt::Window);

    // Makes the compiled-in pictures available before the first lookup. Qt does not allow this
    // macro inside a namespace, so the test has to stay at global scope.
    Q_INIT_RESOURCE(ButtonPictures);
    // A null pixmap becomes an invalid colour, so a picture that is not found fails the comparison
    // instead of reading a pixel that does not exist.
    auto colorOf = [](const QPixmap& p) { return p.isNull() ? QColor() : p.toImage().pixelColor(0, 0); };
    EXPECT_EQ(colorOf(loadPixmapForButton(QStringLiteral("both.png"))), QColor(Qt::red));
    EXPECT_EQ(colorOf(loadPixmapForButton(QStringLiteral("only-fallback.png"))), QColor(Qt::yellow));
    EXPECT_TRUE(loadPixmapForButton(QStringLiteral("missing.png")).isNull());

    const QIcon icon = iconByPrefix(QStringLiteral("plus"));
    ASSERT_FALSE(icon.isNull());
    struct Case
    {
        QIcon::Mode mode;
        QIcon::State state;
        QColor color; // invalid: no picture of its own
    };
    const Case cases[] = {
        {QIcon::Normal, QIcon::Off, Qt::red},
        {QIcon::Normal, QIcon::On, Qt::green},
        {QIcon::Active, QIcon::On, Qt::green},
        {QIcon::Active, QIcon::Off, Qt::blue},
        {QIcon::Disabled, QIcon::Off, QColor()},
        {QIcon::Disabled, QIcon::On, QColor()},
    };
    for (const Case& c : cases) {
        // pixmap() cannot show that a picture is missing, because QIcon derives one from another
        // mode or state. availableSizes() is empty when the pair has none of its own.
        const bool own = !icon.availableSizes(c.mode, c.state).isEmpty();
        EXPECT_EQ(own, c.color.isValid()) << "mode " << c.mode << " state " << c.state;
        if (own) {
            EXPECT_EQ(colorOf(icon.pixmap(QSize(8, 8), c.mode, c.state)), c.color)
                << "mode " << c.mode << " state " << c.state;
        }
    }
    // An unknown prefix gives a null icon, not one with empty pictures.
    EXPECT_TRUE(iconByPrefix(QStringLiteral("nothing")).isNull());
}

// The two tabs are set up only as siblings, with no button group, yet checking one must uncheck
// the other. The first starts checked so that the click has something to change.
TEST(DialogsTest, StyledTabsFormAGroupAndDrawTheirOutline)
{
    QWidget parent;
    parent.resize(200, 20);
    auto* first = new NurvoStyledPushBTab(&parent);
    auto* second = new NurvoStyledPushBTab(&parent);
    first->setText(QStringLiteral("Before"));
    second->setText(QStringLiteral("After"));
    first->setGeometry(0, 0, 80, 20);
    second->setGeometry(80, 0, 80, 20);
    first->setChecked(true);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // A widget's minimum size overrides setGeometry, so this confirms the height on which the
    // bottom row used below depends.
    EXPECT_EQ(first->height(), 20);

    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());

    const QRgb window = second->palette().color(QPalette::Window).rgb();
    const QRgb line =
        Nurvo::Style::Skin::getColor(Nurvo::Style::Skin::TabLineHighlight, second->palette().color(QPalette::Dark))
            .rgb();
    // With equal colours the probes could not tell an outline from the background.
    ASSERT_NE(window, line);
    const QImage grab = parent.grab().toImage();
    Nurvo::Test::keepGrab(grab, QStringLiteral("styled-tabs"));
    // The bottom row of the 20 pixel high tabs, where the baseline runs.
    const int b = 19;
    struct Probe
    {
        const char* what;
        int x, y;
        QRgb expected;
    };
    // The first tab covers x 0 to 79 and the second 80 to 159. The checked outline is inset by one
    // pixel, with its sides at 81 and 158, so the baseline still shows in the outermost columns 80
    // and 159 and is open between the sides.
    const Probe probes[] = {
        {"unchecked baseline, left", 0, b, line},
        {"unchecked baseline, middle", 40, b, line},
        {"unchecked baseline, right", 79, b, line},
        {"unchecked: no outline", 1, 5, window},
        {"checked outline, left side", 81, 5, line},
        {"checked outline, top", 120, 0, line},
        {"checked outline, right side", 158, 5, line},
        {"checked: joins the baseline left", 80, b, line},
        {"checked: joins the baseline right", 159, b, line},
        {"checked: no baseline under the text", 120, b, window},
    };
    // The mask drops the alpha byte, so only red, green and blue are compared.
    for (const Probe& p : probes)
        EXPECT_EQ(grab.pixel(p.x, p.y) & 0xffffff, p.expected & 0xffffff) << p.what;
}

namespace {

// Notes each complex control that reaches it, then lets Fusion draw it. Installed as the
// application style, it shows what the tool button style passes on and what it draws itself.
class RecordingStyle : public QProxyStyle
{
public:
    RecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawComplexControl(
        ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const override
    {
        controls.push_back(cc);
        QProxyStyle::drawComplexControl(cc, opt, p, w);
    }
    // Mutable because drawComplexControl is const in QStyle and the override still has to record.
    mutable std::vector<ComplexControl> controls;
};

// The 16 pixel size matches the icon size requested in the test below, so the icon is painted
// without scaling.
QPixmap solid(QColor color)
{
    QPixmap p(16, 16);
    p.fill(color);
    return p;
}

} // namespace

TEST(DialogsTest, ToolButtonStyleDrawsTheIconWithoutPanel)
{
    auto* recording = new RecordingStyle;
    // The application takes ownership of the style. The raw pointer stays usable until another
    // style is set at the end of the test.
    QApplication::setStyle(recording);
    NurvoToolButtonStyle style;

    // Each picture has its own colour, so the centre pixel alone tells which mode and state the
    // style chose.
    QIcon icon;
    icon.addPixmap(solid(Qt::green), QIcon::Normal, QIcon::Off);
    icon.addPixmap(solid(Qt::blue), QIcon::Normal, QIcon::On);
    icon.addPixmap(solid(Qt::magenta), QIcon::Active, QIcon::Off);
    icon.addPixmap(solid(Qt::cyan), QIcon::Disabled, QIcon::Off);

    struct Case
    {
        const char* what;
        QStyle::State state;
        QRgb centre;
    };
    // Sunken picks the On picture just as a checked button does. Hovering picks the Active picture
    // only together with auto-raise; without it the normal green one stays. A state without the
    // enabled flag gives the disabled picture.
    const Case cases[] = {
        {"normal", QStyle::State_Enabled | QStyle::State_Raised, 0xff00ff00},
        {"on", QStyle::State_Enabled | QStyle::State_On, 0xff0000ff},
        {"sunken", QStyle::State_Enabled | QStyle::State_Sunken, 0xff0000ff},
        {"hovered auto-raise", QStyle::State_Enabled | QStyle::State_AutoRaise | QStyle::State_MouseOver, 0xffff00ff},
        {"hovered without auto-raise", QStyle::State_Enabled | QStyle::State_MouseOver, 0xff00ff00},
        {"disabled", QStyle::State_None, 0xff00ffff},
    };
    for (const Case& c : cases) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionToolButton option;
        option.rect = image.rect();
        option.icon = icon;
        option.iconSize = QSize(16, 16);
        option.state = c.state;
        option.subControls = QStyle::SC_ToolButton;
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            style.drawComplexControl(QStyle::CC_ToolButton, &option, &painter, nullptr);
        }
        EXPECT_EQ(image.pixel(20, 20), c.centre) << c.what;
        // A centred 16 pixel icon in a 40 pixel image covers 12 to 27, so row 11 is the last one
        // above it and must still be white.
        EXPECT_EQ(image.pixel(20, 20 - 9), 0xffffffffu) << c.what << ": the icon is 16 pixels, centred";
        for (QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39), QPoint(1, 20)})
            EXPECT_EQ(image.pixel(corner), 0xffffffffu) << c.what << ": no panel at " << corner.x();
    }
    // Has to come before the slider is drawn, which does add an entry.
    EXPECT_TRUE(recording->controls.empty()) << "tool buttons are drawn by the style itself";

    QImage image(40, 20, QImage::Format_ARGB32);
    QStyleOptionSlider slider;
    slider.rect = image.rect();
    {
        QPainter painter(&image);
        // The counterpart: a control other than a tool button is passed on exactly once. Only the
        // record matters here, so the image is neither filled nor read.
        style.drawComplexControl(QStyle::CC_Slider, &slider, &painter, nullptr);
    }
    EXPECT_EQ(recording->controls, std::vector<QStyle::ComplexControl>{QStyle::CC_Slider});
    // Gives later tests a plain Fusion style again. This deletes the recording style, so its
    // pointer must not be used from here on.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
