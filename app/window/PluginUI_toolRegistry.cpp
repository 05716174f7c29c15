// The main window's tool registry and its hotkeys: which tools exist, the control and texts of
// each, their parameters restored from and written to the settings store, and the keyboard
// commands of the window.
#include "app/window/PluginUI.h"

#include "app/window/TActionWrapper.h"
#include "services/input/Hotkeys.h"
#include "services/app/NurvoApplication.h"
#include "style/themes/StyleIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

using namespace Nurvo;

namespace {

using ParamMap = std::map<QString, QVariant>;

// The settings group of a tool; the tool's untranslated name keeps stored settings valid
// across languages.
QString toolGroup(const char* name) { return QStringLiteral("Tools/") + QLatin1String(name); }

// The option map of a plain brush. Only the eraser row uses it, with a maximum of 1000 and a size
// of 100; the quick selection and restore brush rows spell out their own maps because they have
// further keys.
ParamMap brushDefaults(int maxSize, int penSize)
{
    return {{QStringLiteral("maxSize"), maxSize}, {QStringLiteral("penSize"), penSize}};
}

// Builds the option map of a shape selection. The rectangle (false, true) gets the two common keys
// and six bounds keys, eight in all; the ellipse (true, true) adds antialiasing for nine; the two
// line tools (true, false) have three. A key left out here is neither read from the settings nor
// handed to the tool at start, so a new option has to be added to this map to persist.
ParamMap shapeDefaults(bool antialias, bool bounds)
{
    // The type of each default matters as well as its value: buildToolRegistry converts a stored
    // value to it, so an int here and a bool below decide what a stored text is turned into.
    ParamMap params{{QStringLiteral("CreateMode"), 1}, {QStringLiteral("Feather"), 0}};
    if (antialias)
        params[QStringLiteral("Antialias")] = true;
    if (bounds) {
        params[QStringLiteral("FromCenter")] = false;
        params[QStringLiteral("BoundsStyle")] = 0;
        params[QStringLiteral("FixedRatioX")] = 1;
        params[QStringLiteral("FixedRatioY")] = 1;
        params[QStringLiteral("FixedSizeX")] = 64;
        params[QStringLiteral("FixedSizeY")] = 64;
    }
    return params;
}

// Walks up the QObject parent chain and counts the object itself, so a row whose receiver is the
// window matches at once. A null object gives false.
bool ownedBy(const QObject* object, const QObject* owner)
{
    for (; object; object = object->parent())
        if (object == owner)
            return true;
    return false;
}

} // namespace

// Appends the window's commands to the shared hotKeyList. A row either takes over an existing
// action, names a key with a receiver and slot, or names a key for a button alone. The texts are
// only marked for translation and stay untranslated in the table, which keeps lookup by name
// independent of the language.
void PluginUI::registerHotkeys()
{
    // Qt's Ctrl is the Command key on macOS.
    const QList<QKeySequence> zoomInKeys{QKeySequence(Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                         QKeySequence(Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    // Underscore and, above, equal are there because on a US keyboard they share a key with minus
    // and plus, so the zoom works with or without Shift.
    const QList<QKeySequence> zoomOutKeys{QKeySequence(Qt::Key_Minus), QKeySequence(Qt::CTRL | Qt::Key_Minus),
                                          QKeySequence(Qt::Key_Underscore),
                                          QKeySequence(Qt::CTRL | Qt::Key_Underscore)};
    // The top-bar commands keep the shortcuts of their actions.
    hotKeyList.emplace_back(btnHelp, QT_TRANSLATE_NOOP("HotkeysUI", "Help"), actionSet->showHelpAction());
    hotKeyList.emplace_back(btnInfo, QT_TRANSLATE_NOOP("HotkeysUI", "About"), actionSet->showAboutAction());
    hotKeyList.emplace_back(btnRun, QT_TRANSLATE_NOOP("HotkeysUI", "Run"), actionSet->runAction());
    hotKeyList.emplace_back(btnFileLoad, QT_TRANSLATE_NOOP("HotkeysUI", "Open Image"), actionSet->fileLoadAction());
    hotKeyList.emplace_back(btnFileSave, QT_TRANSLATE_NOOP("HotkeysUI", "Save Image"), actionSet->fileSaveAction());
    hotKeyList.emplace_back(btnPrint, QT_TRANSLATE_NOOP("HotkeysUI", "Print Image"), actionSet->printAction());
    hotKeyList.emplace_back(nullptr, QT_TRANSLATE_NOOP("HotkeysUI", "Zoom In"), zoomInKeys, this, SLOT(zoomIn()));
    hotKeyList.emplace_back(nullptr, QT_TRANSLATE_NOOP("HotkeysUI", "Zoom Out"), zoomOutKeys, this, SLOT(zoomOut()));
    // Ctrl+Z is a different key sequence from the plain Z that chooses the zoom tool further down,
    // so the two do not compete.
    hotKeyList.emplace_back(btnUndo, QT_TRANSLATE_NOOP("HotkeysUI", "Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    hotKeyList.emplace_back(btnRedo, QT_TRANSLATE_NOOP("HotkeysUI", "Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // The rows for Q, E, R, H and Z share one slot, which finds the tool from the action that
    // fired. The button in the first argument is therefore what such a key clicks, and a null
    // there would make the key do nothing.
    hotKeyList.emplace_back(btnSelQuickTool, QT_TRANSLATE_NOOP("HotkeysUI", "Quick Selection"),
                            QKeySequence(Qt::Key_Q), this, SLOT(selectToolOfKey()));
    // V has its own slot since one button stands for four shapes: the key takes up the shown shape
    // first and moves to the next one when pressed again.
    hotKeyList.emplace_back(btnSelectMenu, QT_TRANSLATE_NOOP("HotkeysUI", "Next Selection Tool"),
                            QKeySequence(Qt::Key_V), this, SLOT(RotateSelectTool()));
    hotKeyList.emplace_back(btnSelEraseTool, QT_TRANSLATE_NOOP("HotkeysUI", "Select Eraser"),
                            QKeySequence(Qt::Key_E), this, SLOT(selectToolOfKey()));
    // No button shows these three; the selection tools' context menus find them by name.
    hotKeyList.emplace_back(nullptr, QT_TRANSLATE_NOOP("HotkeysUI", "Deselect"), QKeySequence(Qt::CTRL | Qt::Key_D),
                            this, SLOT(DeSelect()));
    hotKeyList.emplace_back(nullptr, QT_TRANSLATE_NOOP("HotkeysUI", "All select"),
                            QKeySequence(Qt::CTRL | Qt::Key_A), this, SLOT(AllSelect()));
    hotKeyList.emplace_back(nullptr, QT_TRANSLATE_NOOP("HotkeysUI", "Inverse select"),
                            QKeySequence(Qt::CTRL | Qt::Key_I), this, SLOT(InverseSelect()));
    hotKeyList.emplace_back(btnRestoreBrush, QT_TRANSLATE_NOOP("HotkeysUI", "Restore Brush"),
                            QKeySequence(Qt::Key_R), this, SLOT(selectToolOfKey()));
    hotKeyList.emplace_back(btnHandTool, QT_TRANSLATE_NOOP("HotkeysUI", "Hand"), QKeySequence(Qt::Key_H), this,
                            SLOT(selectToolOfKey()));
    hotKeyList.emplace_back(btnZoomTool, QT_TRANSLATE_NOOP("HotkeysUI", "Zoom"), QKeySequence(Qt::Key_Z), this,
                            SLOT(selectToolOfKey()));
    // Comes after the last append, so that the table already holds this window's commands when it
    // runs.
    initApplicationHotkeys(this);
}

// Finds the row whose action sent the signal and clicks its button, so a key takes the same path
// through toolClicked as the mouse. Called directly, with no sender, it has no key to go by.
void PluginUI::selectToolOfKey()
{
    const QObject* key = sender();
    for (const s_actionDef& def : hotKeyList) {
        if (def.action != key)
            continue;
        // A click on the checked button of the current tool leaves no tool; its key keeps it.
        auto* button = qobject_cast<QAbstractButton*>(def.object);
        if (button && !button->isChecked())
            button->click();
        return;
    }
}

// Has to run while the window's buttons and actions still exist, because ownedBy follows their
// parent pointers.
void PluginUI::releaseHotkeys()
{
    // The table outlives the window; commands left behind would point at its deleted buttons
    // and actions, for the next window's registration and for every lookup by name.
    hotKeyList.remove_if([this](const s_actionDef& def) {
        // One match is enough. The zoom rows have no button, for instance, and are recognised by
        // their receiver, which is the window. Rows that belong to another owner stay in the
        // table.
        return ownedBy(def.object, this) || ownedBy(def.action, this) || ownedBy(def.receiver, this);
    });
}

// Works in two passes. The first turns the rows into toolPanel entries and builds the shared menu
// of the shape selections; the second connects the remaining buttons and gives the tools their
// stored parameters. The rest of the window finds tools by searching toolPanel for an id, a button
// or the active flag.
void PluginUI::buildToolRegistry()
{
    struct Row
    {
        DataView::AbstractTool* tool;
        // The same object as tool, seen through the interface that has parameters and a property
        // panel. It is null for the hand and zoom tools, and the code that uses parameters or a
        // panel tests it first.
        MyAbstractTool* toolObject;
        QToolButton* button;
        bool inMenu;
        // Must be unique, since setToolMode takes the first entry with a given id. The shape
        // selections must keep 3 to 6 without a gap: isShapeSelection tests that range and V
        // counts through it.
        int id;
        // Also names the tool's settings group, so changing this text makes the tool start from
        // its defaults again.
        const char* name;
        const char* nameContext;
        const char* iconName;
        const char* hintKey;
        bool textsFromForm;
        ParamMap params;
    };
    // The order of the menu rows matters. The first creates the menu, and the polylines row
    // installs it on the button, so it has to remain the last of the four.
    const Row rows[] = {
        {&quickSelection, &quickSelection, btnSelQuickTool, false, 1,
         QT_TRANSLATE_NOOP("PluginUIClass", "Quick Selection"), "PluginUIClass", "tools/smart_brush", nullptr, true,
         {{QStringLiteral("maxSize"), 200},
          {QStringLiteral("penSize"), 50},
          {QStringLiteral("mode"), 1},
          {QStringLiteral("lambda"), 25}}},
        {&rectangleSelection, &rectangleSelection, btnSelectMenu, true, 3,
         QT_TRANSLATE_NOOP("UndoRedo", "Rectangle Selection"), "UndoRedo", "tools/rectangle_selection",
         QT_TRANSLATE_NOOP("DocumentTools", "HINT_RectangleSelectionTool"), false, shapeDefaults(false, true)},
        {&ellipseSelection, &ellipseSelection, btnSelectMenu, true, 4,
         QT_TRANSLATE_NOOP("UndoRedo", "Ellipse Selection"), "UndoRedo", "tools/ellipse_selection",
         QT_TRANSLATE_NOOP("DocumentTools", "HINT_EllipseSelectionTool"), false, shapeDefaults(true, true)},
        {&freelinesSelection, &freelinesSelection, btnSelectMenu, true, 5,
         QT_TRANSLATE_NOOP("UndoRedo", "Freelines Selection"), "UndoRedo", "tools/freelines_selection",
         QT_TRANSLATE_NOOP("DocumentTools", "HINT_FreelinesSelectionTool"), false, shapeDefaults(true, false)},
        {&polylinesSelection, &polylinesSelection, btnSelectMenu, true, 6,
         QT_TRANSLATE_NOOP("UndoRedo", "Polylines Selection"), "UndoRedo", "tools/polylines_selection",
         QT_TRANSLATE_NOOP("DocumentTools", "HINT_PolylinesSelectionTool"), false, shapeDefaults(true, false)},
        {&selectEraser, &selectEraser, btnSelEraseTool, false, 2, QT_TRANSLATE_NOOP("PluginUIClass", "Select Eraser"),
         "PluginUIClass", "tools/erase", nullptr, true, brushDefaults(1000, 100)},
        {&restoreBrush, &restoreBrush, btnRestoreBrush, false, 7, QT_TRANSLATE_NOOP("PluginUIClass", "Restore Brush"),
         "PluginUIClass", "tools/history_brush", nullptr, true,
         {{QStringLiteral("maxSize"), 1000},
          {QStringLiteral("penSize"), 100},
          {QStringLiteral("brushHard"), 50},
          {QStringLiteral("penOpacity"), 100}}},
        {&handTool, nullptr, btnHandTool, false, 9, QT_TRANSLATE_NOOP("UndoRedo", "Hand Tool"), nullptr, "tools/hand",
         QT_TRANSLATE_NOOP("DocumentTools", "HINT_HandTool"), false, {}},
        {&zoomTool, nullptr, btnZoomTool, false, 10, QT_TRANSLATE_NOOP("UndoRedo", "Zoom Tool"), nullptr, "tools/zoom",
         QT_TRANSLATE_NOOP("DocumentTools", "HINT_ZoomTool"), false, {}},
    };

    QMenu* selectMenu = nullptr;
    QActionGroup* selectGroup = nullptr;
    for (const Row& row : rows) {
        if (row.toolObject) {
            row.toolObject->toolId = row.id;
            row.toolObject->setName(row.id, row.nameContext, row.name);
            row.toolObject->setIconName(row.id, row.iconName);
            if (row.hintKey)
                row.toolObject->setDescText(row.id, row.hintKey);
        }
        sToolPanelEntry entry;
        entry.tool = row.tool;
        entry.toolObject = row.toolObject;
        entry.button = row.button;
        entry.id = row.id;
        entry.name = row.name;
        entry.hintKey = row.hintKey;
        entry.iconName = row.iconName;
        entry.textsFromForm = row.textsFromForm;
        entry.params = row.params;
        // Copied before the stored values are read, so my_toolSetDefaults returns to the values of
        // the table and not to those of the last session.
        entry.defaults = entry.params;

        if (row.inMenu) {
            if (!selectMenu) {
                selectGroup = new QActionGroup(this);
                selectGroup->setExclusive(true);
                selectMenu = new QMenu(this);
            }
            auto* action = new QAction(this);
            action->setData(row.id);
            action->setCheckable(true);
            // The rectangle starts as the checked action and so as the menu's default, which is
            // the shape a plain click on the button chooses.
            action->setChecked(row.toolObject == &rectangleSelection);
            action->setIcon(Style::iconByPrefix(QLatin1String(row.iconName), QSize()));
            selectGroup->addAction(action);
            selectMenu->addAction(action);
            if (action->isChecked())
                selectMenu->setDefaultAction(action);
            entry.menuAction = action;
        }
        toolPanel.append(entry);

        // Done once, on the last menu row, because four entries share this button; connecting it
        // for each of them would run toolClicked four times per click.
        if (row.toolObject == &polylinesSelection) {
            btnSelectMenu->setMenu(selectMenu);
            btnSelectMenu->setIcon(selectMenu->defaultAction()->icon());
            // A click chooses the shown shape tool; the menu of the others needs a long press.
            btnSelectMenu->setPopupMode(QToolButton::DelayedPopup);
            btnSelectMenu->setContextMenuPolicy(Qt::CustomContextMenu);
            Style::setNurvoShape(selectMenu, Style::nurvoShapeTool);
            Style::setNurvoShape(btnSelectMenu, Style::nurvoShapeTool);
            connect(btnSelectMenu, SIGNAL(customContextMenuRequested(const QPoint&)), this, SLOT(selectMenuExec()));
            connect(btnSelectMenu, SIGNAL(clicked(bool)), this, SLOT(toolClicked(bool)));
            connect(selectMenu, SIGNAL(triggered(QAction*)), this, SLOT(toolTrigger(QAction*)));
        } else if (row.toolObject == &selectEraser) {
            // The eraser is a quick selection brush that subtracts, with no edge attraction;
            // these two are fixed, so they are not part of its stored settings.
            selectEraser.setToolParameters({{QStringLiteral("mode"), 2}, {QStringLiteral("lambda"), 0}});
        }
    }

    auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance());
    for (sToolPanelEntry& entry : toolPanel) {
        // Entries with a menu action share btnSelectMenu, which was connected above.
        if (!entry.menuAction) {
            auto* button = qobject_cast<QAbstractButton*>(entry.button);
            Style::setStyleIcon(button, entry.iconName, Style::nurvoShapeTool, QSize());
            connect(button, SIGNAL(clicked(bool)), this, SLOT(toolClicked(bool)));
        }
        if (!entry.toolObject)
            continue;
        entry.toolObject->toolId = entry.id;
        if (entry.params.empty())
            continue;
        if (app) {
            QSettings& store = app->settings;
            store.beginGroup(toolGroup(entry.name));
            // The maximum is the program's choice, not the user's: a stored one is not read.
            // A stored value that is not of the parameter's kind keeps the default.
            for (auto& [key, value] : entry.params) {
                // No default is passed, so a key that was never stored comes back invalid and the
                // table's value stays.
                QVariant stored = store.value(key);
                // The conversion happens in place and reports failure. A stored text "50" becomes
                // the int 50 for penSize, while "abc" fails and leaves the default.
                if (key != QLatin1String("maxSize") && stored.isValid() && stored.convert(value.userType()))
                    value = stored;
            }
            store.endGroup();
        }
        // Defaults first: a stored value the tool refuses (out of its range) leaves the default
        // in place rather than the tool's built-in value.
        entry.toolObject->setToolParameters(entry.defaults);
        entry.toolObject->setToolParameters(entry.params);
    }
}

// Writes the parameters back under the groups that buildToolRegistry reads. The hand and zoom
// tools have none and are skipped.
void PluginUI::saveToolParameters()
{
    QSettings& store = qobject_cast<NurvoApplication*>(QCoreApplication::instance())->settings;
    for (sToolPanelEntry& entry : toolPanel) {
        if (!entry.toolObject || entry.params.empty())
            continue;
        store.beginGroup(toolGroup(entry.name));
        // The tool holds the current values: the bracket keys, for example, change the pen size in
        // the tool and leave entry.params alone. Without this call the values of the last restore
        // or reset would be written.
        entry.toolObject->getToolParameters(entry.params);
        for (const auto& [key, value] : entry.params)
            store.setValue(key, value);
        store.endGroup();
    }
}
