/*
 * Builds one fixed window and hands it over unshown, so the caller chooses its size and when it is
 * painted. A vertical layout stacks the rows: tool bar, buttons, line edit, frames, splitter and
 * size grip. Texts and states are constants, so under the same style, font and size two calls give
 * windows with the same content. Each widget hangs below the window in the parent tree, and
 * destroying the returned pointer frees them together.
 */
#pragma once

// A window of the standard widgets the skinned style draws itself: buttons, check boxes, radio
// buttons, a line edit, frames, a tree with its header, a splitter, a tool bar and a size grip.
// Shared by the gallery test and the repaint benchmark, which must draw the same window.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace Nurvo::Test {

inline std::unique_ptr<QWidget> makeStyleGallery()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Style gallery"));
    auto* layout = new QVBoxLayout(window.get());

    // The object names given here and to a button and a check box below let a caller fetch those
    // widgets with findChild.
    auto* toolBar = new QToolBar(window.get());
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->addAction(QStringLiteral("Open"));
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("Save"));
    layout->addWidget(toolBar);

    // This row layout has no parent yet; addLayout below hands it to the window's layout.
    auto* buttons = new QHBoxLayout;
    auto* push = new QPushButton(QStringLiteral("Push"), window.get());
    push->setObjectName(QStringLiteral("pushButton"));
    buttons->addWidget(push);
    auto* disabled = new QPushButton(QStringLiteral("Disabled"), window.get());
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    auto* check = new QCheckBox(QStringLiteral("Check"), window.get());
    check->setObjectName(QStringLiteral("checkBox"));
    check->setChecked(true);
    buttons->addWidget(check);
    auto* partial = new QCheckBox(QStringLiteral("Partial"), window.get());
    partial->setTristate(true);
    partial->setCheckState(Qt::PartiallyChecked);
    buttons->addWidget(partial);
    // Radio buttons with the same parent exclude each other, so this one stays on and the next one
    // off, which shows both states.
    auto* radio = new QRadioButton(QStringLiteral("Radio"), window.get());
    radio->setChecked(true);
    buttons->addWidget(radio);
    buttons->addWidget(new QRadioButton(QStringLiteral("Other"), window.get()));
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* edit = new QLineEdit(QStringLiteral("Line edit"), window.get());
    layout->addWidget(edit);

    auto* frames = new QHBoxLayout;
    for (const QFrame::Shape shape : {QFrame::StyledPanel, QFrame::Box, QFrame::Panel}) {
        auto* frame = new QLabel(QStringLiteral("Frame"), window.get());
        frame->setFrameShape(shape);
        // Panel is sunken while StyledPanel and Box stay plain, so the three labels differ in
        // shape and shadow.
        frame->setFrameShadow(shape == QFrame::Panel ? QFrame::Sunken : QFrame::Plain);
        frame->setLineWidth(1);
        frames->addWidget(frame);
    }
    auto* line = new QFrame(window.get());
    line->setFrameShape(QFrame::VLine);
    frames->addWidget(line);
    layout->addLayout(frames);

    auto* splitter = new QSplitter(Qt::Horizontal, window.get());
    auto* tree = new QTreeWidget(splitter);
    tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind"), QStringLiteral("Size")});
    auto* parent = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Folder"), QStringLiteral("dir")});
    new QTreeWidgetItem(parent, QStringList{QStringLiteral("Picture"), QStringLiteral("png"), QStringLiteral("12 KB")});
    new QTreeWidgetItem(parent,
                        QStringList{QStringLiteral("Outline"), QStringLiteral("palvo"), QStringLiteral("3 KB")});
    auto* closed = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Closed"), QStringLiteral("dir")});
    // The child gives this collapsed row a branch arrow, so the tree shows an open and a closed
    // one.
    closed->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("Hidden")}));
    tree->expandItem(parent);
    // Makes the Picture row current, so that a selected row is drawn too.
    tree->setCurrentItem(parent->child(0));
    auto* side = new QLabel(QStringLiteral("Split"), splitter);
    side->setFrameShape(QFrame::StyledPanel);
    // Both widgets already have the splitter as parent; adding them again moves each to the end,
    // which leaves the tree on the left and the label on the right.
    splitter->addWidget(tree);
    splitter->addWidget(side);
    // Stretch 1 gives spare height to the splitter, while the other rows keep theirs.
    layout->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(new QSizeGrip(window.get()), 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addLayout(bottom);
    return window;
}

} // namespace Nurvo::Test
