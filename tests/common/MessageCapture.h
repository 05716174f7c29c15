#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Nurvo::Test {

// Collects the messages logged while it lives that its filter takes, so that a test can check
// their wording. By default it takes the critical ones and prints nothing; given a filter, it
// takes what the filter takes and hands every other message on to the handler before it.
class MessageCapture
{
public:
    using Filter = bool (*)(QtMsgType, const QMessageLogContext&);

    explicit MessageCapture(Filter filter = nullptr) : m_filter(filter)
    {
        s_current = this;
        s_previous = qInstallMessageHandler(&Handler);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(s_previous);
        s_current = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const QStringList& Messages() const { return m_messages; }
    bool Contains(const QString& text) const
    {
        for (const QString& m : m_messages)
            if (m.contains(text))
                return true;
        return false;
    }
    void Clear() { m_messages.clear(); }

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!s_current)
            return;
        if (!s_current->m_filter) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                s_current->m_messages << message;
        } else if (s_current->m_filter(type, context)) {
            s_current->m_messages << message;
        } else if (s_previous) {
            s_previous(type, context, message);
        }
    }

    Filter m_filter;
    QStringList m_messages;
    static inline MessageCapture* s_current = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

// What QAbstractItemModelTester (in its Warning mode) finds wrong while it lives.
inline bool IsModelTesterFinding(QtMsgType, const QMessageLogContext& context)
{
    return context.category && QByteArray(context.category) == "qt.modeltest";
}

} // namespace Nurvo::Test
