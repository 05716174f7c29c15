// The covering parameters panel of the main window: the options record shown on and read from
// the controls, the reset button and its defaults check, the texture and colour tabs, the live
// recolouring of the texture preview and the eyedropper pick that fills a colour control.
#include "app/window/PluginUI.h"

#include "app/panels/LightDir.h"
#include "app/panels/TexturePrew.h"
#include "app/panels/ViewColor.h"
#include "datastorage/qimage/LoadResourceCursor.h"
#include "dataview/window/ImageWindow.h"
#include "gui/colour/colorButton.h"
#include "gui/params/NurvoParam.h"
#include "gui/params/NurvoSlider.h"
#include "services/SignalBlocker.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFont>
#include <QMouseEvent>

#include <cmath>

using namespace Nurvo;

namespace {

// The value a control shows for `value`: the nearest position read back. Warping's 1.0 has no
// position of its own (33 reads 0.99), so the defaults are compared position by position.
double onControl(const NurvoParam* control, double value)
{
    const NurvoSlider* slider = control->sliderBox();
    return slider->convertIntToDouble(slider->convertDoubleToInt(value));
}

// What the covering reads of the texture settings; the recolour colour counts only while
// recolouring is on.
bool sameTexture(const s_palvorineOpt& a, const s_palvorineOpt& b)
{
    return a.scale == b.scale && a.angle == b.angle && a.monoColor == b.monoColor && a.lightX == b.lightX &&
           a.lightY == b.lightY && a.lightZ == b.lightZ && a.warping == b.warping &&
           (!a.monoColor || a.monoColorValue == b.monoColorValue);
}

// The eyedropper tool's own cursor, so the control that waits looks like the image does. Made
// per pick: a cursor's pixmap must not outlive the application object.
QCursor pickCursor() { return DataStorage::LoadResourceCursor("EyeDrop_32x32.png", 2, 15); }

// The control stops waiting for a colour; the image window's tool stays (the pick moves on).
void releasePickTarget(PluginUI& w)
{
    if (!w.pickTarget)
        return;
    w.pickTarget->unsetCursor();
    if (auto* button = qobject_cast<colorButton*>(w.pickTarget))
        button->setSelected(false);
    w.pickTarget = nullptr;
}

} // namespace

void PluginUI::connectPanel()
{
    connect(viewColor, SIGNAL(MouseDblClicked(QMouseEvent*)), this, SLOT(selectMonoColor(QMouseEvent*)));
    connect(viewColor, SIGNAL(clicked()), this, SLOT(pickerClicked()));
    for (QObject* param : {static_cast<QObject*>(textureScaleParam), static_cast<QObject*>(textureAngleParam),
                           static_cast<QObject*>(textureMColorButton), static_cast<QObject*>(miscBright),
                           static_cast<QObject*>(miscBalance), static_cast<QObject*>(textureCurve)})
        connect(param, SIGNAL(valueChanged(int)), this, SLOT(valueParamChanged()));
    connect(textureMColorBox, SIGNAL(toggled(bool)), this, SLOT(valueParamChanged()));
    connect(textureMColorButton, SIGNAL(clicked()), this, SLOT(pickerClicked()));
    connect(lightShade, SIGNAL(valueChanged(QPointF)), this, SLOT(valueParamChanged()));
    connect(textureImage, SIGNAL(mouseDblClickEvent()), this, SLOT(textureImage_Dbl_clicked()));
    connect(textureImage, &TexturePrew::textureFileOpened, this, [this] { takeTextureFile(); });
}

void PluginUI::toScreenFrom(const s_palvorineOpt& opt, bool checkDefs)
{
    setMonoColorMode(opt.colorMode ? 1 : 0, false);
    const bool wasRecolouring = textureMColorBox->isChecked();
    {
        const SignalBlocker blocker({viewColor, textureAngleParam, textureScaleParam, textureMColorBox,
                                     textureMColorButton, lightShade, textureCurve, miscBright, miscBalance});
        viewColor->setCurColor(opt.coverColor);
        textureAngleParam->setIntValue(opt.angle);
        textureScaleParam->setDoubleValue(opt.scale);
        textureMColorBox->setChecked(opt.monoColor);
        textureMColorButton->setEnabled(opt.monoColor);
        lightShade->setValue(QPointF(opt.lightX, opt.lightY));
        textureCurve->setDoubleValue(opt.warping);

        // The recoloured preview no longer matches the box: show the plain texture until the
        // next recolouring.
        if (dataProvider.texturePlane.width() > 0 && dataProvider.texturePlane.height() > 0 &&
            wasRecolouring != opt.monoColor) {
            dataProvider.recoloredTexture = dataProvider.texturePlane;
            coveringJob.options.monoColor = false;
            updateTexture(textureImage, dataProvider.recoloredTexture);
        }
        textureImage->setAngle(opt.angle);
        textureImage->setScale(int(std::lround(double(opt.scale) * 100.0)));
        miscBright->setDoubleValue(opt.brightness);
        miscBalance->setDoubleValue(opt.deepness);

        // What is shown is the rows' committed value. A row whose range was just set and whose
        // position did not move (the angle's 0 at start) would otherwise commit it again when
        // its spin box loses the keyboard, as after the print view, and light up the reset.
        for (NurvoParam* row : {textureAngleParam, textureScaleParam, textureCurve, miscBright, miscBalance})
            row->ParamBoxEndEditing();
    }
    if (checkDefs)
        checkDefaults();
}

void PluginUI::fromScreenTo(s_palvorineOpt& opt) const
{
    opt.colorMode = stackedTextureColor->currentIndex() == 1;
    opt.coverColor = viewColor->curColor();
    opt.scale = float(textureScaleParam->doubleValue());
    opt.angle = textureAngleParam->intValue();
    opt.monoColor = textureMColorBox->isChecked();
    opt.monoColorValue = textureMColorButton->GetButtonColor();
    const QPointF light = lightShade->value();
    opt.lightX = float(light.x());
    opt.lightY = float(light.y());
    opt.warping = float(textureCurve->doubleValue());
    opt.brightness = float(miscBright->doubleValue());
    opt.deepness = float(miscBalance->doubleValue());
}

void PluginUI::checkDefaults()
{
    s_palvorineOpt shown;
    fromScreenTo(shown);

    s_palvorineOpt defaults;
    defaults.scale = float(onControl(textureScaleParam, defaults.scale));
    defaults.warping = float(onControl(textureCurve, defaults.warping));
    defaults.brightness = float(onControl(miscBright, defaults.brightness));
    defaults.deepness = float(onControl(miscBalance, defaults.deepness));
    // The mode and the colours are choices, not settings the reset restores.
    defaults.colorMode = shown.colorMode;
    defaults.coverColor = shown.coverColor;
    defaults.monoColorValue = shown.monoColorValue;

    bool differs = shown.brightness != defaults.brightness || shown.deepness != defaults.deepness;
    if (!shown.colorMode && !sameTexture(shown, defaults))
        differs = true;
    btnAllReset->setEnabled(differs);
}

void PluginUI::on_btnAllReset_clicked()
{
    const SignalBlocker blocker({textureAngleParam, textureScaleParam, textureMColorBox, textureMColorButton,
                                 lightShade, textureCurve, miscBright, miscBalance});
    if (btnTextureSelect->isChecked()) {
        const s_palvorineOpt defaults;
        textureAngleParam->setIntValue(defaults.angle);
        textureImage->setAngle(defaults.angle);
        textureScaleParam->setIntValue(100);
        textureImage->setScale(100);
        textureMColorBox->setChecked(false);
        textureMColorButton->setEnabled(false);
        if (dataProvider.texturePlane.width() > 0 && dataProvider.texturePlane.height() > 0) {
            dataProvider.recoloredTexture = dataProvider.texturePlane;
            coveringJob.options.monoColor = false;
            updateTexture(textureImage, dataProvider.recoloredTexture);
        }
        lightShade->setValue(QPointF(defaults.lightX, defaults.lightY));
        textureCurve->setDoubleValue(defaults.warping);
    }
    miscBright->setDoubleValue(1.0);
    miscBalance->setDoubleValue(1.5);
    btnAllReset->setEnabled(false);
}

void PluginUI::setMonoColorMode(int mode)
{
    setMonoColorMode(mode, true);
}

void PluginUI::setMonoColorMode(int mode, bool checkDefs)
{
    const bool textureMode = mode == 0;
    // The tabs are an exclusive group, where unchecking the checked button is refused: the
    // mode's own tab is checked instead.
    (textureMode ? btnTextureSelect : btnColorSelect)->setChecked(true);
    QFont font = btnTextureSelect->font();
    font.setWeight(textureMode ? QFont::Bold : QFont::Normal);
    btnTextureSelect->setFont(font);
    font.setWeight(textureMode ? QFont::Normal : QFont::Bold);
    btnColorSelect->setFont(font);
    stackedTextureColor->setCurrentIndex(mode);
    textureCurve->setVisible(textureMode);
    lightShade->setVisible(textureMode);
    if (checkDefs)
        checkDefaults();
}

void PluginUI::valueParamChanged()
{
    // Any move counts, even back onto the default: the check runs only on tab changes.
    btnAllReset->setEnabled(true);
    QObject* from = sender();
    if (from != textureMColorBox && from != textureMColorButton)
        return;

    const bool on = textureMColorBox->isChecked();
    const QColor colour = textureMColorButton->GetButtonColor();
    s_palvorineOpt& memo = coveringJob.options;
    if (on == memo.monoColor && colour == memo.monoColorValue)
        return;
    if (dataProvider.texturePlane.width() <= 0 || dataProvider.texturePlane.height() <= 0) {
        memo.monoColor = on;
        memo.monoColorValue = colour;
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    coveringJob.progress.reset();
    // A cancelled recolouring keeps the memo, so the next change tries again.
    if (coveringJob.Recolor(on, colour)) {
        memo.monoColor = on;
        memo.monoColorValue = colour;
        updateTexture(textureImage, dataProvider.recoloredTexture);
    }
    QApplication::restoreOverrideCursor();
}

void PluginUI::selectMonoColor(QMouseEvent* event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    const QColor chosen = QColorDialog::getColor(viewColor->curColor(), this);
    if (chosen.isValid())
        viewColor->setCurColor(chosen);
}

void PluginUI::pickerClicked()
{
    pickerClicked(nullptr);
}

void PluginUI::pickerClicked(QWidget* target)
{
    if (!target)
        target = qobject_cast<QWidget*>(sender());
    if (!target)
        return;
    auto* button = qobject_cast<colorButton*>(target);

    if (!workSpace.Document()) {
        if (button)
            button->setSelected(false);
        return;
    }

    // A second click on the waiting control cancels the pick.
    if (target == pickTarget) {
        endColorPick();
        return;
    }

    releasePickTarget(*this);
    pickTarget = target;
    target->setCursor(pickCursor());
    if (button)
        button->setSelected(true);
    if (mainView->Tool() != &eyeDropper) {
        toolBeforePick = mainView->Tool();
        mainView->SetTool(&eyeDropper);
    }
}

void PluginUI::setEyeDropColor(QColor colour)
{
    if (!pickTarget)
        return;
    if (auto* button = qobject_cast<colorButton*>(pickTarget))
        button->SetButtonColor(colour);
    else if (auto* view = qobject_cast<ViewColor*>(pickTarget))
        view->setCurColor(colour);
    endColorPick();
}
