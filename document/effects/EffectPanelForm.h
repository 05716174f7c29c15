#pragma once

#include "datastorage/color/ColorExchange.h"
#include "document/effects/EffectEditSession.h"
#include "document/model/BaseScriptablePtr.h"

#include <QString>

#include <functional>
#include <initializer_list>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace Nurvo::GUI {
class ColorWidget;
class Param;
} // namespace Nurvo::GUI

namespace Nurvo::Document {
class LayerCombiner;
}

namespace Nurvo::Document::EffectForm {

// The skeleton every effect form shares, built in code the way uic would build it: the form's
// names, a top layout holding one group box, and the group box's three-column grid.
struct Skeleton
{
    QGroupBox* groupBox = nullptr;
    QGridLayout* grid = nullptr; // "gridLayout_2"
};
// `formClass` is the form's object name ("...UIClass"); the window title drops the "Class". The
// top layout is "verticalLayout", or with `gridTop` a grid "gridLayout" holding the box at (0, 0).
Skeleton build(QWidget* form, const char* formClass, int width, int height, const char* groupBoxName,
               bool gridTop = false);

template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Row 0's "label" and "cbBlendMode".
QComboBox* blendModeRow(const Skeleton& s, QLabel*& label, int columnSpan);
// A colour swatch: fixed 40 x 20, pointing hand.
GUI::ColorWidget* swatch(QWidget* parent, const char* name);
// A numeric control at column 0 of `row`, over `span` columns.
GUI::Param* param(const Skeleton& s, const char* name, int row, int span = 3);
// A numeric control's reports into `slot` (a SLOT of one int): every valueChanged, and also its
// finalizedValue, since a typed or stepped value that leaves the slider where it was is not
// reported as a value change. The edit step writes a value only once.
void connectValue(GUI::Param* control, QObject* receiver, const char* slot);
// A numeric control of a panel, its range and its slot (a SLOT of one int).
struct NumericControl
{
    GUI::Param* control;
    int minimum;
    int maximum;
    const char* slot;
};
// A colour swatch and its slot (a SLOT of one ColorExchange).
struct SwatchControl
{
    GUI::ColorWidget* swatch;
    const char* slot;
};
// What every panel's constructor does once its form is built: the blend combo filled with every
// mode but Pass Through and Dissolve (Normal current), the ranges set, and the blend combo (to
// OnBlendModeChanged), the controls, the swatches and "Default" (to OnDefaultPressed) connected.
// The panel's own item lists are filled before, so that building it calls no slot.
void connectPanel(QWidget* panel, QComboBox* blendMode, std::initializer_list<NumericControl> controls,
                  std::initializer_list<SwatchControl> swatches, QPushButton* defaultButton);

// A combo of the panel's own items: no icons.
QComboBox* itemCombo(const Skeleton& s, const char* name);
// The spacer in column 0 of `spacerRow` and the "Default" button at the right of the row below.
QPushButton* defaultRow(const Skeleton& s, int spacerRow);

// The status tip of the swatches: the form's translation of "HINT_ComponentCurrentColor".
void retranslateSwatch(GUI::ColorWidget* swatch, const char* context);

// The combiner as the controls show it: Normal and 1.0 without one; the opacity as clamp(value /
// maximum, 0, 1).
int modeOf(const LayerCombiner* combiner);
float opacityOf(const LayerCombiner* combiner);
float opacityFrom(int value, int maximum);
// Copy-on-write: the combiner is made the effect's own before it changes.
void setMode(shared_ptr<LayerCombiner>& combiner, int mode);
void setOpacity(shared_ptr<LayerCombiner>& combiner, float opacity);
// Shows the combiner; an unlisted mode (Dissolve, Pass Through) leaves no current item.
void showCombiner(QComboBox* mode, GUI::Param* opacity, const LayerCombiner* combiner);
// The item data of a combo's item; false for no item, which edits nothing.
bool itemData(const QComboBox* box, int index, int& value);

// Whether a control's value is the stored one: colours with their alpha.
inline bool sameValue(int a, int b)
{
    return a == b;
}
inline bool sameValue(bool a, bool b)
{
    return a == b;
}
inline bool sameValue(const DataStorage::ColorExchange& a, const DataStorage::ColorExchange& b)
{
    return a.IsEqual(b, false);
}

// The edit step of every control: nothing outside the transaction or when `same` finds the stored
// value equal; else `write` goes into a fresh copy of the effect.
template <class Kind>
void edit(EffectEditSession& session, const std::function<bool(const typename Kind::EffectParams&)>& same,
          const std::function<void(typename Kind::EffectParams&)>& write, bool applyNow)
{
    if (!session.active())
        return;
    const auto* now = qobject_cast<const Kind*>(session.current());
    if (!now || same(now->params()))
        return;
    session.change([&write](LayerEffect& e) { write(static_cast<Kind&>(e).rwParams()); }, applyNow);
}

// One field of the block set to `value`.
template <class Kind, class T, class Owner>
void editField(EffectEditSession& session, T Owner::*field, const T& value, bool applyNow)
{
    using Params = typename Kind::EffectParams;
    edit<Kind>(
        session, [&](const Params& p) { return sameValue(p.*field, value); }, [&](Params& p) { p.*field = value; },
        applyNow);
}

// A combo item's data into one field; nothing for no item.
template <class Kind, class Owner>
void editItem(EffectEditSession& session, const QComboBox* box, int index, int Owner::*field, bool applyNow)
{
    int value = 0;
    if (session.active() && itemData(box, index, value))
        editField<Kind>(session, field, value, applyNow);
}

// The combiner's mode from the blend combo's item, and its opacity from a control of 0..maximum.
template <class Kind> void editMode(EffectEditSession& session, const QComboBox* box, int index, bool applyNow)
{
    using Params = typename Kind::EffectParams;
    int mode = 0;
    if (!session.active() || !itemData(box, index, mode))
        return;
    edit<Kind>(
        session, [mode](const Params& p) { return modeOf(p.combiner.get()) == mode; },
        [mode](Params& p) { setMode(p.combiner, mode); }, applyNow);
}

template <class Kind> void editOpacity(EffectEditSession& session, int value, int maximum, bool applyNow)
{
    using Params = typename Kind::EffectParams;
    const float opacity = opacityFrom(value, maximum);
    edit<Kind>(
        session, [opacity](const Params& p) { return opacityOf(p.combiner.get()) == opacity; },
        [opacity](Params& p) { setOpacity(p.combiner, opacity); }, applyNow);
}

// Default: the whole block replaced by `defaults` unless equal already.
template <class Kind> bool restore(EffectEditSession& session, const typename Kind::EffectParams& defaults)
{
    if (!session.active())
        return false;
    const auto* now = qobject_cast<const Kind*>(session.current());
    if (!now || now->params() == defaults)
        return false;
    session.change([&defaults](LayerEffect& e) { static_cast<Kind&>(e).rwParams() = defaults; }, false);
    return true;
}

// start: the transaction opened and the starting effect shown.
template <class Kind, class Panel> void start(Panel& panel, EffectEditSession& session, WorkSpace* ws)
{
    session.begin(ws);
    if (const auto* effect = qobject_cast<const Kind*>(session.starting()))
        panel.ParamsToUI(effect->params());
}

// Default: the block written unless equal already, then shown.
template <class Kind, class Panel>
void restoreDefaults(Panel& panel, EffectEditSession& session, const typename Kind::EffectParams& defaults)
{
    if (restore<Kind>(session, defaults))
        panel.ParamsToUI(defaults);
}

} // namespace Nurvo::Document::EffectForm
