/*
 * Builds the two-page form of a shapes layer panel: fill controls on the first tab, stroke
 * controls on the second. setupUi creates the widgets and layouts from top to bottom with the
 * small helpers below and leaves a pointer to each named one in a public member, through which the
 * panel's code reaches it. Widgets get their page as parent when created, while nested layouts are
 * owned once they are added to an outer one. Texts are left out during building and filled in by
 * retranslateUi, which therefore needs all the pointers set first.
 */
#include "document/panels/Ui_ShapesLayerUIClass.h"

#include "gui/colour/ColorPalette.h"
#include "gui/colour/ColorWidget.h"
#include "gui/colour/GradientEdit.h"
#include "gui/colour/RecentColors.h"
#include "gui/params/Param.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes an empty 30x30 button; icon and click handling are left to the caller. With `fixed` the
// maximum equals the minimum, so the size is locked; without it the button may grow, as rbBgrNone
// and btnPenStyle can.
QToolButton* toolButton(QWidget* parent, const char* name, bool checkable, bool fixed)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setCheckable(checkable);
    button->setMinimumSize(30, 30);
    if (fixed)
        button->setMaximumSize(30, 30);
    return button;
}

// Returns the pointer with its own type, so creating, naming and storing a widget fit in one
// assignment. The object name is what findChild, style sheets and connectSlotsByName look up.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Prepares a nested layout. Its margins are zero because the page layout already supplies the
// border; otherwise the insets would add up at each level.
template <class L>
L* layout(L* l, const char* name, int spacing)
{
    l->setObjectName(QLatin1String(name));
    l->setSpacing(spacing);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

// A page of the tab widget: margins 4, spacing 4.
QVBoxLayout* pageLayout(QWidget* page, const char* name)
{
    auto* l = new QVBoxLayout(page);
    l->setObjectName(QLatin1String(name));
    l->setSpacing(4);
    l->setContentsMargins(4, 4, 4, 4);
    return l;
}

} // namespace

// Call once per panel: QWidget accepts one top-level layout, so a second run could not install its
// own.
void Ui_ShapesLayerUIClass::setupUi(QWidget* panel)
{
    using namespace Nurvo::GUI;
    // A name the caller has already set is kept, so style sheets and lookups that use it go on
    // working.
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("ShapesLayerUIClass"));
    panel->resize(230, 369);
    panel->setMinimumSize(230, 100);

    verticalLayout_2 = new QVBoxLayout(panel);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    tbFillMode = named(new QTabWidget(panel), "tbFillMode");
    tbFillMode->setTabShape(QTabWidget::Triangular);
    // Without scroll buttons the tab bar asks for the full width of its tabs, so long translated
    // titles can widen the panel.
    tbFillMode->setUsesScrollButtons(false);

    // --- fill page ---
    Bgr = named(new QWidget(), "Bgr");
    verticalLayout_4 = pageLayout(Bgr, "verticalLayout_4");

    gridLayout = layout(new QGridLayout(), "gridLayout", 6);
    // Mode buttons fill column 0, one per row. Nothing here makes them exclusive: checking one
    // leaves the others as they are, so the code using the form has to keep them in step.
    rbBgrNone = toolButton(Bgr, "rbBgrNone", true, false);
    rbBgrSolidColor = toolButton(Bgr, "rbBgrSolidColor", true, true);
    rbBgrGradient = toolButton(Bgr, "rbBgrGradient", true, true);
    bgrColorPalette = named(new ColorPalette(Bgr), "bgrColorPalette");
    bgrColorPalette->setMinimumHeight(60);
    gridLayout->addWidget(rbBgrNone, 0, 0);
    gridLayout->addWidget(rbBgrSolidColor, 1, 0);
    gridLayout->addWidget(rbBgrGradient, 2, 0);
    // Row 0, column 1, spanning two rows and two columns: the palette stands beside the first two
    // mode buttons, leaving row 2 for the swatch and recent colours.
    gridLayout->addWidget(bgrColorPalette, 0, 1, 2, 2);
    horizontalLayout2 = layout(new QHBoxLayout(), "horizontalLayout2", 4);
    bnBgrSolidColor = named(new ColorWidget(Bgr), "bnBgrSolidColor");
    bnBgrSolidColor->setMinimumSize(40, 26);
    horizontalLayout2->addWidget(bnBgrSolidColor);
    verticalLayout1 = layout(new QVBoxLayout(), "verticalLayout1", 0);
    bgrRecentColors = named(new RecentColors(Bgr), "bgrRecentColors");
    bgrRecentColors->setMinimumHeight(15);
    verticalLayout1->addWidget(bgrRecentColors);
    // Stretch 1 gives spare width to the recent colours; the swatch has stretch 0.
    horizontalLayout2->addLayout(verticalLayout1, 1);
    gridLayout->addLayout(horizontalLayout2, 2, 1, 1, 2);
    verticalLayout_4->addLayout(gridLayout);

    verticalLayout = layout(new QVBoxLayout(), "verticalLayout", 2);
    bgrGradientEdit = named(new GradientEdit(Bgr), "bgrGradientEdit");
    bgrGradientEdit->setMinimumHeight(24);
    verticalLayout->addWidget(bgrGradientEdit);
    horizontalLayout_4 = layout(new QHBoxLayout(), "horizontalLayout_4", 2);
    btnBgrReverse = toolButton(Bgr, "btnBgrReverse", true, true);
    btnBgrGradientType = toolButton(Bgr, "btnBgrGradientType", false, true);
    chBgrDither = named(new QCheckBox(Bgr), "chBgrDither");
    horizontalLayout_4->addWidget(btnBgrReverse);
    horizontalLayout_4->addWidget(btnBgrGradientType);
    horizontalLayout_4->addWidget(chBgrDither);
    horizontalLayout_4->addStretch(1);
    verticalLayout->addLayout(horizontalLayout_4);
    horizontalLayout_5 = layout(new QHBoxLayout(), "horizontalLayout_5", 2);
    chBgrLayerAlign = named(new QCheckBox(Bgr), "chBgrLayerAlign");
    horizontalLayout_5->addWidget(chBgrLayerAlign);
    verticalLayout->addLayout(horizontalLayout_5);
    horizontalLayout_2 = layout(new QHBoxLayout(), "horizontalLayout_2", 2);
    sBgrGradientScale = named(new QLabel(Bgr), "sBgrGradientScale");
    sBgrGradientScale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vBgrGradientScale = named(new QSpinBox(Bgr), "vBgrGradientScale");
    vBgrGradientScale->setMinimumWidth(49);
    // The range must precede the value. A new QSpinBox runs from 0 to 99, so setValue(100) before
    // this line would be clamped to 99.
    vBgrGradientScale->setRange(10, 150);
    vBgrGradientScale->setValue(100);
    sBgrGradientRotate = named(new QLabel(Bgr), "sBgrGradientRotate");
    sBgrGradientRotate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vBgrGradientRotate = named(new QDoubleSpinBox(Bgr), "vBgrGradientRotate");
    vBgrGradientRotate->setDecimals(2);
    vBgrGradientRotate->setRange(0, 360);
    // Both labels share the spare width and align right, which keeps their text next to the spin
    // box that follows.
    horizontalLayout_2->addWidget(sBgrGradientScale, 1);
    horizontalLayout_2->addWidget(vBgrGradientScale);
    horizontalLayout_2->addWidget(sBgrGradientRotate, 1);
    horizontalLayout_2->addWidget(vBgrGradientRotate);
    verticalLayout->addLayout(horizontalLayout_2);
    verticalLayout_4->addLayout(verticalLayout);

    vBgrOpacity = named(new Param(Bgr), "vBgrOpacity");
    vBgrOpacity->setRange(0, 100);
    vBgrOpacity->setUsedDefferedValueChanged(true);
    verticalLayout_4->addWidget(vBgrOpacity);
    vBgrSmooth = named(new Param(Bgr), "vBgrSmooth");
    vBgrSmooth->setRange(0, 100);
    verticalLayout_4->addWidget(vBgrSmooth);
    // Takes up the spare height, pushing the Defaults row to the bottom of the page.
    verticalLayout_4->addStretch(1);
    horizontalLayout = layout(new QHBoxLayout(), "horizontalLayout", 5);
    horizontalLayout->addStretch(1);
    btnDefaultsBgr = named(new QPushButton(Bgr), "btnDefaultsBgr");
    horizontalLayout->addWidget(btnDefaultsBgr);
    verticalLayout_4->addLayout(horizontalLayout);
    // Bgr was created without a parent; the tab widget takes ownership here. The title stays empty
    // until retranslateUi.
    tbFillMode->addTab(Bgr, QString());

    // --- stroke page ---
    Pen = named(new QWidget(), "Pen");
    verticalLayout_9 = pageLayout(Pen, "verticalLayout_9");

    gridLayout_2 = layout(new QGridLayout(), "gridLayout_2", 6);
    // setSpacing in the helper sets both directions of a grid to 6, so this override has to come
    // after it.
    gridLayout_2->setVerticalSpacing(4);
    rbPenNone = toolButton(Pen, "rbPenNone", true, true);
    rbPenSolidColor = toolButton(Pen, "rbPenSolidColor", true, true);
    penColorPalette = named(new ColorPalette(Pen), "penColorPalette");
    penColorPalette->setMinimumHeight(60);
    gridLayout_2->addWidget(rbPenNone, 0, 0);
    gridLayout_2->addWidget(rbPenSolidColor, 1, 0);
    gridLayout_2->addWidget(penColorPalette, 0, 1, 2, 1);
    horizontalLayout2_2 = layout(new QHBoxLayout(), "horizontalLayout2_2", 4);
    bnPenSolidColor = named(new ColorWidget(Pen), "bnPenSolidColor");
    bnPenSolidColor->setMinimumSize(40, 26);
    penRecentColors = named(new RecentColors(Pen), "penRecentColors");
    penRecentColors->setMinimumHeight(15);
    horizontalLayout2_2->addWidget(bnPenSolidColor);
    horizontalLayout2_2->addWidget(penRecentColors, 1);
    gridLayout_2->addLayout(horizontalLayout2_2, 2, 1);
    verticalLayout_9->addLayout(gridLayout_2);

    vPenWidth = named(new Param(Pen), "vPenWidth");
    vPenWidth->setRange(1, 1000);
    vPenWidth->setUsedDefferedValueChanged(true);
    verticalLayout_9->addWidget(vPenWidth);
    verticalLayout_9->addStretch(1);
    horizontalLayout_3 = layout(new QHBoxLayout(), "horizontalLayout_3", 5);
    btnPenCapStyle = toolButton(Pen, "btnPenCapStyle", false, true);
    btnPenJoinStyle = toolButton(Pen, "btnPenJoinStyle", false, true);
    btnPenStyle = toolButton(Pen, "btnPenStyle", false, false);
    btnDefaultsPen = named(new QPushButton(Pen), "btnDefaultsPen");
    horizontalLayout_3->addWidget(btnPenCapStyle);
    horizontalLayout_3->addWidget(btnPenJoinStyle);
    horizontalLayout_3->addWidget(btnPenStyle);
    horizontalLayout_3->addStretch(1);
    horizontalLayout_3->addWidget(btnDefaultsPen);
    verticalLayout_9->addLayout(horizontalLayout_3);
    tbFillMode->addTab(Pen, QString());

    verticalLayout_2->addWidget(tbFillMode);

    // Must follow both addTab calls, since the tab titles are set through indexOf on the pages.
    retranslateUi(panel);
    tbFillMode->setCurrentIndex(0);
    // Matches slots named on_<object name>_<signal> against the panel's children, so it runs after
    // all names are set. Slots named otherwise need an explicit connect.
    QMetaObject::connectSlotsByName(panel);
}

// Touches texts only, so it can be called again after a language change without disturbing values
// or layout. It requires setupUi to have run, as it uses the members and not its argument.
void Ui_ShapesLayerUIClass::retranslateUi(QWidget*)
{
    // The context string and source text together form the lookup key; when no translation is
    // installed the source text itself is shown.
    auto tr = [](const char* text) { return QCoreApplication::translate("ShapesLayerUIClass", text); };
    tbFillMode->setTabText(tbFillMode->indexOf(Bgr), tr("Shape Fill"));
    tbFillMode->setTabText(tbFillMode->indexOf(Pen), tr("Stroke Color"));
    for (Nurvo::GUI::ColorWidget* swatch : {bnBgrSolidColor, bnPenSolidColor}) {
        swatch->setToolTip(tr("Font Color"));
        swatch->setStatusTip(tr("HINT_ComponentCurrentColor"));
    }
    chBgrDither->setText(tr("Dither"));
    chBgrLayerAlign->setText(tr("Align with Layer"));
    sBgrGradientScale->setText(tr("Scale"));
    // A suffix is display only: the box shows 100% while value() returns 100.
    vBgrGradientScale->setSuffix(tr("%"));
    vBgrGradientScale->setToolTip(tr("Intend First Line"));
    // The trailing space is part of the key, so trimming it would lose existing translations.
    sBgrGradientRotate->setText(tr("Rotate "));
    vBgrGradientRotate->setSuffix(QStringLiteral(" \u00ba"));
    vBgrOpacity->setText(tr("Opacity"));
    vBgrSmooth->setText(tr("Smooth"));
    vPenWidth->setText(tr("Width"));
    btnDefaultsBgr->setText(tr("Defaults"));
    btnDefaultsPen->setText(tr("Defaults"));
}
