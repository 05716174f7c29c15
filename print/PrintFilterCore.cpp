/*
 * Builds the panel on the first request, keeps a guarded pointer to it and passes its Close button
 * on as CloseClicked().
 */
#include "print/PrintFilterCore.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Nurvo {

PrintFilterCore::PrintFilterCore(QObject* parent) : QObject(parent) {}

PrintFilterCore::~PrintFilterCore()
{
    // The QPointer is null if the widget tree has already deleted the panel, and deleting null
    // does nothing.
    delete panel_;
}

QWidget* PrintFilterCore::MakePropertyUI(bool, bool)
{
    // A panel destroyed elsewhere leaves this null, so the next call builds a new one.
    if (panel_)
        return panel_;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PrintFilterCore"));
    auto* layout = new QVBoxLayout(panel);
    auto* text = new QLabel(QCoreApplication::translate("PrintFilterCore", "Printing is not available yet."), panel);
    text->setObjectName(QStringLiteral("labelNotAvailable"));
    text->setWordWrap(true);
    auto* close = new QPushButton(QCoreApplication::translate("PrintFilterCore", "Close"), panel);
    close->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(text);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &PrintFilterCore::CloseClicked);
    panel_ = panel;
    return panel;
}

void PrintFilterCore::ParamsToUI() {}

} // namespace Nurvo
