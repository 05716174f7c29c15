#pragma once

class QAbstractButton;

namespace Nurvo {
namespace GUI {

// The application's standard tool buttons, which show icons only.
enum CommonButton : int {
    btnNone,
    btnLoadImage,
    btnSaveImage,
    btnPrint,
    btnHelp,
    btnInfo,
    btnApply,
    btnOptions,
    btnRun,
    btnUndo,
    btnRedo,
    btnHomePage,
    btnBatch,
    btnShare,
};

// Gives the button its tooltip and rich-text status tip in the current language and clears its
// text; btnNone and unknown values clear all three. A null button is ignored.
void setCommonText(QAbstractButton* button, CommonButton id);

} // namespace GUI
} // namespace Nurvo
