#pragma once

#include "gui/docking/RollupHeaderWidget.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;
class QToolButton;

namespace Nurvo {
namespace GUI {

// Animates the height of the RollupBox that is its parent.
class cAnimationHelper : public QVariantAnimation
{
    Q_OBJECT

public:
    explicit cAnimationHelper(QObject* parent);

protected:
    void updateCurrentValue(const QVariant& value) override;
};

// A panel section: a header with a bold title, an expand toggle and a (hidden) menu button above
// one content widget. Collapsed, only the header shows; the height change may be animated.
class RollupBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit RollupBox(QWidget* parent);

    QString text() const;
    void setText(const QString& text);
    bool isExpanded() const { return expanded; }
    void setExpanded(bool expand, bool animate);
    // Replaces the content; the old one is detached and, when `deleteOld`, deleted later.
    void setContent(QWidget* content, bool deleteOld);
    // The content widget, or null.
    QWidget* contentWidget() const { return content; }

public slots:
    void doExpand(bool val, bool animate) { setExpanded(val, animate); }
    void doExpand(bool val) { setExpanded(val, true); }
    void doRollup(bool val, bool animate) { setExpanded(!val, animate); }
    void doRollup(bool val) { setExpanded(!val, true); }

signals:
    void expandChanged(bool val, bool animate);
    void expandClicked(bool val);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private slots:
    void OnExpandToggled(bool value);

private:
    int collapsedHeight() const;
    int expandedHeight() const;
    int ruleHeight() const { return expanded ? expandedHeight() : collapsedHeight(); }

    // Declared first: the children made in the initialiser list announce themselves to
    // childEvent, which must already see `updating`.
    bool expanded = false;
    bool animateOnClick = true;
    bool updating = true;
    cAnimationHelper* animation;
    QLabel* title;
    QToolButton* expandButton;
    QToolButton* menuButton;
    RollupHeaderWidget* header;
    QWidget* contentFrame;
    QPointer<QWidget> content;
};

} // namespace GUI
} // namespace Nurvo
