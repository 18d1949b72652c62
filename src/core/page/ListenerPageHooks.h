#ifndef KAVRA_LISTENERPAGEHOOKS_H
#define KAVRA_LISTENERPAGEHOOKS_H

#include "ListenerList.h"
#include "StringBridge.h"
#include "page/PageHooks.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace KAVRA {

// The page hooks every contract answers alike, by walking its listeners: the
// dialogs, the file chooser and the console. The listener type is the
// deliverable's, so each call is checked against that contract's listener
// when the deliverable instantiates this; the hooks that differ between the
// contracts (new windows, navigation requests) are left to the deliverable.
template <typename Listener> class ListenerPageHooks : public PageHooks
{
public:
    explicit ListenerPageHooks(const ListenerList<Listener> &listeners)
        : m_listeners(listeners)
    { }

    QString chooseFile(const QString &oldFile) override
    {
        const QByteArray old = oldFile.toUtf8();
        std::string answer;
        if (!m_listeners.firstAnswer(
                [&](Listener *l) { return l->OnChooseFile(old.constData()); }, answer))
            return QString();
        // An answer, even an empty one, is a non-null text: it ends the walk.
        QString chosen = StringBridge::fromUtf8(answer);
        return chosen.isNull() ? QString(QLatin1String("")) : chosen;
    }

    void alert(const QString &message) override
    {
        const QByteArray text = message.toUtf8();
        m_listeners.notifyAll([&](Listener *l) { l->OnJavaScriptAlert(text.constData()); });
    }

    bool confirm(const QString &message) override
    {
        const QByteArray text = message.toUtf8();
        return m_listeners.firstTrue(
            [&](Listener *l) { return l->OnJavaScriptConfirm(text.constData()); });
    }

    bool prompt(const QString &message, const QString &defaultValue, QString *result) override
    {
        const QByteArray text = message.toUtf8();
        const QByteArray value = defaultValue.toUtf8();
        std::string answer;
        const bool accepted = m_listeners.firstAccepted(
            [&](Listener *l, bool &accept) {
                return l->OnJavaScriptPrompt(text.constData(), value.constData(), accept);
            },
            answer);
        if (accepted && result)
            *result = StringBridge::fromUtf8(answer);
        return accepted;
    }

    void consoleMessage(const QString &message, int lineNumber, const QString &sourceId) override
    {
        const QByteArray text = message.toUtf8();
        const QByteArray source = sourceId.toUtf8();
        m_listeners.notifyAll([&](Listener *l) {
            l->OnJavaScriptConsoleMessage(text.constData(), lineNumber, source.constData());
        });
    }

protected:
    const ListenerList<Listener> &m_listeners;
};

} // namespace KAVRA

#endif
