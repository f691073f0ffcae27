#pragma once

// What the program logs in one category while a capture lives, for tests that check that a failure
// left its context in the log. Messages of other categories go on to the handler that was there.

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quorvel::gui::testing {

class LogCapture {
public:
    explicit LogCapture(const char* category) : m_category(category), m_outer(s_active)
    {
        s_active = this;
        m_previous = qInstallMessageHandler(&LogCapture::Handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_active = m_outer;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The warnings logged in the category, in order.
    const QStringList& Warnings() const { return m_warnings; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogCapture* capture = s_active;
        if (capture != nullptr && context.category != nullptr && qstrcmp(context.category, capture->m_category) == 0) {
            if (type == QtWarningMsg)
                capture->m_warnings.append(message);
            return;
        }
        if (capture != nullptr && capture->m_previous != nullptr)
            capture->m_previous(type, context, message);
    }

    const char* m_category;
    LogCapture* m_outer;
    QtMessageHandler m_previous = nullptr;
    QStringList m_warnings;
    static inline LogCapture* s_active = nullptr;
};

} // namespace quorvel::gui::testing
