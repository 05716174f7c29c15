/*
 * Builds a small property panel and edits one artistic layer through it inside a work-space
 * transaction. The constructor copies the layer's values as a baseline and fills the controls;
 * start opens the transaction and obtains the holder to write to; a control's signal then writes
 * the control values to that holder, updates its plane and invalidates the layer. accept ends the
 * transaction, committing only if asked to and if the values differ from the baseline.
 */
#include "document/panels/ArtisticLayerUI.h"

#include "document/model/tBufferMgr.h"
#include "document/workspace/WorkSpace.h"
#include "gui/colour/colorButton.h"
#include "gui/params/NurvoParam.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

using Nurvo::DataStorage::ColorExchange;

void Ui_ArtisticLayerUIClass::setupUi(QWidget* panel)
{
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("ArtisticLayerUIClass"));
    panel->setMinimumSize(QSize(230, 100));

    verticalLayout_2 = new QVBoxLayout(panel);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(4, 4, 4, 4);

    grpBackground = new QGroupBox(panel);
    grpBackground->setObjectName(QStringLiteral("grpBackground"));
    // The check box in the title is the background switch; while it is off, Qt disables the
    // controls inside.
    grpBackground->setCheckable(true);
    grpBackground->setChecked(false);
    verticalLayout_3 = new QVBoxLayout(grpBackground);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(6);
    verticalLayout_3->setContentsMargins(4, 0, 4, 4);

    colorOpacity = new NurvoParam(grpBackground);
    colorOpacity->setObjectName(QStringLiteral("colorOpacity"));
    verticalLayout_3->addWidget(colorOpacity);

    // Made without a parent: addLayout below takes ownership.
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    btnColor1 = new colorButton(grpBackground);
    btnColor1->setObjectName(QStringLiteral("btnColor1"));
    btnColor1->setMinimumSize(QSize(0, 32));
    horizontalLayout_2->addWidget(btnColor1);
    colorTrans = new NurvoParam(grpBackground);
    colorTrans->setObjectName(QStringLiteral("colorTrans"));
    horizontalLayout_2->addWidget(colorTrans);
    btnColor2 = new colorButton(grpBackground);
    btnColor2->setObjectName(QStringLiteral("btnColor2"));
    btnColor2->setMinimumSize(QSize(0, 32));
    horizontalLayout_2->addWidget(btnColor2);
    verticalLayout_3->addLayout(horizontalLayout_2);
    verticalLayout_2->addWidget(grpBackground);

    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_2->addItem(verticalSpacer);

    retranslateUi(panel);
    // Matches slots to children by object name, so it comes after the children have been named.
    QMetaObject::connectSlotsByName(panel);
}

void Ui_ArtisticLayerUIClass::retranslateUi(QWidget*)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("ArtisticLayerUIClass", text); };
    grpBackground->setTitle(tr("Background"));
    colorOpacity->setText(tr("Opacity"));
    colorTrans->setText(tr("Transition"));
}

namespace Nurvo::Document {

ArtisticLayerUI::ArtisticLayerUI(const ArtisticLayer* layer, QWidget* parent)
    : QWidget(parent), ui(new Ui_ArtisticLayerUIClass), buffers(std::make_unique<Layer::Buffers>())
{
    ui->setupUi(this);

    // A layer not yet given its data shows what a new holder starts with.
    const ArtisticLayer::sDataHolder defaults;
    // `defaults` must outlive this pointer, which may refer to it until the end of the
    // constructor.
    const ArtisticLayer::sDataHolder* data = layer && layer->DataHolder() ? layer->DataHolder().get() : &defaults;
    layerId = layer ? layer->Id() : 0;
    // These copies are the baseline for differsFromStart, taken here and not when the transaction
    // starts.
    options = data->options;
    textureScale = data->textureScale;
    textureRelief = data->textureRelief;
    opacity = data->opacity;
    color1 = data->color1;
    color2 = data->color2;
    transition = data->transition;

    // The controls are filled before they are connected, so these calls do not reach
    // parameterChanged as if the user had made a change.
    ui->grpBackground->setChecked((options & ArtisticLayer::sDataHolder::OptionBackground) != 0);
    ui->colorOpacity->setRange(1, 100, 0.01, 1.0);
    ui->colorOpacity->setDoubleValue(opacity);
    ui->btnColor1->SetButtonColor(color1.GetQColor(SmartPtr<CMM::cProfile>()));
    ui->btnColor2->SetButtonColor(color2.GetQColor(SmartPtr<CMM::cProfile>()));
    ui->colorTrans->setRange(0, 100, -1.0, 1.0);
    ui->colorTrans->setDoubleValue(transition);

    // These string-based connections are matched at run time: a renamed signal or slot still
    // compiles and only gives a warning when the panel is made.
    connect(ui->grpBackground, SIGNAL(toggled(bool)), this, SLOT(parameterChanged()));
    connect(ui->colorOpacity, SIGNAL(valueChanged(int)), this, SLOT(parameterChanged()));
    connect(ui->colorTrans, SIGNAL(valueChanged(int)), this, SLOT(parameterChanged()));
    connect(ui->btnColor1, SIGNAL(valueChanged(int)), this, SLOT(parameterChanged()));
    connect(ui->btnColor2, SIGNAL(valueChanged(int)), this, SLOT(parameterChanged()));
}

ArtisticLayerUI::~ArtisticLayerUI()
{
    delete ui;
}

void ArtisticLayerUI::start(WorkSpace* space)
{
    workSpace = space;
    if (!workSpace)
        return;
    workSpace->BeginTransaction(QCoreApplication::translate("ArtisticLayerUI", "Artistic Layer Property"), QString(),
                                18);
    // Fetched once the transaction is open; a null result leaves the panel usable, but
    // parameterChanged then writes nothing.
    holder = workSpace->rwArtisticLayerDataHolder(layerId, 0);
}

void ArtisticLayerUI::parameterChanged()
{
    // sender() is null in a direct call, which therefore does nothing.
    const QObject* from = sender();
    if (from != ui->grpBackground && from != ui->colorOpacity && from != ui->colorTrans && from != ui->btnColor1
        && from != ui->btnColor2)
        return;
    // Outside the panel's transaction (or for a layer without data) there is nothing to write.
    if (!workSpace || !holder || !workSpace->InTransaction())
        return;
    // The values of all five controls are written, whichever of them sent the signal.
    if (ui->grpBackground->isChecked())
        holder->options |= ArtisticLayer::sDataHolder::OptionBackground;
    else
        holder->options &= ~ArtisticLayer::sDataHolder::OptionBackground;
    holder->opacity = float(ui->colorOpacity->doubleValue());
    holder->color1 = ColorExchange(ui->btnColor1->GetButtonColor());
    holder->color2 = ColorExchange(ui->btnColor2->GetButtonColor());
    holder->transition = float(ui->colorTrans->doubleValue());
    changed = true;
    // The plane is updated before the layer is invalidated, so that the next evaluation finds the
    // new state. `buffers` lives as long as the panel, which lets its scratch memory serve one
    // change after another.
    holder->UpdateRasterPlane(Nurvo::Detail::RectT<int>(holder->plane.size()), *buffers);
    workSpace->InvalidateLayer(layerId, true);
}

// Needs a non-null holder. The floats are compared exactly, so a slider moved away and back counts
// as unchanged only if it returns the very same value.
bool ArtisticLayerUI::differsFromStart() const
{
    return holder->options != options || holder->textureScale != textureScale
        || holder->textureRelief != textureRelief || holder->opacity != opacity
        || !holder->color1.IsEqual(color1, true) || !holder->color2.IsEqual(color2, true)
        || holder->transition != transition;
}

void ArtisticLayerUI::accept(bool ok)
{
    if (!workSpace || !workSpace->InTransaction())
        return;
    WorkSpace* space = workSpace;
    // The transaction ends here; later signals of the controls must not write into the copy
    // it leaves behind.
    workSpace = nullptr;
    // Worked out while the holder is still set; the && chain keeps differsFromStart from running
    // on a null one.
    const bool differs = changed && holder && differsFromStart();
    holder = nullptr;
    // Confirming without a net change also rolls back: if only the opacity was moved, from 50 to
    // 60 and back to 50, nothing is committed.
    if (differs && ok)
        space->Commit();
    else
        space->Rollback();
}

} // namespace Nurvo::Document
