// The blend-mode list of combo boxes (LayerCombiner::ModesToComboBox): the blend property panel
// and every layer-effect panel show it. Kept apart from the combiner so that only this file needs
// the widgets.
#include "document/combiner/LayerCombiner.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QSignalBlocker>
#include <QVariant>

namespace Nurvo::Document {

namespace {

// The box's record of the flags it was filled for: 1 + 2 with Pass Through + 4 without Dissolve.
const char kTypeTag[] = "typeTag";
constexpr int kTagFilled = 1;
constexpr int kTagPassThrough = 2;
constexpr int kTagNoDissolve = 4;

struct sItem
{
    int mode; // 0 for a separator
    const char* name;
};

// In the order shown, Pass Through and its separator first.
const sItem kItems[] = {
    {LayerCombiner::PassThrough, QT_TRANSLATE_NOOP("Combiners", "Pass Through")},
    {0, nullptr},
    {LayerCombiner::Normal, QT_TRANSLATE_NOOP("Combiners", "Normal")},
    {LayerCombiner::Dissolve, QT_TRANSLATE_NOOP("Combiners", "Dissolve")},
    {0, nullptr},
    {LayerCombiner::Darken, QT_TRANSLATE_NOOP("Combiners", "Darken")},
    {LayerCombiner::Multiply, QT_TRANSLATE_NOOP("Combiners", "Multiply")},
    {LayerCombiner::ColorBurn, QT_TRANSLATE_NOOP("Combiners", "Color Burn")},
    {0, nullptr},
    {LayerCombiner::Lighten, QT_TRANSLATE_NOOP("Combiners", "Lighten")},
    {LayerCombiner::Screen, QT_TRANSLATE_NOOP("Combiners", "Screen")},
    {LayerCombiner::ColorDodge, QT_TRANSLATE_NOOP("Combiners", "Color Dodge")},
    {LayerCombiner::LinearDodge, QT_TRANSLATE_NOOP("Combiners", "Linear Dodge")},
    {0, nullptr},
    {LayerCombiner::Overlay, QT_TRANSLATE_NOOP("Combiners", "Overlay")},
    {LayerCombiner::SoftLight, QT_TRANSLATE_NOOP("Combiners", "Soft Light")},
    {LayerCombiner::HardLight, QT_TRANSLATE_NOOP("Combiners", "Hard Light")},
    {0, nullptr},
    {LayerCombiner::Difference, QT_TRANSLATE_NOOP("Combiners", "Difference")},
    {LayerCombiner::Exclusion, QT_TRANSLATE_NOOP("Combiners", "Exclusion")},
    {LayerCombiner::Subtract, QT_TRANSLATE_NOOP("Combiners", "Subtract")},
    {LayerCombiner::Divide, QT_TRANSLATE_NOOP("Combiners", "Divide")},
};

QString nameOf(const sItem& item)
{
    return QCoreApplication::translate("Combiners", item.name);
}

const sItem& itemOf(int mode)
{
    for (const sItem& item : kItems)
        if (item.mode == mode)
            return item;
    return kItems[0];
}

// The item holding `mode`, else the first.
int indexOf(const QComboBox* box, int mode)
{
    const int index = box->findData(mode);
    return index < 0 ? 0 : index;
}

void fill(QComboBox* box, bool passThrough, bool noDissolve)
{
    box->clear();
    for (const sItem& item : kItems) {
        if (item.mode == LayerCombiner::PassThrough) {
            if (!passThrough)
                continue;
        } else if (item.mode == LayerCombiner::Dissolve && noDissolve) {
            continue;
        }
        if (item.mode == 0) {
            // The separator after Pass Through goes with it.
            if (!passThrough && box->count() == 0)
                continue;
            box->insertSeparator(box->count());
        } else {
            box->addItem(QIcon(), nameOf(item), item.mode);
        }
    }
}

// A box filled for the flags of `tag` changed to the wanted ones.
void editInPlace(QComboBox* box, int tag, bool passThrough, bool noDissolve)
{
    if (passThrough && !(tag & kTagPassThrough)) {
        box->insertItem(0, QIcon(), nameOf(itemOf(LayerCombiner::PassThrough)), int(LayerCombiner::PassThrough));
        box->insertSeparator(1);
    } else if (!passThrough && (tag & kTagPassThrough)) {
        box->removeItem(0);
        box->removeItem(0);
    }
    if (noDissolve && !(tag & kTagNoDissolve)) {
        const int index = box->findData(int(LayerCombiner::Dissolve));
        if (index >= 0)
            box->removeItem(index);
    } else if (!noDissolve && (tag & kTagNoDissolve)) {
        const int normal = box->findData(int(LayerCombiner::Normal));
        box->insertItem(normal + 1, QIcon(), nameOf(itemOf(LayerCombiner::Dissolve)), int(LayerCombiner::Dissolve));
    }
}

} // namespace

void LayerCombiner::ModesToComboBox(QComboBox* box, bool passThrough, bool noDissolve, eMode mode)
{
    if (!box)
        return;
    const int wanted = kTagFilled + (passThrough ? kTagPassThrough : 0) + (noDissolve ? kTagNoDissolve : 0);
    const int tag = box->property(kTypeTag).toInt();
    if (tag == wanted && box->count() > 0) {
        const int current = box->currentIndex();
        if (current >= 0 && box->itemData(current) == QVariant(int(mode)))
            return;
        box->setCurrentIndex(indexOf(box, mode));
        return;
    }
    {
        const QSignalBlocker blocker(box);
        if (tag != 0 && box->count() > 0)
            editInPlace(box, tag, passThrough, noDissolve);
        else
            fill(box, passThrough, noDissolve);
        box->setProperty(kTypeTag, wanted);
        // The whole list shows without scrolling.
        box->setMaxVisibleItems(box->count());
    }
    box->setCurrentIndex(indexOf(box, mode));
}

} // namespace Nurvo::Document
