#pragma once

class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Nurvo::GUI {
class ColorPalette;
class ColorWidget;
class GradientEdit;
class Param;
class RecentColors;
}

// The form of the shapes layer panel, built in code the way uic would build it: the children
// belong to the panel by parenthood, so deleting the holder frees only the holder.
class Ui_ShapesLayerUIClass
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QTabWidget* tbFillMode = nullptr;

    // "Shape Fill"
    QWidget* Bgr = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QToolButton* rbBgrNone = nullptr;
    QToolButton* rbBgrSolidColor = nullptr;
    QToolButton* rbBgrGradient = nullptr;
    Nurvo::GUI::ColorPalette* bgrColorPalette = nullptr;
    QHBoxLayout* horizontalLayout2 = nullptr;
    Nurvo::GUI::ColorWidget* bnBgrSolidColor = nullptr;
    QVBoxLayout* verticalLayout1 = nullptr;
    Nurvo::GUI::RecentColors* bgrRecentColors = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    Nurvo::GUI::GradientEdit* bgrGradientEdit = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QToolButton* btnBgrReverse = nullptr;
    QToolButton* btnBgrGradientType = nullptr;
    QCheckBox* chBgrDither = nullptr;
    QCheckBox* chBgrLayerAlign = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* sBgrGradientScale = nullptr;
    QSpinBox* vBgrGradientScale = nullptr;
    QLabel* sBgrGradientRotate = nullptr;
    QDoubleSpinBox* vBgrGradientRotate = nullptr;
    Nurvo::GUI::Param* vBgrOpacity = nullptr;
    Nurvo::GUI::Param* vBgrSmooth = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnDefaultsBgr = nullptr;

    // "Stroke Color"
    QWidget* Pen = nullptr;
    QVBoxLayout* verticalLayout_9 = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QToolButton* rbPenNone = nullptr;
    QToolButton* rbPenSolidColor = nullptr;
    Nurvo::GUI::ColorPalette* penColorPalette = nullptr;
    QHBoxLayout* horizontalLayout2_2 = nullptr;
    Nurvo::GUI::ColorWidget* bnPenSolidColor = nullptr;
    Nurvo::GUI::RecentColors* penRecentColors = nullptr;
    Nurvo::GUI::Param* vPenWidth = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QToolButton* btnPenCapStyle = nullptr;
    QToolButton* btnPenJoinStyle = nullptr;
    QToolButton* btnPenStyle = nullptr;
    QPushButton* btnDefaultsPen = nullptr;

    // Builds the widgets, translates them, selects the first page and connects slots by name.
    void setupUi(QWidget* panel);
    void retranslateUi(QWidget* panel);
};
