/*
 * Creates the page's widgets, lays them out and gives them names and texts. setupUi has to run
 * once before a member is used, and it finishes by calling retranslateUi. That second method
 * touches nothing but texts, so it can be repeated at each language change without disturbing
 * layout or models.
 */
#pragma once

// The texture browser's form, built in code: a header row with two small buttons around the
// title, the folder tree below it and the thumbnail grid filling the rest. Widgets belong to
// the browser through Qt parenthood; the form owns nothing.
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidget>

// There is no constructor, so the pointers are undefined until setupUi fills them. Deleting this
// object leaves the widgets alive, and the pointers must not be used once the parent widget is
// gone.
class Ui_ZipViewUiClass
{
public:
    QVBoxLayout* verticalLayout;
    QFrame* frameTextureTree;
    QGridLayout* gridLayout;
    QLabel* labelFrameLibrary;
    QToolButton* btnLibExit;
    QToolButton* btnLibLoad;
    QTreeView* libTree;
    QListView* libList;

    void setupUi(QWidget* ZipViewUiClass)
    {
        // A name already set by the caller is kept.
        if (ZipViewUiClass->objectName().isEmpty())
            ZipViewUiClass->setObjectName(QStringLiteral("ZipViewUiClass"));
        ZipViewUiClass->resize(235, 452);
        verticalLayout = new QVBoxLayout(ZipViewUiClass);
        verticalLayout->setSpacing(2);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        frameTextureTree = new QFrame(ZipViewUiClass);
        frameTextureTree->setObjectName(QStringLiteral("frameTextureTree"));
        // Makes the header paint its own background from the palette.
        frameTextureTree->setAutoFillBackground(true);
        frameTextureTree->setFrameShape(QFrame::NoFrame);
        frameTextureTree->setFrameShadow(QFrame::Raised);
        gridLayout = new QGridLayout(frameTextureTree);
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));

        labelFrameLibrary = new QLabel(frameTextureTree);
        labelFrameLibrary->setObjectName(QStringLiteral("labelFrameLibrary"));
        labelFrameLibrary->setFrameShape(QFrame::NoFrame);
        labelFrameLibrary->setAlignment(Qt::AlignCenter);
        // The header is one grid row: load button in column 0, title in 1, exit button in 2. The
        // column numbers fix the places, not the order of creation.
        gridLayout->addWidget(labelFrameLibrary, 0, 1, 1, 1);

        btnLibExit = new QToolButton(frameTextureTree);
        btnLibExit->setObjectName(QStringLiteral("btnLibExit"));
        QIcon exitIcon;
        // The empty QSize leaves the size to the image file; setIconSize below sets the size for
        // display.
        exitIcon.addFile(QStringLiteral(":/png/mini_undo-normal.png"), QSize(), QIcon::Normal, QIcon::Off);
        btnLibExit->setIcon(exitIcon);
        btnLibExit->setIconSize(QSize(20, 20));
        // The button looks flat until the mouse is over it.
        btnLibExit->setAutoRaise(true);
        gridLayout->addWidget(btnLibExit, 0, 2, 1, 1);

        btnLibLoad = new QToolButton(frameTextureTree);
        btnLibLoad->setObjectName(QStringLiteral("btnLibLoad"));
        QIcon loadIcon;
        loadIcon.addFile(QStringLiteral(":/png/mini_load-normal.png"), QSize(), QIcon::Normal, QIcon::Off);
        btnLibLoad->setIcon(loadIcon);
        btnLibLoad->setIconSize(QSize(20, 20));
        btnLibLoad->setAutoRaise(true);
        gridLayout->addWidget(btnLibLoad, 0, 0, 1, 1);

        verticalLayout->addWidget(frameTextureTree);

        libTree = new QTreeView(ZipViewUiClass);
        libTree->setObjectName(QStringLiteral("libTree"));
        QSizePolicy treePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        libTree->setSizePolicy(treePolicy);
        // Equal minimum and maximum heights pin the tree at 150 pixels, while 16777215 is Qt's
        // value for no width limit. At the initial height of 452, the tree and two gaps of 2 leave
        // 298 pixels for header and list.
        libTree->setMinimumSize(QSize(0, 150));
        libTree->setMaximumSize(QSize(16777215, 150));
        libTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        libTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The view measures one row and uses that height for the rest, which is faster but holds
        // only while the rows are equally high.
        libTree->setUniformRowHeights(true);
        verticalLayout->addWidget(libTree);

        libList = new QListView(ZipViewUiClass);
        libList->setObjectName(QStringLiteral("libList"));
        // A permanent scroll bar keeps the usable width constant, so thumbnails do not wrap
        // differently when a folder's content grows past the page.
        libList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        libList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        libList->setEditTriggers(QAbstractItemView::NoEditTriggers);
        libList->setFlow(QListView::LeftToRight);
        libList->setProperty("isWrapping", QVariant(true));
        libList->setViewMode(QListView::IconMode);
        verticalLayout->addWidget(libList);

        // Comes after the widgets are created, because it writes to the label and both buttons.
        retranslateUi(ZipViewUiClass);
        // Connects slots named on_object_signal. ZipViewUi's slots start with my_ and do not
        // match, so its constructor connects them explicitly and they do not fire twice.
        QMetaObject::connectSlotsByName(ZipViewUiClass);
    }

    // The English strings are both the lookup keys and the text shown when no translation is
    // found, so changing one detaches its existing translations.
    void retranslateUi(QWidget* ZipViewUiClass)
    {
        ZipViewUiClass->setWindowTitle(QCoreApplication::translate("ZipViewUiClass", "Texture Library", nullptr));
        labelFrameLibrary->setText(QCoreApplication::translate("ZipViewUiClass", "Library", nullptr));
        btnLibExit->setToolTip(QCoreApplication::translate("ZipViewUiClass", "Return to parameter panel", nullptr));
        btnLibLoad->setToolTip(QCoreApplication::translate("ZipViewUiClass", "Load user texture", nullptr));
    }
};
