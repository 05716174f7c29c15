/*
 * Gives adjustments their neutral base answers and two static helpers for their panels. A kind
 * that overrides nothing accepts any colour space, equals others of its kind and asks for no
 * special pixel format. The name table is indexed by the stored type number, so its order has to
 * follow the enum; WrapWithGroup takes its frame title from it.
 */
#include "document/adjust/Adjustment.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Nurvo::Document {

namespace {

// The doubled ampersand is Qt's escape in widget titles.
const char* const kTypeNames[AdjustmentTypeCount] = {
    QT_TRANSLATE_NOOP("Adjustments", "Levels"),
    QT_TRANSLATE_NOOP("Adjustments", "Curves"),
    QT_TRANSLATE_NOOP("Adjustments", "Brigtness/Contrast"),
    QT_TRANSLATE_NOOP("Adjustments", "Hue/Saturation"),
    QT_TRANSLATE_NOOP("Adjustments", "Color Balance"),
    QT_TRANSLATE_NOOP("Adjustments", "Invert"),
    QT_TRANSLATE_NOOP("Adjustments", "Threshold"),
    QT_TRANSLATE_NOOP("Adjustments", "Posterize"),
    QT_TRANSLATE_NOOP("Adjustments", "Black && White"),
};

} // namespace

Adjustment::Adjustment() = default;

Adjustment::Adjustment(const Adjustment& other) = default;

Adjustment::~Adjustment() = default;

bool Adjustment::CompatibleColorSpace(DataStorage::ColorSpace) const
{
    return true;
}

bool Adjustment::IsEqualParameters(const Adjustment* other) const
{
    // Without parameters every adjustment of the kind gives one result; another kind never does.
    return other && other->AdjustmentType() == AdjustmentType();
}

bool Adjustment::MakeOriginDataFormat(DataStorage::ChannelSet&, DataStorage::ChannelType&,
                                      SmartPtr<CMM::cProfile>&) const
{
    return false;
}

// Both ends are tested because the argument is a plain int: 8 gives the last name, while -1 and 9
// give an empty string instead of a read outside the table.
const char* Adjustment::TypeName(int type)
{
    return type >= 0 && type < AdjustmentTypeCount ? kTypeNames[type] : "";
}

QWidget* Adjustment::WrapWithGroup(QWidget* panel, eLayerAdjustmentType type, const char* defaultsSlot)
{
    if (!panel)
        return panel;
    auto* group = new QGroupBox(QCoreApplication::translate("Adjustments", TypeName(type)));
    // Qt moves the layout and reparents its widgets into the group box.
    QLayout* inner = panel->layout();
    if (inner)
        group->setLayout(inner);
    // The string must come from SLOT() and name a slot of panel, which is the receiver of the
    // click.
    if (defaultsSlot) {
        auto* button = new QPushButton(QCoreApplication::translate("Brushes", "Defaults"));
        if (!inner) {
            inner = new QVBoxLayout;
            group->setLayout(inner);
        }
        inner->setSpacing(4);
        inner->addWidget(button);
        inner->setAlignment(button, Qt::AlignRight);
        QObject::connect(button, SIGNAL(clicked(bool)), panel, defaultsSlot);
    }
    // This works only because the group box has taken the panel's former layout: Qt refuses a
    // second layout on a widget that still has one.
    auto* outer = new QVBoxLayout(panel);
    outer->addWidget(group);
    outer->setContentsMargins(4, 4, 4, 4);
    return panel;
}

} // namespace Nurvo::Document
