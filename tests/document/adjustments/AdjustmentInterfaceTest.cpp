// The adjustment interface: kind numbers and names with their class information, equality across
// and within kinds, copies, defaults, and the frame WrapWithGroup puts around a panel.
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"

#include <QGroupBox>
#include <QLabel>
#include <QMetaClassInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace Nurvo::Test {
namespace {

using namespace Document;

// Builds a fresh, default-constructed object of six kinds on every call. The order is a contract:
// the first test pairs element i with row i of its own table, so a kind inserted here needs a row
// at the same place there.
std::vector<std::unique_ptr<Adjustment>> allKinds()
{
    std::vector<std::unique_ptr<Adjustment>> kinds;
    kinds.emplace_back(new Adjustment_BrightnessContrast);
    kinds.emplace_back(new Adjustment_Invert);
    kinds.emplace_back(new Adjustment_Threshold);
    kinds.emplace_back(new Adjustment_Posterize);
    kinds.emplace_back(new Adjustment_HueSaturation);
    kinds.emplace_back(new Adjustment_BlackAndWhite);
    return kinds;
}

// Gives null when the key is missing, which EXPECT_STREQ reports as a mismatch with the expected
// text instead of crashing. The lookup also searches base classes, so an inherited entry would be
// found too.
const char* infoOf(const QObject& o, const char* key)
{
    const QMetaObject* meta = o.metaObject();
    const int i = meta->indexOfClassInfo(key);
    return i < 0 ? nullptr : meta->classInfo(i).value();
}

TEST(AdjustmentInterfaceTest, KindNumbersNamesAndClassInformation)
{
    // The position in the array is the kind number, so "Hue/Saturation" at index 3 is the name of
    // type 3. The loop below is bounded by AdjustmentTypeCount, not by the array, so a new type
    // needs its name added here.
    const char* names[] = {"Levels", "Curves",    "Brigtness/Contrast", "Hue/Saturation", "Color Balance",
                           "Invert", "Threshold", "Posterize",          "Black && White"};
    for (int v = 0; v < AdjustmentTypeCount; ++v)
        EXPECT_STREQ(Adjustment::TypeName(v), names[v]) << v;
    // One past the last of the nine names and one below the first: both must give an empty string,
    // which EXPECT_STREQ tells apart from null.
    EXPECT_STREQ(Adjustment::TypeName(9), "");
    EXPECT_STREQ(Adjustment::TypeName(-1), "");

    struct Case
    {
        int type;
        const char* name;
        const char* icon;
    };
    // Rows follow the order of allKinds(), not the type numbers, which is why type 3 comes after
    // type 7.
    const Case cases[] = {{2, "Brigtness/Contrast", "adjustment/BrightnessContrast"},
                          {5, "Invert", "adjustment/Invert"},
                          {6, "Threshold", "adjustment/Threshold"},
                          {7, "Posterize", "adjustment/Posterize"},
                          {3, "Hue/Saturation", "adjustment/HueSaturation"},
                          {8, "Black && White", "adjustment/BlackAndWhite"}};
    const auto kinds = allKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(int(kinds[i]->AdjustmentType()), cases[i].type);
        EXPECT_STREQ(infoOf(*kinds[i], "AdjustmentName"), cases[i].name);
        EXPECT_STREQ(infoOf(*kinds[i], "AdjustmentIcon"), cases[i].icon);
        EXPECT_TRUE(kinds[i]->CompatibleColorSpace(DataStorage::ColorSpaceCMYK));
        EXPECT_TRUE(kinds[i]->objectName().isEmpty());
    }
}

TEST(AdjustmentInterfaceTest, EqualityWithinAndAcrossKinds)
{
    const auto a = allKinds();
    const auto b = allKinds();
    // The two lists hold separate objects, so equality on the diagonal comes from matching
    // defaults and not from a shared address; the other pairs differ in kind.
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            EXPECT_EQ(a[i]->IsEqualParameters(b[j].get()), i == j)
                << a[i]->AdjustmentType() << " vs " << b[j]->AdjustmentType();

    Adjustment_Threshold t50, t51;
    t51.threshold = 51;
    EXPECT_FALSE(t50.IsEqualParameters(&t51));
    Adjustment_Posterize p1, p2;
    p2.simple = 3;
    EXPECT_FALSE(p1.IsEqualParameters(&p2));
    Adjustment_BrightnessContrast b1, b2;
    b2.contrast = 0.1;
    EXPECT_FALSE(b1.IsEqualParameters(&b2));
    // Both brightness values become NaN and the contrasts are made equal again, so the NaN is the
    // only thing left that can make the two unequal.
    b1.brightness = b2.brightness = std::nan("");
    b2.contrast = 0;
    EXPECT_FALSE(b1.IsEqualParameters(&b2)); // NaN equals nothing
    // Hue/Saturation: each of the 49 floats within 1e-6, a NaN unequal.
    Adjustment_HueSaturation h1, h2;
    h2.params.ranges[Adjustment_HueSaturation::Blues].angles[3] += 9e-7f;
    EXPECT_TRUE(h1.IsEqualParameters(&h2));
    // This adds to the earlier 9e-7, leaving a difference of about 2.9e-6, which is past the 1e-6
    // limit.
    h2.params.ranges[Adjustment_HueSaturation::Blues].angles[3] += 2e-6f;
    EXPECT_FALSE(h1.IsEqualParameters(&h2));
    // Going back to the defaults removes the shifted angle. The object is then compared with
    // itself, so a shortcut that treats the same address as equal would fail here.
    h2.params = Adjustment_HueSaturation::sParams();
    h2.params.ranges[0].angles[0] = std::nanf("");
    EXPECT_FALSE(h2.IsEqualParameters(&h2));
    // Black and White: all nine exactly, the unused coloration too.
    Adjustment_BlackAndWhite w1, w2;
    w2.params.coloration = 1e-9f;
    EXPECT_FALSE(w1.IsEqualParameters(&w2));
    EXPECT_FALSE(t50.IsEqualParameters(nullptr));
}

TEST(AdjustmentInterfaceTest, ClonesCarryTheParametersAndDefaultsRestoreThem)
{
    // Each object gets at least one value away from its default; otherwise the check that a reset
    // copy differs from its source would prove nothing.
    Adjustment_Threshold t;
    t.threshold = 70;
    Adjustment_Posterize p;
    p.sample = 9;
    p.simple = 0;
    Adjustment_BrightnessContrast b;
    b.brightness = -12.5;
    b.contrast = 33.3;
    Adjustment_HueSaturation h;
    h.params.ranges[Adjustment_HueSaturation::Magentas].angles[2] = 1.0f;
    Adjustment_BlackAndWhite w;
    w.params.tintHue = 0.25f;
    for (Adjustment* a : std::initializer_list<Adjustment*>{&t, &p, &b, &h, &w}) {
        // The caller owns what Clone returns, so the unique_ptr deletes it at the end of each
        // round; c is only a view of the same object.
        std::unique_ptr<Scriptable> copy(a->Clone());
        auto* c = dynamic_cast<Adjustment*>(copy.get());
        ASSERT_NE(c, nullptr);
        // Comparing meta-object pointers shows that the copy has the same class as its source, not
        // merely a common base.
        EXPECT_EQ(c->metaObject(), a->metaObject());
        EXPECT_TRUE(c->IsEqualParameters(a));
        c->SetDefaultParams();
        // Only the copy was reset. If it shared its parameters with the source, both would now
        // hold defaults and compare equal.
        EXPECT_FALSE(c->IsEqualParameters(a));
        EXPECT_EQ(a->AdjustmentType(), c->AdjustmentType());
    }
    t.SetDefaultParams();
    p.SetDefaultParams();
    b.SetDefaultParams();
    EXPECT_EQ(t.threshold, 50);
    EXPECT_EQ(p.sample, 32);
    EXPECT_EQ(p.simple, 2);
    EXPECT_EQ(b.brightness, 0.0);
    EXPECT_EQ(b.contrast, 0.0);
    EXPECT_EQ(Adjustment_Invert().MakePropertyUI(nullptr), nullptr);
    // The ranges' defaults in degrees of the colour circle, stored as d * pi / 180 - pi.
    const int degrees[7][4] = {{180, 195, 225, 240}, {315, 345, 15, 45},   {15, 45, 75, 105},   {75, 105, 135, 165},
                               {135, 165, 195, 225}, {195, 225, 255, 285}, {255, 285, 315, 345}};
    // A range may cross the point where the stored angle wraps: in the second row 345 degrees is
    // stored as about 2.880 and 15 degrees as about -2.880, so the four values need not ascend.
    h.SetDefaultParams();
    for (int k = 0; k < 7; ++k)
        for (int m = 0; m < 4; ++m)
            EXPECT_NEAR(h.params.ranges[std::size_t(k)].angles[std::size_t(m)],
                        degrees[k][m] * 3.14159265358979 / 180 - 3.14159265358979, 1e-6)
                << k << " " << m;
    w.SetDefaultParams();
    EXPECT_EQ(w.params.red, 0.5f);
    EXPECT_EQ(w.params.yellow, 0.5f);
    EXPECT_EQ(w.params.tintHue, 0.0f);
}

// A panel with one slot, as the kinds' panels are framed.
class Panel : public QWidget
{
    Q_OBJECT
public:
    Panel()
    {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel(QStringLiteral("content"));
        layout->addWidget(label);
    }
    QLabel* label;
    int restored = 0;
public slots:
    // SLOT() passes the name as text that is looked up at run time, so renaming this or moving it
    // out of the slots section breaks the connection without a compile error.
    void OnRestoreDefaults() { ++restored; }
};

TEST(AdjustmentInterfaceTest, WrapWithGroupFramesThePanel)
{
    struct Case
    {
        eLayerAdjustmentType type;
        bool slot;
        QString title;
    };
    const Case cases[] = {{AdjustmentBlackAndWhite, true, QStringLiteral("Black & White")},
                          {AdjustmentBrightnessContrast, true, QStringLiteral("Brigtness/Contrast")},
                          {AdjustmentThreshold, false, QStringLiteral("Threshold")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Wrapping rearranges the panel's layout, so each case starts from a new one.
        Panel panel;
        // The result is the panel that was passed in, not a new outer widget.
        EXPECT_EQ(Adjustment::WrapWithGroup(&panel, c.type, c.slot ? SLOT(OnRestoreDefaults()) : nullptr), &panel);
        auto* outer = qobject_cast<QVBoxLayout*>(panel.layout());
        ASSERT_NE(outer, nullptr);
        ASSERT_EQ(outer->count(), 1);
        EXPECT_EQ(outer->contentsMargins(), QMargins(4, 4, 4, 4));
        auto* group = qobject_cast<QGroupBox*>(outer->itemAt(0)->widget());
        ASSERT_NE(group, nullptr);
        // Qt shows a doubled ampersand as one.
        EXPECT_EQ(group->title().replace(QStringLiteral("&&"), QStringLiteral("&")), c.title);
        // The content is moved into the group, not left as a direct child of the panel.
        EXPECT_EQ(panel.label->parentWidget(), group);
        const QList<QPushButton*> buttons = group->findChildren<QPushButton*>();
        EXPECT_EQ(buttons.size(), c.slot ? 1 : 0);
        if (!c.slot)
            continue;
        EXPECT_EQ(buttons.front()->text(), QStringLiteral("Defaults"));
        EXPECT_EQ(group->layout()->spacing(), 4);
        const int at = group->layout()->indexOf(buttons.front());
        EXPECT_EQ(at, group->layout()->count() - 1);
        EXPECT_EQ(group->layout()->itemAt(at)->alignment(), Qt::AlignRight);
        panel.show();
        // The click is delivered before the call returns, so the counter can be read at once.
        // Exactly 1 also rules out a slot connected twice, which would count 2.
        QTest::mouseClick(buttons.front(), Qt::LeftButton);
        EXPECT_EQ(panel.restored, 1);
    }
}

} // namespace
} // namespace Nurvo::Test

#include "AdjustmentInterfaceTest.moc"
