#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <initializer_list>

namespace Nurvo {

// Scope guard that silences the signals of some objects while code sets their values. It
// unblocks only the objects it blocked itself: an object already blocked stays blocked, and
// an object destroyed inside the scope is skipped.
class SignalBlocker
{
public:
    explicit SignalBlocker(QObject* object);
    explicit SignalBlocker(const std::initializer_list<QObject*>& objects);
    ~SignalBlocker();

    SignalBlocker(const SignalBlocker&) = delete;
    SignalBlocker& operator=(const SignalBlocker&) = delete;

private:
    void block(QObject* object);

    QList<QPointer<QObject>> blocked_;
};

} // namespace Nurvo
