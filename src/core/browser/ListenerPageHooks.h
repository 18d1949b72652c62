#ifndef KAVRA_LISTENERPAGEHOOKS_H
#define KAVRA_LISTENERPAGEHOOKS_H

#include "core/ListenerList.h"
#include "core/StringBridge.h"
#include "core/engine/Engine.h"
#include "core/engine/PageHooks.h"
#include "core/page/DialogGate.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QSharedPointer>
#include <QString>

#include <memory>
#include <string>

namespace KAVRA {

// The page hooks every contract answers alike, by walking its listeners: the
// dialogs, the file chooser and the console. The listener type is the
// deliverable's, so each call is checked against that contract's listener
// when the deliverable instantiates this; the hooks that differ between the
// contracts (new windows, navigation requests) are left to the deliverable.
// Script dialogs pass the page's DialogGate first.
template <typename Listener> class ListenerPageHooks : public PageHooks
{
public:
    explicit ListenerPageHooks(const ListenerList<Listener> &listeners)
        : m_listeners(listeners)
        , m_dialogs(new DialogGate)
    { }

    QString chooseFile(const QString &oldFile) override
    {
        const QByteArray old = oldFile.toUtf8();
        const HostTime answering;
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
        const Dialog dialog(this);
        if (dialog.open)
            m_listeners.notifyAll([&](Listener *l) { l->OnJavaScriptAlert(text.constData()); });
    }

    bool confirm(const QString &message) override
    {
        const QByteArray text = message.toUtf8();
        const Dialog dialog(this);
        return dialog.open && m_listeners.firstTrue([&](Listener *l) {
            return l->OnJavaScriptConfirm(text.constData());
        });
    }

    bool prompt(const QString &message, const QString &defaultValue, QString *result) override
    {
        const QByteArray text = message.toUtf8();
        const QByteArray value = defaultValue.toUtf8();
        const Dialog dialog(this);
        if (!dialog.open)
            return false;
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

    void mainDocumentCreated() override { m_dialogs->reopen(); }

    // The host acted on the page (stopped it, navigated it away, closed it):
    // from inside one of its dialogs, that ends the page's dialogs at once,
    // so the script that opened it ends at the latest at the time limit.
    void hostActed()
    {
        if (m_dialogs->answering())
            m_dialogs->close();
    }

protected:
    // One dialog's passage through the gate, and the time its listeners
    // take, which is not the script's. The gate is held for the whole
    // dialog: a listener may destroy the browser these hooks belong to.
    struct Dialog
    {
        explicit Dialog(ListenerPageHooks *hooks)
            : gate(hooks->m_dialogs)
        {
            const DialogGate::Decision decision = gate->opening(now());
            open = decision == DialogGate::Open;
            if (open)
                answering.reset(new HostTime);
            else if (decision == DialogGate::Closing)
                hooks->dialogsSuppressed();
        }
        ~Dialog()
        {
            if (open)
                gate->answered(now());
        }
        Dialog(const Dialog &) = delete;
        Dialog &operator=(const Dialog &) = delete;

        static qint64 now()
        {
            static QElapsedTimer clock;
            if (!clock.isValid())
                clock.start();
            return clock.elapsed();
        }

        const QSharedPointer<DialogGate> gate;
        std::unique_ptr<HostTime> answering;
        bool open = false;
    };

    // The page opened dialogs too fast; the gate closed.
    virtual void dialogsSuppressed() { }

    const ListenerList<Listener> &m_listeners;
    const QSharedPointer<DialogGate> m_dialogs;
};

} // namespace KAVRA

#endif
