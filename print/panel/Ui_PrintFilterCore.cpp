/*
 * Builds the print panel's widgets in code and gives them their texts. setupUi creates the
 * controls from top to bottom, names them, nests them in layouts and stores each in a member
 * through which the panel's code reaches it. It ends by calling retranslateUi, which holds the
 * visible texts apart so that they can be set again when the language changes. retranslateUi
 * writes through the members setupUi fills, so setupUi has to run first. The widgets belong to
 * their Qt parents, and the small helpers at the top keep repeated settings in one place.
 */
#include "Ui_PrintFilterCore.h"

#include "gui/colour/ColorWidget.h"
#include "gui/docking/RollupHeaderWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Returns the object it was given, with its own type, so that a widget can be created, named and
// stored in one statement. The object names are what findChild, style sheets and
// connectSlotsByName go by.
template <class T>
T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Sets all four margins, in the order left, top, right, bottom, after the spacing. A negative
// spacing leaves the style's own; a grid takes the value for both directions.
template <class L>
L* layout(L* l, const char* name, int spacing, int left, int top, int right, int bottom)
{
    named(l, name);
    if (spacing >= 0)
        l->setSpacing(spacing);
    l->setContentsMargins(left, top, right, bottom);
    return l;
}

// -1 margins keep the style's default, as uic leaves them unset.
template <class L>
void styleMargins(L* l, int left, int top, int right, int bottom)
{
    // setContentsMargins takes all four sides at once, so the present ones are read first. With
    // -1, 0, -1, -1 the top becomes 0 and the other three get back what was read. Zero is a real
    // margin, hence the test for below zero.
    int dl = 0, dt = 0, dr = 0, db = 0;
    l->getContentsMargins(&dl, &dt, &dr, &db);
    l->setContentsMargins(left < 0 ? dl : left, top < 0 ? dt : top, right < 0 ? dr : right, bottom < 0 ? db : bottom);
}

// Takes the free width of a row and pushes its neighbours apart. The layout it is added to owns
// it.
QSpacerItem* across()
{
    return new QSpacerItem(0, 10, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The vertical counterpart: no size of its own, but it takes the free height.
QSpacerItem* down()
{
    return new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

// A separating line between two groups of the panel; the parent owns it.
QFrame* hline(QWidget* parent, const char* name)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

void bold(QWidget* w)
{
    // Works on a copy, so family and size stay as they are and nothing changes until the font is
    // set back.
    QFont font = w->font();
    font.setBold(true);
    font.setWeight(75);
    w->setFont(font);
}

// Looks the text up under the context "PrintFilterCore", which translation files must use too;
// under another context the lookup would miss. A text without a translation comes back unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("PrintFilterCore", text);
}

} // namespace

// Expects a form that has no layout yet, since a widget takes only one. The order in which items
// are added to a layout is their order on the screen and, by default, the order of creation is the
// tab order, so moving a block changes both.
void Ui_PrintFilterCore::setupUi(QWidget* form)
{
    using Nurvo::GUI::ColorWidget;
    using Nurvo::GUI::RollupHeaderWidget;
    // A name the caller has already given is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("PrintFilterCore"));
    form->resize(270, 499);
    // Maximum makes the size hint the widest the panel gets, so spare width in a dock goes
    // elsewhere. A new policy starts without the height-for-width flag, so it is carried over from
    // the old one.
    QSizePolicy formPolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    formPolicy.setHeightForWidth(form->sizePolicy().hasHeightForWidth());
    form->setSizePolicy(formPolicy);

    // The outermost column: header, settings, a spacer and the row of buttons. Without margins or
    // spacing the header reaches the edges, and the inner layouts bring their own margins.
    verticalLayout_2 = layout(new QVBoxLayout(form), "verticalLayout_2", 0, 0, 0, 0, 0);

    headerWidget = named(new RollupHeaderWidget(form), "headerWidget");
    horizontalLayout_5 = layout(new QHBoxLayout(headerWidget), "horizontalLayout_5", 0, 10, 0, 10, 0);
    lbPrintLabel = named(new QLabel(headerWidget), "lbPrintLabel");
    horizontalLayout_5->addWidget(lbPrintLabel);
    verticalLayout_2->addWidget(headerWidget);

    // The settings share this parent while the header and the bottom buttons hang on the form, so
    // hiding or disabling it leaves those alone.
    paramsWidget = named(new QWidget(form), "paramsWidget");
    verticalLayout = layout(new QVBoxLayout(paramsWidget), "verticalLayout", 0, 1, 0, 2, 0);

    // Printer, resolution and copies.
    printLayout = layout(new QVBoxLayout(), "printLayout", 2, 6, 4, 6, 2);
    cbPrinters = named(new QComboBox(paramsWidget), "cbPrinters");
    // No space is kept for icons in the rows.
    cbPrinters->setIconSize(QSize(0, 0));
    printLayout->addWidget(cbPrinters);
    horizontalLayout_8 = named(new QHBoxLayout(), "horizontalLayout_8");
    horizontalLayout_8->setSpacing(2);
    styleMargins(horizontalLayout_8, -1, 0, -1, -1);
    lbResolution = named(new QLabel(paramsWidget), "lbResolution");
    horizontalLayout_8->addWidget(lbResolution);
    // Keeps the label at the left edge and the list at the right one.
    horizontalSpacer_8 = across();
    horizontalLayout_8->addItem(horizontalSpacer_8);
    cbResolutions = named(new QComboBox(paramsWidget), "cbResolutions");
    cbResolutions->setMinimumSize(100, 0);
    cbResolutions->setIconSize(QSize(0, 0));
    horizontalLayout_8->addWidget(cbResolutions);
    printLayout->addLayout(horizontalLayout_8);
    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    styleMargins(horizontalLayout, -1, 0, -1, -1);
    lbPageCopies = named(new QLabel(paramsWidget), "lbPageCopies");
    horizontalLayout->addWidget(lbPageCopies);
    horizontalSpacer = across();
    horizontalLayout->addItem(horizontalSpacer);
    spinPageCopies = named(new QSpinBox(paramsWidget), "spinPageCopies");
    spinPageCopies->setMinimumSize(50, 0);
    horizontalLayout->addWidget(spinPageCopies);
    printLayout->addLayout(horizontalLayout);
    verticalLayout->addLayout(printLayout);
    line = hline(paramsWidget, "line");
    verticalLayout->addWidget(line);

    // Orientation and page setup.
    gridLayout = layout(new QGridLayout(), "gridLayout", 2, 6, 2, 6, 2);
    orientLabel = named(new QLabel(paramsWidget), "orientLabel");
    bold(orientLabel);
    gridLayout->addWidget(orientLabel, 0, 0, 1, 2);
    labelOrient = named(new QToolButton(paramsWidget), "labelOrient");
    labelOrient->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    labelOrient->setMinimumSize(28, 28);
    labelOrient->setCheckable(true);
    // Spans the two radio rows, so the button stands centred beside them.
    gridLayout->addWidget(labelOrient, 1, 0, 2, 1, Qt::AlignVCenter);
    radioPortrait = named(new QRadioButton(paramsWidget), "radioPortrait");
    radioPortrait->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gridLayout->addWidget(radioPortrait, 1, 1);
    radioAlbum = named(new QRadioButton(paramsWidget), "radioAlbum");
    radioAlbum->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gridLayout->addWidget(radioAlbum, 2, 1);
    // The radio buttons and the nine placement buttons are all auto-exclusive children of
    // paramsWidget. Without groups of their own Qt would treat them as one set, and choosing an
    // orientation would clear the placement.
    orientationGroup = named(new QButtonGroup(form), "orientationGroup");
    orientationGroup->addButton(radioPortrait);
    orientationGroup->addButton(radioAlbum);
    verticalLayout_9 = layout(new QVBoxLayout(), "verticalLayout_9", 2, 0, 0, 0, 0);
    btnSetup = named(new QPushButton(paramsWidget), "btnSetup");
    btnMargins = named(new QPushButton(paramsWidget), "btnMargins");
    verticalLayout_9->addWidget(btnSetup);
    verticalLayout_9->addWidget(btnMargins);
    // The column of buttons spans all three rows beside the heading and the radio buttons.
    gridLayout->addLayout(verticalLayout_9, 0, 2, 3, 1);
    verticalLayout->addLayout(gridLayout);
    line_2 = hline(paramsWidget, "line_2");
    verticalLayout->addWidget(line_2);

    // Scale, printed size and placement.
    horizontalLayout_2 = layout(new QHBoxLayout(), "horizontalLayout_2", 2, 6, 2, 6, 2);
    _3 = named(new QGridLayout(), "_3");
    _3->setHorizontalSpacing(4);
    _3->setVerticalSpacing(2);
    lbScale = named(new QLabel(paramsWidget), "lbScale");
    lbScale->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _3->addWidget(lbScale, 0, 0);
    spinBoxScale = named(new QDoubleSpinBox(paramsWidget), "spinBoxScale");
    // Qt's default maximum is 99.99, which would cut a scale of 150 % down; the width and height
    // boxes are raised for the same reason.
    spinBoxScale->setMaximum(999.99);
    _3->addWidget(spinBoxScale, 0, 1);
    lbWidth = named(new QLabel(paramsWidget), "lbWidth");
    lbWidth->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _3->addWidget(lbWidth, 1, 0);
    spinBoxWidth = named(new QDoubleSpinBox(paramsWidget), "spinBoxWidth");
    spinBoxWidth->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    spinBoxWidth->setMaximum(999.99);
    _3->addWidget(spinBoxWidth, 1, 1);
    lbHeight = named(new QLabel(paramsWidget), "lbHeight");
    lbHeight->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _3->addWidget(lbHeight, 2, 0);
    spinBoxHeight = named(new QDoubleSpinBox(paramsWidget), "spinBoxHeight");
    spinBoxHeight->setMaximum(999.99);
    _3->addWidget(spinBoxHeight, 2, 1);
    comboSizeUnits = named(new QComboBox(paramsWidget), "comboSizeUnits");
    comboSizeUnits->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The entries are filled again at each change of language, and the box follows the width of
    // the new texts.
    comboSizeUnits->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    comboSizeUnits->setIconSize(QSize(0, 0));
    // Beside the width and height rows only, because the unit applies to those two and the scale
    // is in percent.
    _3->addWidget(comboSizeUnits, 1, 2, 2, 1);
    checkFit = named(new QCheckBox(paramsWidget), "checkFit");
    _3->addWidget(checkFit, 3, 0, 1, 3);
    horizontalLayout_2->addLayout(_3);
    horizontalSpacer_2 = across();
    horizontalLayout_2->addItem(horizontalSpacer_2);
    gridLayout_3 = layout(new QGridLayout(), "gridLayout_3", 0, 0, 0, 0, 0);
    // With its twin in row 4 this keeps the block of buttons in rows 1 to 3 centred vertically.
    verticalSpacer_3 = down();
    gridLayout_3->addItem(verticalSpacer_3, 0, 1);
    positionRadioGroup = named(new QButtonGroup(form), "positionRadioGroup");
    // Addresses of the members, so that the loop can fill them. The order has to match the nine
    // anchor modes, which SetUiMode turns into an index in this same order.
    QToolButton** moves[] = {&btnMove_1, &btnMove_2, &btnMove_3, &btnMove_4, &btnMove_5,
                             &btnMove_6, &btnMove_7, &btnMove_8, &btnMove_9};
    for (int i = 0; i < 9; ++i) {
        auto* button = new QToolButton(paramsWidget);
        button->setObjectName(QStringLiteral("btnMove_%1").arg(i + 1));
        button->setMinimumSize(24, 24);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setAutoRaise(true);
        positionRadioGroup->addButton(button);
        // Row by row, three to a row, below the spacer: i = 5 is btnMove_6 and lands in row 2,
        // column 2, the right end of the middle row.
        gridLayout_3->addWidget(button, 1 + i / 3, i % 3);
        *moves[i] = button;
    }
    verticalSpacer_4 = down();
    gridLayout_3->addItem(verticalSpacer_4, 4, 1);
    horizontalLayout_2->addLayout(gridLayout_3);
    verticalLayout->addLayout(horizontalLayout_2);
    line_3 = hline(paramsWidget, "line_3");
    verticalLayout->addWidget(line_3);

    // Frame.
    verticalLayout_3 = layout(new QVBoxLayout(), "verticalLayout_3", 0, 6, 2, 6, 0);
    // Stands outside printFrameParams, which ParamsToUI disables while the frame is off; inside it
    // the box could not be ticked again.
    checkFrame = named(new QCheckBox(paramsWidget), "checkFrame");
    bold(checkFrame);
    verticalLayout_3->addWidget(checkFrame);
    // A frame without a border, used only as a container, so that width and colour are enabled and
    // disabled in one call.
    printFrameParams = named(new QFrame(paramsWidget), "printFrameParams");
    printFrameParams->setFrameShape(QFrame::NoFrame);
    printFrameParams->setFrameShadow(QFrame::Plain);
    printFrameParams->setMinimumSize(0, 20);
    horizontalLayout_10 = layout(new QHBoxLayout(printFrameParams), "horizontalLayout_10", 2, 0, 0, 0, 5);
    lbFrameWidth = named(new QLabel(printFrameParams), "lbFrameWidth");
    horizontalLayout_10->addWidget(lbFrameWidth);
    spinFrame = named(new QDoubleSpinBox(printFrameParams), "spinFrame");
    spinFrame->setDecimals(2);
    // Holds only until ParamsToUI writes the size from params.
    spinFrame->setValue(0.5);
    horizontalLayout_10->addWidget(spinFrame);
    horizontalSpacer_10 = across();
    horizontalLayout_10->addItem(horizontalSpacer_10);
    colFrame = named(new ColorWidget(printFrameParams), "colFrame");
    // A fixed policy with a minimum size keeps the colour field from stretching along the row; the
    // background's field below is set up alike.
    colFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    colFrame->setMinimumSize(40, 24);
    horizontalLayout_10->addWidget(colFrame);
    verticalLayout_3->addWidget(printFrameParams);
    verticalLayout->addLayout(verticalLayout_3);
    line_7 = hline(paramsWidget, "line_7");
    verticalLayout->addWidget(line_7);

    // Background.
    horizontalLayout_6 = layout(new QHBoxLayout(), "horizontalLayout_6", 6, 6, 2, 6, 2);
    lbBgColor = named(new QLabel(paramsWidget), "lbBgColor");
    horizontalLayout_6->addWidget(lbBgColor);
    horizontalSpacer_6 = across();
    horizontalLayout_6->addItem(horizontalSpacer_6);
    colBg = named(new ColorWidget(paramsWidget), "colBg");
    colBg->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    colBg->setMinimumSize(40, 24);
    horizontalLayout_6->addWidget(colBg);
    verticalLayout->addLayout(horizontalLayout_6);
    line_6 = hline(paramsWidget, "line_6");
    verticalLayout->addWidget(line_6);

    // Page and poster tabs.
    verticalLayout_7 = layout(new QVBoxLayout(), "verticalLayout_7", 2, 0, 2, 0, 2);
    // The order of the tabs carries meaning: OnTabChanged casts the index to the print mode, and
    // ParamsToUI does the reverse. A tab put in between or moved has to go with a change of that
    // enum.
    tabPrintMode = named(new QTabWidget(paramsWidget), "tabPrintMode");
    tabPrintMode->setTabShape(QTabWidget::Triangular);
    // Created without a parent; addTab hands the page over to the tab widget.
    tab = named(new QWidget(), "tab");
    verticalLayout_6 = layout(new QVBoxLayout(tab), "verticalLayout_6", 2, 0, 0, 0, 0);
    arrangeLayout = layout(new QVBoxLayout(), "arrangeLayout", 2, 6, 2, 6, 2);
    gridLayout_2 = named(new QGridLayout(), "gridLayout_2");
    gridLayout_2->setSpacing(2);
    label_6 = named(new QLabel(tab), "label_6");
    label_7 = named(new QLabel(tab), "label_7");
    label_8 = named(new QLabel(tab), "label_8");
    // The three arrays run in parallel, so an entry moved in one must move in the others: i = 1
    // makes spinHor, named "spinHor", beside label_7.
    QSpinBox** counts[] = {&spinCopies, &spinHor, &spinVert};
    const char* countNames[] = {"spinCopies", "spinHor", "spinVert"};
    QLabel* countLabels[] = {label_6, label_7, label_8};
    for (int i = 0; i < 3; ++i) {
        auto* spin = named(new QSpinBox(tab), countNames[i]);
        spin->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        spin->setMinimumSize(50, 0);
        // At least one column and one row: OnSpinBoxCopiesChanged divides by numbers taken from
        // these boxes. The maximum is not set here and stays at Qt's 99 until something else sets
        // it.
        spin->setMinimum(1);
        gridLayout_2->addWidget(countLabels[i], i, 0);
        gridLayout_2->addWidget(spin, i, 1);
        *counts[i] = spin;
    }
    arrangeLayout->addLayout(gridLayout_2);
    horizontalLayout_7 = named(new QHBoxLayout(), "horizontalLayout_7");
    horizontalLayout_7->setSpacing(2);
    styleMargins(horizontalLayout_7, -1, 0, -1, -1);
    label = named(new QLabel(tab), "label");
    horizontalLayout_7->addWidget(label);
    spinSpace = named(new QDoubleSpinBox(tab), "spinSpace");
    spinSpace->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    spinSpace->setDecimals(2);
    horizontalLayout_7->addWidget(spinSpace);
    arrangeLayout->addLayout(horizontalLayout_7);
    // The tab widget is as tall as its taller page, and the spacer takes the rest so that the
    // controls stay at the top.
    verticalSpacer = down();
    arrangeLayout->addItem(verticalSpacer);
    verticalLayout_6->addLayout(arrangeLayout);
    // The title is empty for now; retranslateUi sets it.
    tabPrintMode->addTab(tab, QString());

    tab_2 = named(new QWidget(), "tab_2");
    verticalLayout_8 = layout(new QVBoxLayout(tab_2), "verticalLayout_8", 2, 6, 2, 6, 2);
    horizontalLayout_11 = named(new QHBoxLayout(), "horizontalLayout_11");
    horizontalLayout_11->setSpacing(2);
    styleMargins(horizontalLayout_11, -1, 0, -1, -1);
    // A second switch for fit, beside the sheet count it makes editable. SetUiMode keeps it in
    // step with checkFit.
    checkAllocate = named(new QCheckBox(tab_2), "checkAllocate");
    checkAllocate->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    horizontalLayout_11->addWidget(checkAllocate);
    // Enabled by SetUiMode only under fit; otherwise it shows the number of sheets the size needs.
    spinBoxPosterPages = named(new QSpinBox(tab_2), "spinBoxPosterPages");
    spinBoxPosterPages->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    spinBoxPosterPages->setMinimumSize(70, 0);
    horizontalLayout_11->addWidget(spinBoxPosterPages);
    verticalLayout_8->addLayout(horizontalLayout_11);
    horizontalLayout_12 = named(new QHBoxLayout(), "horizontalLayout_12");
    horizontalLayout_12->setSpacing(2);
    styleMargins(horizontalLayout_12, -1, 0, -1, -1);
    checkGlue = named(new QCheckBox(tab_2), "checkGlue");
    horizontalLayout_12->addWidget(checkGlue);
    // Shows inches from params in the panel's unit, as the frame and spacing boxes do.
    spinBoxGlue = named(new QDoubleSpinBox(tab_2), "spinBoxGlue");
    spinBoxGlue->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    spinBoxGlue->setMinimumSize(70, 0);
    spinBoxGlue->setDecimals(2);
    horizontalLayout_12->addWidget(spinBoxGlue);
    verticalLayout_8->addLayout(horizontalLayout_12);
    checkPageNumbers = named(new QCheckBox(tab_2), "checkPageNumbers");
    verticalLayout_8->addWidget(checkPageNumbers);
    checkCutLines = named(new QCheckBox(tab_2), "checkCutLines");
    verticalLayout_8->addWidget(checkCutLines);
    verticalSpacer_2 = down();
    verticalLayout_8->addItem(verticalSpacer_2);
    tabPrintMode->addTab(tab_2, QString());
    verticalLayout_7->addWidget(tabPrintMode);
    verticalLayout->addLayout(verticalLayout_7);
    verticalLayout_2->addWidget(paramsWidget);

    // Takes the height left over, so the buttons stay at the bottom edge when the panel is taller
    // than its controls.
    verticalSpacer_5 = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_2->addItem(verticalSpacer_5);

    // The buttons.
    horizontalLayout_4 = layout(new QHBoxLayout(), "horizontalLayout_4", 0, 1, 2, 2, 4);
    // One spacer on each side of the buttons keeps them centred as a block.
    horizontalSpacer_3 = across();
    horizontalLayout_4->addItem(horizontalSpacer_3);
    horizontalLayout_3 = named(new QHBoxLayout(), "horizontalLayout_3");
    horizontalLayout_3->setSpacing(5);
    // The three buttons are children of the form, not of paramsWidget, so they do not share its
    // state.
    btnPrint = named(new QPushButton(form), "btnPrint");
    btnPrintDlg = named(new QPushButton(form), "btnPrintDlg");
    btnCancel = named(new QPushButton(form), "btnCancel");
    horizontalLayout_3->addWidget(btnPrint);
    horizontalLayout_3->addWidget(btnPrintDlg);
    horizontalLayout_3->addWidget(btnCancel);
    horizontalLayout_4->addLayout(horizontalLayout_3);
    horizontalSpacer_4 = across();
    horizontalLayout_4->addItem(horizontalSpacer_4);
    verticalLayout_2->addLayout(horizontalLayout_4);

    // Comes after the last widget is made, as it writes to controls from every part of the panel
    // and to both tab titles.
    retranslateUi(form);
    tabPrintMode->setCurrentIndex(0);
    // Connects child signals to slots of the form itself that are named on_<object>_<signal>. It
    // goes by object names, so it has to come after the children are named, and signals sent
    // during the building reach no such slot.
    QMetaObject::connectSlotsByName(form);
}

// May be called again at any time after setupUi. Numbers and check marks stay; only the list of
// units is rebuilt.
void Ui_PrintFilterCore::retranslateUi(QWidget* form)
{
    form->setWindowTitle(tr("Form"));
    lbPrintLabel->setText(tr("Print"));
    lbResolution->setText(tr("Resolution"));
    lbPageCopies->setText(tr("Print copies"));
    radioAlbum->setText(tr("Album"));
    radioPortrait->setText(tr("Portrait"));
    orientLabel->setText(tr("Orientation"));
    btnSetup->setText(tr("Page Setup"));
    btnMargins->setText(tr("Reset margins"));
    // The number in front is params.scale times 100, so 0.5 reads 50%.
    spinBoxScale->setSuffix(tr("%"));
    lbScale->setText(tr("Scale"));
    lbWidth->setText(tr("Width"));
    lbHeight->setText(tr("Height"));
    checkFit->setText(tr("Fit to Page"));
    // Cleared first, or a second call would list the units twice. Afterwards the first entry is
    // current whatever was chosen before, so the caller has to select its unit again.
    comboSizeUnits->clear();
    // In the order of unitType, where cm is 0, mm is 1 and inch is 2; translations may change the
    // words but not the places.
    comboSizeUnits->insertItems(0, {tr("cm"), tr("mm"), tr("inches")});
    checkFrame->setText(tr("Print Frame"));
    lbFrameWidth->setText(tr("Width"));
    // The length boxes start in centimetres, as the panel's units member does; another unit needs
    // its suffix set after this call.
    spinFrame->setSuffix(tr(" cm"));
    lbBgColor->setText(tr("Background Color"));
    spinCopies->setPrefix(QString());
    label_7->setText(tr("Horizontally"));
    label_6->setText(tr("Copies per Page"));
    label_8->setText(tr("Vertically"));
    label->setText(tr("Spacing"));
    spinSpace->setSuffix(tr(" cm"));
    // Asks for the page's index instead of assuming it, so each title stays with its own page.
    tabPrintMode->setTabText(tabPrintMode->indexOf(tab), tr("Page"));
    checkAllocate->setText(tr("Pages"));
    spinBoxPosterPages->setSuffix(QString());
    checkGlue->setText(tr("Glue Margins"));
    spinBoxGlue->setSuffix(tr(" cm"));
    checkPageNumbers->setText(tr("Page Numbers"));
    checkCutLines->setText(tr("Lines of the cut"));
    tabPrintMode->setTabText(tabPrintMode->indexOf(tab_2), tr("Poster"));
    btnPrint->setText(tr("Print"));
    btnPrintDlg->setText(tr("Print..."));
    btnCancel->setText(tr("Cancel"));
}
