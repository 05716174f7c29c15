/*
 * Connects the command table to real widgets and actions. initApplicationHotkeys moves the keys
 * off the buttons and onto actions of the window, creating those that are missing; the tooltip
 * functions then write the first key of an entry into the visible hints. The keys stored in the
 * table remain the reference, so setEnableHotkeys can empty the actions and fill them again later.
 */
#include "Hotkeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolButton>
#include <QWidget>

#include <cstring>

std::list<s_actionDef> hotKeyList;

// The shortcuts are copied at registration, so keys given to the action afterwards do not reach
// the table.
s_actionDef::s_actionDef(QObject* object, const char* name, QAction* action)
    : object(object), action(action), name(name), keys(action ? action->shortcuts() : QList<QKeySequence>())
{
}

s_actionDef::s_actionDef(QObject* object, const char* name, const QList<QKeySequence>& keys, const QObject* receiver,
                         const char* slot)
    : object(object), name(name), keys(keys), receiver(receiver), slot(slot)
{
}

s_actionDef::s_actionDef(QObject* object, const char* name, const QKeySequence& key)
    : object(object), name(name), keys({key})
{
}

s_actionDef::s_actionDef(QObject* object, const char* name, const QKeySequence& key, const QObject* receiver,
                         const char* slot)
    : object(object), name(name), keys({key}), receiver(receiver), slot(slot)
{
}

void initApplicationHotkeys(QWidget* widget)
{
    for (s_actionDef& def : hotKeyList) {
        auto* button = qobject_cast<QToolButton*>(def.object);
        auto* objectAction = qobject_cast<QAction*>(def.object);
        if (def.action) {
            // The object gives up its own shortcut first, because Qt treats one key held by two
            // active shortcuts as ambiguous and triggers neither.
            if (button)
                button->setShortcut(QKeySequence());
            else if (objectAction)
                objectAction->setShortcuts(QList<QKeySequence>());
        } else {
            if (objectAction) {
                objectAction->setShortcut(QKeySequence());
                // Without a complete slot the object's own action carries the keys and def.action
                // stays null, which is why setEnableHotkeys falls back to def.object.
                if (!def.receiver || !def.slot) {
                    objectAction->setShortcuts(def.keys);
                    widget->addAction(objectAction);
                    continue;
                }
            } else if (button) {
                button->setShortcut(QKeySequence());
                if (!def.receiver && !def.slot) {
                    def.receiver = button;
                    def.slot = SLOT(click());
                }
            }
            // An entry without an object must bring both receiver and slot: connect() with a null
            // one fails with a warning that NurvoLogger's handler treats as fatal. Storing the
            // action makes a second run take the branch above instead of creating another.
            def.action = new QAction(widget);
            QObject::connect(def.action, SIGNAL(triggered()), def.receiver, def.slot);
        }
        def.action->setShortcuts(def.keys);
        widget->addAction(def.action);
    }
}

namespace {
void labelButton(s_actionDef& def, QToolButton* button)
{
    const QString tip = makeHotkeyText(button->toolTip(), def.keys);
    button->setToolTip(tip);
    if (def.action) {
        def.action->setToolTip(tip);
        def.action->setStatusTip(button->statusTip());
    }
}
} // namespace

void initTooltipHotkeys()
{
    for (s_actionDef& def : hotKeyList) {
        if (!def.object) {
            if (def.action)
                def.action->setText(QCoreApplication::translate("HotkeysUI", def.name));
        } else if (auto* button = qobject_cast<QToolButton*>(def.object)) {
            labelButton(def, button);
        } else if (auto* action = qobject_cast<QAction*>(def.object)) {
            // Starts from the action's text, not its old tooltip, so a new translation replaces
            // the earlier wording.
            action->setToolTip(makeHotkeyText(action->text(), def.keys));
        }
    }
}

bool initTooltipHotkey(QToolButton* button)
{
    for (s_actionDef& def : hotKeyList) {
        // The null test matters because entries without an object would otherwise match a null
        // button.
        if (def.object == button && button) {
            labelButton(def, button);
            return true;
        }
    }
    return false;
}

QString makeHotkeyText(const QString& text, const QList<QKeySequence>& keys)
{
    QString result = text;
    // A trailing hint is short ("Undo (Z)") or holds a "+" ("Undo (Ctrl+Z)"); a longer
    // bracket without "+" is part of the text ("Zoom (fit to window)").
    const int i = result.lastIndexOf(QLatin1String(" ("));
    if (i > 0) {
        // The distance counts the blank and the opening bracket, so below 7 means at most four
        // characters inside. "Undo (Z)" gives i=4, j=7 and is cut; "Undo (Ctrl+Z)" has distance 8
        // but a plus at 10, before j=12, and is cut too; "Zoom (fit to window)" has distance 15
        // and no plus, so it stays.
        const int j = result.lastIndexOf(QLatin1Char(')'));
        const int p = result.lastIndexOf(QLatin1Char('+'));
        if (i < j && (j - i < 7 || (i < p && p < j)))
            result.truncate(i);
    }
    if (keys.isEmpty())
        return result;
    return result + QLatin1String(" (") + keys.first().toString(QKeySequence::NativeText) + QLatin1Char(')');
}

QAction* findHotkey(const char* name)
{
    if (!name)
        return nullptr;
    for (const s_actionDef& def : hotKeyList) {
        if (def.name && std::strcmp(def.name, name) == 0)
            return def.action;
    }
    return nullptr;
}

void setEnableHotkeys(bool enable, QStringList except)
{
    for (const s_actionDef& def : hotKeyList) {
        if (except.contains(QString::fromLatin1(def.name), Qt::CaseSensitive))
            continue;
        // Disabling leaves def.keys untouched, so enabling restores the full list.
        QAction* target = def.action ? def.action : qobject_cast<QAction*>(def.object);
        if (target)
            target->setShortcuts(enable ? def.keys : QList<QKeySequence>());
    }
}
