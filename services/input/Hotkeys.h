#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

#include <list>

class QAction;
class QObject;
class QToolButton;
class QWidget;

// The editor's keyboard shortcuts, kept in one process-wide table rather than on the buttons
// and actions, so they can be shown in tooltips, looked up by command name and switched off
// and on together. Commands are named in English; the names are also their translatable
// texts (context "HotkeysUI"). Ctrl is Qt's control modifier. GUI thread only.

// One command: what it belongs to (a tool button or an action, or nothing), the action that
// carries its keys, its name, its keys (the first shown in tooltips) and, optionally, the
// slot it calls ("1slot()" as made by SLOT).
struct s_actionDef
{
    // A command of an existing action, with that action's current shortcuts.
    s_actionDef(QObject* object, const char* name, QAction* action);
    s_actionDef(QObject* object, const char* name, const QList<QKeySequence>& keys, const QObject* receiver,
                const char* slot);
    s_actionDef(QObject* object, const char* name, const QKeySequence& key);
    s_actionDef(QObject* object, const char* name, const QKeySequence& key, const QObject* receiver,
                const char* slot);

    QObject* object = nullptr;
    QAction* action = nullptr;
    const char* name = nullptr;
    QList<QKeySequence> keys;
    const QObject* receiver = nullptr;
    const char* slot = nullptr;
};

// The table, in registration order; the main window fills it once.
extern std::list<s_actionDef> hotKeyList;

// Applies the table to the main window: every command gets an action added to `widget` that
// carries its keys, so the shortcut works wherever the focus is inside the window.
void initApplicationHotkeys(QWidget* widget);
// Labels the table's actions and adds the shortcut to the tooltips of its buttons and
// actions; run again after a language change.
void initTooltipHotkeys();
// The same for one button; false when no command belongs to it.
bool initTooltipHotkey(QToolButton* button);
// `text` with an earlier shortcut hint removed and " (<first key>)" appended.
QString makeHotkeyText(const QString& text, const QList<QKeySequence>& keys);
// The action of the first command of that name, or null.
QAction* findHotkey(const char* name);
// Gives every command's action its keys (enable) or none (disable), except the commands
// named in `except`.
void setEnableHotkeys(bool enable, QStringList except);
