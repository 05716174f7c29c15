#pragma once

#include "gui/docking/RollupBar.h"

namespace Nurvo::App {

// The main window form's holder of the top bar. Forms build their widgets with the parent as
// the only argument; this holder starts on no edge and without contents, and the main window
// gives it both afterwards.
class FormRollupBar : public Nurvo::GUI::RollupBar
{
public:
    explicit FormRollupBar(QWidget* parent)
        : RollupBar(parent, Qt::NoToolBarArea, nullptr)
    {
    }
};

} // namespace Nurvo::App
