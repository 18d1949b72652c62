#include "MessageCapture.h"

namespace KAVRA {
namespace Test {

namespace {

MessageCapture *s_capture = nullptr;

} // namespace

MessageCapture::MessageCapture()
    : m_previous(qInstallMessageHandler(&MessageCapture::handle))
{
    s_capture = this;
}

MessageCapture::~MessageCapture()
{
    s_capture = nullptr;
    qInstallMessageHandler(m_previous);
}

QStringList MessageCapture::lines(QtMsgType type) const
{
    QStringList result;
    for (const auto &message : m_messages) {
        if (message.first == type)
            result << message.second;
    }
    return result;
}

void MessageCapture::clear()
{
    m_messages.clear();
}

void MessageCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!s_capture)
        return;
    s_capture->m_messages.append(qMakePair(type, text));
    if (s_capture->m_previous)
        s_capture->m_previous(type, context, text);
}

} // namespace Test
} // namespace KAVRA
