// The style manager's small widget services: the fake-disabled look, the editable-combo
// switch, one-pixel frame lines and forced re-layout.
#include "style/themes/StyleManager.h"

#include "style/themes/StyleManager_p.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <functional>

namespace Nurvo {
namespace Style {

namespace {

bool isSet(const QObject* object, const char* property) { return object->property(property).isValid(); }

QPalette standardPalette()
{
    const QStyle* style = installedStyle();
    return style ? style->standardPalette() : QPalette();
}

void forEachChildWidget(QWidget* widget, const std::function<void(QWidget*)>& step)
{
    const QObjectList children = widget->children();
    for (QObject* child : children)
        if (child->isWidgetType())
            step(static_cast<QWidget*>(child));
}

// Hands the fake palette down the tree. A widget with a palette of its own keeps it and its
// subtree; an explicitly disabled widget keeps the normal disabled look for its subtree.
void applyFakePalette(QWidget* widget, const QPalette& palette)
{
    if (widget->testAttribute(Qt::WA_SetPalette))
        return;
    if (isSet(widget, "FakeDisabled")) {
        widget->setPalette(palette);
        widget->setProperty("FakePalette", 1);
    } else if (widget->testAttribute(Qt::WA_ForceDisabled)) {
        widget->setPalette(standardPalette());
        widget->setProperty("FakePalette", 1);
        return;
    }
    forEachChildWidget(widget, [&palette](QWidget* child) { applyFakePalette(child, palette); });
}

void restoreFakePalette(QWidget* widget)
{
    if (isSet(widget, "FakePalette")) {
        // An empty palette makes the widget inherit again.
        widget->setPalette(QPalette());
        widget->setProperty("FakePalette", QVariant());
    }
    forEachChildWidget(widget, restoreFakePalette);
}

} // namespace

void StyleManager::SetFakeDisabled(QWidget* widget, int state, bool)
{
    if (!widget)
        return;
    if (state == 1) {
        if (isSet(widget, "FakeDisabled"))
            return;
        widget->setProperty("FakeDisabled", 1);
        QPalette palette = standardPalette();
        // Qt 5 has one colour role more than the twenty of Qt 4 (PlaceholderText): all of them.
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            palette.setBrush(QPalette::Disabled, r, QBrush(palette.color(QPalette::Active, r)));
        }
        applyFakePalette(widget, palette);
    } else if (state == -1) {
        if (!isSet(widget, "FakeDisabled"))
            return;
        widget->setProperty("FakeDisabled", QVariant());
        restoreFakePalette(widget);
    }
}

bool StyleManager::GetFakeDisabledState(const QWidget* widget, bool inherited)
{
    for (; widget; widget = widget->parentWidget()) {
        const bool marked = isSet(widget, "FakeDisabled");
        if (!marked && widget->testAttribute(Qt::WA_ForceDisabled))
            return false;
        inherited = inherited || marked;
        if (!widget->parentWidget() || widget->isWindow())
            return inherited;
    }
    return false;
}

void setEditable(QComboBox* box, bool editable, bool)
{
    if (!box || box->isEditable() == editable)
        return;
    if (editable) {
        auto* edit = new QLineEdit(box);
        box->setLineEdit(edit);
        // Finishing an edit must neither look the text up nor insert it as an item.
        QObject::disconnect(edit, SIGNAL(returnPressed()), box, SLOT(_q_returnPressed()));
        QObject::disconnect(edit, SIGNAL(editingFinished()), box, SLOT(_q_editingFinished()));
    } else {
        // The box forgets and deletes its own line edit; hiding it behind the box's back
        // would leave the box a dangling pointer.
        box->setEditable(false);
    }
    // The popup's scroll bar follows the style's popup hint; the rest of the popup's
    // geometry the box recomputes when it next opens.
    if (QAbstractItemView* view = box->findChild<QAbstractItemView*>()) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        const bool popup = box->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, box) != 0;
        view->setVerticalScrollBarPolicy(popup ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        view->doItemsLayout();
    }
    if (!box->testAttribute(Qt::WA_Resized))
        box->adjustSize();
}

void setOnePixelStyle(QFrame* frame)
{
    if (!frame)
        return;
    const int shape = frame->frameStyle() & QFrame::Shape_Mask;
    frame->setFrameStyle(shape | QFrame::Plain);
    if (shape == QFrame::HLine)
        frame->setFixedHeight(1);
    else if (shape == QFrame::VLine)
        frame->setFixedWidth(1);
    frame->setProperty("IgnoreScale", true);
}

void ForceUpdateWidget(QWidget* widget)
{
    if (!widget)
        return;
    forEachChildWidget(widget, ForceUpdateWidget);
    ForceInvalidateLayout(widget->layout());
}

void ForceInvalidateLayout(QLayout* layout)
{
    if (!layout)
        return;
    // The count is read again after every item.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (!item)
            continue;
        if (QLayout* sub = item->layout())
            ForceInvalidateLayout(sub);
        else
            item->invalidate();
    }
    layout->invalidate();
    layout->activate();
}

} // namespace Style
} // namespace Nurvo
