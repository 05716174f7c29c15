/*
 * Builds a row of colour swatches and keeps them as a most-recent-first list that settings can
 * store. Init creates a fixed number of swatches; PushColor, Load and Save then share that list
 * and usedCount, the number of leading swatches in use. A colour picked in a swatch goes out as
 * ColorSelected and does not reorder the row; that takes a PushColor call.
 */
#include "gui/colour/RecentColors.h"

#include "datastorage/color/ColorExchangeSettings.h"
#include "datastorage/qimage/LoadResourceCursor.h"
#include "gui/colour/ColorWidget.h"
#include "services/settings/ISettings.h"
#include "services/settings/SettingsRootHolder.h"

#include <QHBoxLayout>

#include <algorithm>

namespace Nurvo::GUI {

using DataStorage::ColorExchange;

namespace {
const char* const GroupName = "Gradient/RecentColors";
}

RecentColors::RecentColors(QWidget* parent) : QWidget(parent)
{
    Init(5);
}

RecentColors::RecentColors(int count, QWidget* parent) : QWidget(parent)
{
    Init(count);
}

void RecentColors::Init(int count)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    setCursor(DataStorage::LoadResourceCursor("EyeDrop_32x32.png", 2, 15));
    const ColorWidget::sBorderDef border{QColor(131, 130, 129, 255), 1, 0, true, false};
    for (int i = 1; i <= count; ++i) {
        auto* swatch = new ColorWidget(this);
        swatch->setStyleOption(border);
        swatch->changeId = i;
        swatch->clickMode = 2;
        swatches.append(swatch);
        layout->addWidget(swatch, 0);
        // String-based connections compare argument types as text, so both signatures need the
        // full namespace, as the header spells it.
        connect(swatch, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)), this,
                SIGNAL(ColorSelected(Nurvo::DataStorage::ColorExchange)));
    }
    setLayout(layout);
}

void RecentColors::Save(ISettings& settings)
{
    SettingsRootHolder root(settings);
    settings.beginGroup(QString::fromLatin1(GroupName));
    settings.setValue(QStringLiteral("Count"), usedCount);
    for (int i = 0; i < usedCount; ++i) {
        ColorWidget* swatch = swatches[i];
        settings.beginGroup(QStringLiteral("Point_%1").arg(i));
        // An empty swatch is stored as its flag alone, so the entries after it keep their
        // positions when loaded.
        const bool empty = swatch->isEmptyColor();
        settings.setValue(QStringLiteral("Empty"), empty);
        if (!empty) {
            ColorExchange value;
            swatch->GetColor(0, 0, value);
            DataStorage::SaveColorExchange(settings, "Color", value);
        }
        settings.endGroup();
    }
    settings.endGroup();
}

// A stored Count above the strip's size is cut: of 8 saved entries a strip of 5 takes the first
// five.
void RecentColors::Load(ISettings& settings)
{
    SettingsRootHolder root(settings);
    settings.beginGroup(QString::fromLatin1(GroupName));
    // A negative count from a damaged store reads as an empty history.
    usedCount = std::clamp(settings.value(QStringLiteral("Count"), 0).toInt(), 0, int(swatches.size()));
    for (int i = 0; i < usedCount; ++i) {
        settings.beginGroup(QStringLiteral("Point_%1").arg(i));
        if (settings.value(QStringLiteral("Empty"), false).toBool())
            swatches[i]->setEmptyColor();
        else
            swatches[i]->setColor(DataStorage::LoadColorExchange(settings, "Color", ColorExchange()));
        settings.endGroup();
    }
    settings.endGroup();
}

void RecentColors::PushColor(Nurvo::DataStorage::ColorExchange color)
{
    const int n = int(swatches.size());
    const int u = usedCount;
    if (n == 0)
        return;
    auto valueOf = [this](int i) {
        ColorExchange v;
        swatches[i]->GetColor(0, 0, v);
        return v;
    };
    // An emptied first swatch keeps its old value; pushing that colour must show it again.
    if (u > 0 && !swatches[0]->isEmptyColor() && valueOf(0).IsEqual(color, false))
        return;

    // k is the slot that gives way: the first empty or exactly equal swatch, else the next unused
    // one, else the last. With A B C in 5 swatches, pushing D gives k = 3 and D A B C; pushing B
    // gives k = 1 and B A C. A full row gives k = 4 and loses its last colour.
    int k = 0;
    if (u > 0) {
        k = std::min(u, n - 1);
        for (int i = 0; i < u; ++i) {
            if (swatches[i]->isEmptyColor() || valueOf(i).IsEqual(color, false)) {
                k = i;
                break;
            }
        }
    }
    // A swatch ignores a colour that differs from its own only in alpha; the history must keep
    // each colour's own alpha, so such a swatch is emptied before it takes the colour.
    auto setExact = [this, &valueOf](int i, const ColorExchange& c) {
        if (!swatches[i]->isEmptyColor() && valueOf(i).IsEqual(c, true) && !valueOf(i).IsEqual(c, false))
            swatches[i]->setEmptyColor();
        swatches[i]->setColor(c);
    };
    // Runs from the back so that each value is read before it is overwritten. The search stopped
    // at the first empty swatch, so the sources below k all hold a shown colour.
    for (int j = k; j >= 1; --j)
        setExact(j, valueOf(j - 1));
    setExact(0, color);
    // Holds only when an unused swatch was taken; otherwise the number in use stays the same.
    if (k == u)
        usedCount = std::min(k + 1, n);
}

} // namespace Nurvo::GUI
