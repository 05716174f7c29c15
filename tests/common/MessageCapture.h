#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Nurvo::Test {

// Collects the critical messages logged while it lives, so that a test can check the
// engine's wording; messages are not printed.
class MessageCapture
{
public:
    MessageCapture() { s_current = this; s_previous = qInstallMessageHandler(&Handler); }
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
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (s_current && (type == QtCriticalMsg || type == QtFatalMsg))
            s_current->m_messages << message;
    }

    QStringList m_messages;
    static inline MessageCapture* s_current = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace Nurvo::Test
