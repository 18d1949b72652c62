// Records what the library writes through Qt's message channels (debug and
// warning lines) while the object lives; the lines still reach the log.
#ifndef KAVRA_TEST_MESSAGECAPTURE_H
#define KAVRA_TEST_MESSAGECAPTURE_H

#include <QStringList>
#include <QtGlobal>

namespace KAVRA {
namespace Test {

class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // The messages of that type so far, in order.
    QStringList lines(QtMsgType type) const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QList<QPair<QtMsgType, QString>> m_messages;
    QtMessageHandler m_previous;
};

} // namespace Test
} // namespace KAVRA

#endif
