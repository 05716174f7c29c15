// Interface scaling: the screen limit and the automatic scale through the screen seam, the
// scale choices, the saved scale, and real widget trees rescaled from their unscaled values.
#include "style/StyleTestSupport.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <limits>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

using StyleScalingTest = StyleTest;

// The separator's empty text is collected too, so positions match the combo box and mid(2) below
// drops "Auto" and the separator.
QStringList texts(const QComboBox& box)
{
    QStringList t;
    for (int i = 0; i < box.count(); ++i)
        t << box.itemText(i);
    return t;
}

TEST_F(StyleScalingTest, ScreenLimitsTheScaleAndTheOfferedPercentages)
{
    struct Case
    {
        QSize desktop;
        double limit;
        QStringList offered; // after "Auto" and the separator
    };
    // The steps on offer are cut off at the screen's limit, so 1440 by 900 ends at "150%". The
    // largest desktop gets the same limit of 3 as 2560 by 1440, and the smallest still keeps 100%.
    const Case cases[] = {
        {{1024, 768}, 1.25, {"100%", "125%"}},
        {{1440, 900}, 1.5, {"100%", "125%", "150%"}},
        {{1920, 1080}, 2, {"100%", "125%", "150%", "175%", "200%"}},
        {{2560, 1440}, 3, {"100%", "125%", "150%", "175%", "200%", "250%", "300%"}},
        {{800, 600}, 1, {"100%"}},
        {{7680, 4320}, 3, {"100%", "125%", "150%", "175%", "200%", "250%", "300%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktop.width() << "x" << c.desktop.height());
        ScopedScreen screen(c.desktop);
        EXPECT_EQ(StyleManager::ScreenLimit(), c.limit);
        QComboBox box;
        FillUIScaleCombo(&box);
        ASSERT_GE(box.count(), 2);
        EXPECT_EQ(box.itemText(0), QStringLiteral("Auto"));
        // The item data holds the scale as a double, with 0 for the automatic scale, the same
        // value the next test passes to install.
        EXPECT_EQ(box.itemData(0), QVariant(0.0));
        EXPECT_EQ(box.itemData(1, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
        EXPECT_EQ(texts(box).mid(2), c.offered);
        // The last step is the limit itself: for 1024 by 768 the entry "125%" carries 1.25.
        // Comparing doubles exactly works because quarter steps have an exact binary form.
        EXPECT_EQ(box.itemData(box.count() - 1).toDouble(), c.limit);
        // Any request is limited by the screen, also on installation.
        install(QStringLiteral("DarkStyle"), 3);
        EXPECT_EQ(StyleManager::StyleScale(), c.limit);
    }
}

TEST_F(StyleScalingTest, AutomaticScaleDividesTheLogicalResolutionBy96)
{
    struct Case
    {
        QSize desktop;
        double dpi;
        double scale;
    };
    // The quotient is held between 1 and the screen's limit: 120 / 96 gives 1.25, 72 / 96 gives
    // 0.75 and is raised to 1, and 192 / 96 gives 2, of which 1024 by 768 allows 1.25. A
    // resolution of 0 also ends at 1.
    const Case cases[] = {
        {{1920, 1080}, 96, 1},    {{1920, 1080}, 120, 1.25}, {{1920, 1080}, 72, 1},
        {{1920, 1080}, 144, 1.5}, {{1024, 768}, 192, 1.25},  {{3840, 2160}, 240, 2.5},
        {{1920, 1080}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktop.width() << "x" << c.desktop.height() << " at " << c.dpi);
        ScopedScreen screen(c.desktop, c.dpi);
        EXPECT_EQ(StyleManager::NativeScale(), c.scale);
        // 0 asks for the automatic scale.
        install(QStringLiteral("MidStyle"), 0);
        EXPECT_EQ(StyleManager::StyleScale(), c.scale);
    }
}

TEST_F(StyleScalingTest, SavedScaleIsLimitedAndTheComboOffersTheScaleInForce)
{
    ScopedScreen screen(QSize(1920, 1080));
    struct Case
    {
        QVariant saved; // invalid: nothing stored
        double installed;
        const char* selected;
    };
    // NaN compares false with every number, so comparing against a lower and an upper bound does
    // not sort it out; its row requires the automatic scale.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The setting may hold text or a number: "1.5" and 1.75 are both taken. 1.1 must come back
    // exactly, not rounded to a step, and the combo box shows "Auto" because no entry matches it.
    const Case cases[] = {
        {QVariant(), 1, "Auto"},
        {0.0, 1, "Auto"},
        {QStringLiteral("1.5"), 1.5, "150%"},
        {1.75, 1.75, "175%"},
        // Above the screen's limit: installed at the limit, and the combo box offers that
        // scale, so accepting the preferences unchanged keeps it.
        {3.0, 2, "200%"},
        {QStringLiteral("2.5"), 2, "200%"},
        // Not a step: installed as asked, shown as "Auto".
        {1.1, 1.1, "Auto"},
        // Not a usable number: automatic.
        {QStringLiteral("wide"), 1, "Auto"},
        {nan, 1, "Auto"},
        {-2.0, 1, "Auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.toString().toStdString());
        ScopedSetting saved(QStringLiteral("UIScale"), c.saved);
        // No scale is passed, so the saved setting decides, which is why it has to be in place
        // before this call.
        StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("DarkStyle")));
        EXPECT_EQ(StyleManager::StyleScale(), c.installed);
        QComboBox box;
        FillUIScaleCombo(&box);
        EXPECT_EQ(box.currentText(), QLatin1String(c.selected));
    }
}

TEST_F(StyleScalingTest, WidgetSizesScaleFromTheirDesignedValues)
{
    // The widgets cover a minimum in both directions, no limit, and a fixed height, which Qt keeps
    // as equal minimum and maximum heights with the width left free.
    QWidget widget;
    widget.setMinimumSize(100, 20);
    QWidget plain;
    QWidget fixedHeight;
    fixedHeight.setFixedHeight(24);

    struct Case
    {
        double scale;
        QSize minimum, fixedMaximum;
    };
    // The same widgets pass through these scales in order without a reset, so errors would build
    // up: 1.25 after 1.5 must give 125, where scaling the current 150 would give 187.
    const Case cases[] = {
        {1.5, {150, 30}, {QWIDGETSIZE_MAX, 36}},
        // From the designed size, not from 150 by 30.
        {1.25, {125, 25}, {QWIDGETSIZE_MAX, 30}},
        {2, {200, 40}, {QWIDGETSIZE_MAX, 48}},
        {1, {100, 20}, {QWIDGETSIZE_MAX, 24}},
        {3, {300, 60}, {QWIDGETSIZE_MAX, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        for (QWidget* w : {&widget, &plain, &fixedHeight})
            StyleManager::RescaleWidget(w, c.scale, true);
        EXPECT_EQ(widget.minimumSize(), c.minimum);
        // The rescale keeps the unscaled size in this property. It must stay at 100 by 20 at every
        // scale, since the next size is computed from it.
        EXPECT_EQ(widget.property("MinSizeScaled"), QVariant(QSize(100, 20)));
        EXPECT_FALSE(widget.property("MaxSizeScaled").isValid());
        // Default sizes store nothing and never change.
        EXPECT_EQ(plain.minimumSize(), QSize(0, 0));
        EXPECT_EQ(plain.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        EXPECT_TRUE(plain.dynamicPropertyNames().isEmpty());
        // A fixed height scales as a whole; the unbounded width stays unbounded.
        EXPECT_EQ(fixedHeight.maximumSize(), c.fixedMaximum);
        EXPECT_EQ(fixedHeight.minimumSize(), QSize(0, c.fixedMaximum.height()));
    }
}

TEST_F(StyleScalingTest, LayoutsScaleMarginsSpacingsAndGridLines)
{
    QWidget widget;
    // Qt takes margins and spacings that are not set from the style, so without explicit values
    // the expected numbers would depend on the installed one.
    auto* box = new QVBoxLayout(&widget);
    box->setContentsMargins(9, 9, 9, 9);
    box->setSpacing(6);
    auto* grid = new QGridLayout;
    box->addLayout(grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(10);
    for (int row = 0; row < 3; ++row)
        grid->addWidget(new QLabel(QStringLiteral("row")), row, 0);
    grid->setRowMinimumHeight(1, 24);
    grid->setColumnMinimumWidth(0, 30);
    auto* form = new QFormLayout;
    box->addLayout(form);
    form->setVerticalSpacing(5);
    form->setHorizontalSpacing(7);

    StyleManager::RescaleWidget(&widget, 1.5, false);
    // Fractions are dropped: 9 * 1.5 = 13.5 becomes 13, and the form's spacings of 5 and 7 become
    // 7 and 10 further down.
    EXPECT_EQ(box->contentsMargins(), QMargins(13, 13, 13, 13));
    EXPECT_EQ(box->spacing(), 9);
    EXPECT_EQ(box->property("MarginsScaled"), QVariant(QRect(9, 9, 9, 9)));
    EXPECT_EQ(grid->verticalSpacing(), 6);
    EXPECT_EQ(grid->horizontalSpacing(), 15);
    // One unscaled minimum per row, joined by commas, with 0 for a row that has none.
    EXPECT_EQ(grid->property("MinRowScaled"), QVariant(QStringLiteral("0,24,0")));
    EXPECT_EQ(grid->rowMinimumHeight(1), 36);
    EXPECT_EQ(grid->columnMinimumWidth(0), 45);
    // Margins of 0 store nothing.
    EXPECT_FALSE(grid->property("MarginsScaled").isValid());
    EXPECT_EQ(form->verticalSpacing(), 7);
    EXPECT_EQ(form->horizontalSpacing(), 10);

    // A fourth row: the stored rows no longer fit, so the rows stay as they are.
    grid->addWidget(new QLabel(QStringLiteral("row")), 3, 0);
    StyleManager::RescaleWidget(&widget, 2, false);
    // Still 24 * 1.5 from the call before, where 24 * 2 would be 48. The number of columns is
    // unchanged, so their minimum moves on to 30 * 2 = 60.
    EXPECT_EQ(grid->rowMinimumHeight(1), 36);
    EXPECT_EQ(grid->columnMinimumWidth(0), 60);
    EXPECT_EQ(grid->verticalSpacing(), 8);
    EXPECT_EQ(box->contentsMargins(), QMargins(18, 18, 18, 18));

    // Back at 1 the designed numbers return exactly, although 13.5 was cut to 13 on the way,
    // because scaling starts from the stored values.
    StyleManager::RescaleWidget(&widget, 1, false);
    EXPECT_EQ(box->contentsMargins(), QMargins(9, 9, 9, 9));
    EXPECT_EQ(box->spacing(), 6);
    EXPECT_EQ(grid->horizontalSpacing(), 10);
    EXPECT_EQ(form->verticalSpacing(), 5);
}

// panel (minimum 100 by 20, layout margins 9) > nested layout (margins 4) > child (50 by 10)
struct Panel
{
    // Must stay declared before the layout: members are initialised in order of declaration, and
    // the layout's initialiser takes this widget as its parent.
    QWidget panel;
    QVBoxLayout* layout = new QVBoxLayout(&panel);
    QVBoxLayout* nested = new QVBoxLayout;
    QWidget* child = new QWidget;
    Panel()
    {
        panel.setMinimumSize(100, 20);
        layout->setContentsMargins(9, 9, 9, 9);
        layout->addLayout(nested);
        nested->setContentsMargins(4, 4, 4, 4);
        nested->addWidget(child);
        child->setMinimumSize(50, 10);
    }
};

TEST_F(StyleScalingTest, IgnoreScaleAndNonRecursiveRescaleLimitWhatScales)
{
    struct Case
    {
        const char* name;
        void (*prepare)(Panel&);
        bool recursive;
        QSize panel, child;
        int margin, nestedMargin;
    };
    // At scale 2 a number that takes part doubles and one left out keeps its designed value. The
    // plain mark spares the panel's own size but not its layouts or child. A rescale that is not
    // recursive still reaches the nested layout, but not the child widget.
    const Case cases[] = {
        {"everything", [](Panel&) {}, true, {200, 40}, {100, 20}, 18, 8},
        {"panel ignored", [](Panel& p) { StyleManager::SetIgnoreScaling(&p.panel, true, false); }, true, {100, 20},
         {100, 20}, 18, 8},
        {"panel ignored recursively", [](Panel& p) { StyleManager::SetIgnoreScaling(&p.panel, true, true); }, true,
         {100, 20}, {50, 10}, 9, 4},
        {"mark removed again",
         [](Panel& p) {
             StyleManager::SetIgnoreScaling(&p.panel, true, true);
             StyleManager::SetIgnoreScaling(&p.panel, false, true);
         },
         true, {200, 40}, {100, 20}, 18, 8},
        {"not recursive", [](Panel&) {}, false, {200, 40}, {50, 10}, 18, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p;
        c.prepare(p);
        StyleManager::RescaleWidget(&p.panel, 2, c.recursive);
        EXPECT_EQ(p.panel.minimumSize(), c.panel);
        EXPECT_EQ(p.child->minimumSize(), c.child);
        EXPECT_EQ(p.layout->contentsMargins().left(), c.margin);
        EXPECT_EQ(p.nested->contentsMargins().left(), c.nestedMargin);
    }
}

TEST_F(StyleScalingTest, ApplicationFontFollowsTheScaleOfTheSkinnedStyle)
{
    // The font and the stored size belong to the whole application, so both are saved here and put
    // back at the end.
    const QFont original = QApplication::font();
    const QVariant base = application()->property("FontSizeScaled");
    // An invalid value removes a dynamic property, so the installation below has to store the base
    // size of 12 itself.
    application()->setProperty("FontSizeScaled", QVariant());

    install(QStringLiteral("MidStyle"), 1.5);
    EXPECT_EQ(application()->property("FontSizeScaled"), QVariant(12));
    EXPECT_EQ(QApplication::font().pixelSize(), 18);
    // Changed in place, through the style's polish of the application.
    StyleManager::applyScale(2);
    EXPECT_EQ(QApplication::font().pixelSize(), 24);
    // With the base at 10 and the scale still 2, a result of 20 shows that the font follows the
    // property and not its current 24 pixels.
    application()->setProperty("FontSizeScaled", 10);
    StyleManager::RescaleApplicationFont(application());
    EXPECT_EQ(QApplication::font().pixelSize(), 20);

    application()->setProperty("FontSizeScaled", base);
    QApplication::setFont(original);
}

TEST_F(StyleScalingTest, WithoutSkinnedStyleTheScaleIsOneAndOnlyTopLevelsFollow)
{
    QWidget window;
    window.setMinimumSize(100, 20);
    install(QStringLiteral("NurvoOldStyle"), 2);
    // Two scales part ways here: StyleScale reports 1 for a style that is not skinned, while the
    // application keeps the 2 that was asked for.
    EXPECT_EQ(StyleManager::StyleScale(), 1.0);
    // Installing still rescales the top-level widgets by the scale asked for.
    EXPECT_EQ(window.minimumSize(), QSize(200, 40));
    EXPECT_EQ(application()->styleScale, 2.0);

    QWidget other;
    other.setMinimumSize(10, 10);
    // This overload is given no scale, and with StyleScale at 1 it neither resizes the widget nor
    // stores a size.
    StyleManager::RescaleWidget(&other, true);
    EXPECT_EQ(other.minimumSize(), QSize(10, 10));
    EXPECT_FALSE(other.property("MinSizeScaled").isValid());

    QSignalSpy changed(application(), &NurvoApplication::styleChanged);
    StyleManager::applyScale(1.5);
    // 100 * 1.5 from the stored size, not from the current 200.
    EXPECT_EQ(window.minimumSize(), QSize(150, 30));
    EXPECT_EQ(application()->styleScale, 1.5);
    EXPECT_EQ(StyleManager::StyleScale(), 1.0);
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
