#ifndef KAVRA_BROWSERBASE_H
#define KAVRA_BROWSERBASE_H

#include "core/Lifecycle.h"
#include "core/ListenerList.h"
#include "core/StringBridge.h"
#include "core/engine/Engine.h"
#include "core/engine/EnginePage.h"
#include "core/network/NetworkRequests.h"
#include "core/render/KeyEventBuilder.h"

#include <QByteArray>
#include <QLatin1String>
#include <QPoint>
#include <QSharedPointer>
#include <QString>
#include <QUrl>
#include <QVector>
#include <QtGlobal>

#include <string>
#include <vector>

class QNetworkDiskCache;

namespace KAVRA {

// What a browser does alike in every contract, written once over the
// engine's page, as WPE WebKit's View holds what its front ends share.
// Interface is the contract's browser interface, Listener its listener,
// Control and PluginWidget its value handles; the compiler checks each
// operation against the contract when a deliverable's browser derives from
// this. That browser adds what differs: values in a Contract, the hooks
// below, and the operations its contract alone has.
//
// Every operation answers as after Close while there is no page (m_engine
// null), and one that may run page scripts keeps the browser's code on the
// stack (a Lifecycle scope) while it does.
template <typename Interface, typename Listener, typename Control, typename PluginWidget>
class BrowserBase : public Interface
{
public:
    // What the contracts do differently in the shared operations.
    struct Contract
    {
        // The host's key codes and modifiers as this contract gives them.
        KeyEventBuilder::Mode keys;
        // ExecuteJavaScript's script goes between these, as a quoted string.
        QLatin1String scriptPrefix;
        QLatin1String scriptSuffix;
        // A release reports the button that was held (none when none was)
        // and forgets it first; otherwise the left button, forgotten after.
        bool releaseReportsHeldButton;
        // AddListener says why it refused a null listener.
        bool warnOnNullListener;
    };

    void AddListener(Listener *listener) override
    {
        if (!m_listeners.add(listener) && m_contract.warnOnNullListener)
            qWarning("KavraBrowser::AddListener: a null listener is refused");
    }

    void RemoveListener(Listener *listener) override { m_listeners.remove(listener); }

    void SetProxy(
        const char *host, int port, int type, const char *user, const char *password) override
    {
        using StringBridge::fromLatin1;
        if (m_engine)
            m_engine->setProxy(
                fromLatin1(host), port, type, fromLatin1(user), fromLatin1(password));
    }

    void SetUserAgent(const char *userAgent) override
    {
        if (m_engine)
            m_engine->setUserAgent(StringBridge::fromLatin1(userAgent));
    }

    void SetCacheDirectory(const char *directory, int maxSizeMB) override
    {
        // The previous cache is released only now, so naming the same
        // directory again keeps the same cache object.
        if (m_engine)
            m_diskCache
                = m_engine->setCacheDirectory(StringBridge::fromLatin1(directory), maxSizeMB);
    }

    void ClearCache() override
    {
        if (Engine *engine = Engine::current())
            engine->clearMemoryCaches();
        if (m_engine)
            m_engine->clearDiskCache();
    }

    bool DeleteCookie(const char *name) override
    {
        return m_engine && m_engine->deleteCookies(name);
    }

    void ClearCookies() override
    {
        if (m_engine)
            m_engine->clearCookies();
    }

    std::string GetCookie(const char *name) override
    {
        return m_engine ? StringBridge::toStdString(m_engine->cookieValue(name)) : std::string();
    }

    void Reload() override
    {
        m_lifecycle.callEngine(m_engine, [](EnginePage *engine) { engine->reload(); });
    }

    std::string GetURL() override
    {
        return m_engine ? StringBridge::toUtf8(m_engine->url().toString()) : std::string();
    }

    std::string GetMetaContent(const char *name) override
    {
        return m_engine
            ? StringBridge::toUtf8(m_engine->metaContent(StringBridge::fromLatin1(name)))
            : std::string();
    }

    std::string ExecuteJavaScript(const char *script) override
    {
        if (!m_engine)
            return std::string();
        const Lifecycle::Scope busy(&m_lifecycle);
        const HostInput input(this);
        return StringBridge::toUtf8(m_engine->evaluateWrapped(
            StringBridge::fromLatin1(script), m_contract.scriptPrefix, m_contract.scriptSuffix));
    }

    // Input runs the page's handlers, which may call the host.

    void MouseMove(int x, int y, int) override
    {
        const Lifecycle::Scope busy(&m_lifecycle);
        const HostInput input(this);
        m_pointer = QPoint(x, y);
        if (m_engine)
            m_engine->sendMouseEvent(QEvent::MouseMove, m_pointer, Qt::NoButton, m_mouseButtons);
    }

    void MouseDown(int x, int y, int) override
    {
        const Lifecycle::Scope busy(&m_lifecycle);
        const HostInput input(this);
        m_mouseButtons = Qt::LeftButton;
        if (m_engine)
            m_engine->sendMouseEvent(
                QEvent::MouseButtonPress, QPoint(x, y), Qt::LeftButton, Qt::LeftButton);
    }

    void MouseUp(int x, int y, int) override
    {
        const Lifecycle::Scope busy(&m_lifecycle);
        const HostInput input(this);
        Qt::MouseButton button = Qt::LeftButton;
        if (m_contract.releaseReportsHeldButton) {
            button = m_mouseButtons.testFlag(Qt::LeftButton) ? Qt::LeftButton : Qt::NoButton;
            m_mouseButtons = Qt::NoButton;
        }
        if (m_engine)
            m_engine->sendMouseEvent(
                QEvent::MouseButtonRelease, QPoint(x, y), button, Qt::NoButton);
        m_mouseButtons = Qt::NoButton;
    }

    void MouseClick(int x, int y, int flags) override
    {
        const Lifecycle::Scope busy(&m_lifecycle);
        // Hit-test first: the click may navigate, move or remove the element,
        // and the host wants to know what the user clicked on.
        const Control clicked = this->HitTest(x, y);
        this->MouseDown(x, y, flags);
        this->MouseUp(x, y, flags);
        m_listeners.notifyAll([&](Listener *l) { l->OnHTMLControlClicked(clicked); });
    }

    void MouseWheelXY(int deltaX, int deltaY, int) override
    {
        if (!m_engine)
            return;
        const Lifecycle::Scope busy(&m_lifecycle);
        m_engine->sendWheelEvent(m_pointer, deltaY, Qt::Vertical);
        // The vertical turn's handlers may have closed the browser.
        if (m_engine)
            m_engine->sendWheelEvent(m_pointer, deltaX, Qt::Horizontal);
    }

    void MouseWheel(int direction, int delta, int) override
    {
        const Lifecycle::Scope busy(&m_lifecycle);
        if (m_engine)
            m_engine->sendWheelTurn(m_pointer, direction, delta);
    }

    void KeyDown(int key, int modifiers) override
    {
        if (!m_engine)
            return;
        const Lifecycle::Scope busy(&m_lifecycle);
        const HostInput input(this);
        if (keyTakenBeforePage(key))
            return;
        if (m_engine)
            m_engine->sendKeyEvent(QEvent::KeyPress, key, modifiers, m_contract.keys);
    }

    void KeyUp(int key, int modifiers) override
    {
        const Lifecycle::Scope busy(&m_lifecycle);
        const HostInput input(this);
        if (m_engine)
            m_engine->sendKeyEvent(QEvent::KeyRelease, key, modifiers, m_contract.keys);
    }

    void ScrollBy(int dx, int dy) override
    {
        if (m_engine)
            m_engine->scrollBy(dx, dy);
    }

    void Scroll(int direction, int amount) override
    {
        if (m_engine)
            m_engine->scroll(direction, amount);
    }

    void SetZoom(double percent) override
    {
        if (m_engine)
            m_engine->setZoom(percent);
    }

    double GetZoom() override { return m_engine ? m_engine->zoom() : 0.0; }

    void SetScrollPosition(int x, int y) override
    {
        if (m_engine)
            m_engine->setScrollPosition(QPoint(x, y));
    }

    void GetScrollPosition(int *x, int *y, int *width, int *height) override
    {
        if (!m_engine)
            return;
        const QPoint position = m_engine->scrollPosition();
        const QSize size = m_engine->viewportSize();
        if (x)
            *x = position.x();
        if (y)
            *y = position.y();
        if (width)
            *width = size.width();
        if (height)
            *height = size.height();
    }

    Control HitTest(int x, int y) override
    {
        // An engine without hit tests answers no record: the empty control.
        auto *record = m_engine ? m_engine->hitTest(QPoint(x, y)) : nullptr;
        return record ? Control(record, true) : Control();
    }

    std::vector<PluginWidget> GetPluginWidgets() override
    {
        return std::vector<PluginWidget>(m_pluginWidgets.cbegin(), m_pluginWidgets.cend());
    }

protected:
    explicit BrowserBase(const Contract &contract)
        : m_contract(contract)
    { }

    // The host is driving the page (input, a script): whatever the page
    // opens meanwhile is this browser's. Calls nest.
    virtual void hostInputStarted() { }
    virtual void hostInputEnded() { }
    // A key press the browser handles itself before the page sees it.
    virtual bool keyTakenBeforePage(int) { return false; }

    class HostInput
    {
    public:
        explicit HostInput(BrowserBase *browser)
            : m_browser(browser)
        {
            m_browser->hostInputStarted();
        }
        ~HostInput() { m_browser->hostInputEnded(); }
        HostInput(const HostInput &) = delete;
        HostInput &operator=(const HostInput &) = delete;

    private:
        BrowserBase *m_browser;
    };

    // Every listener hears the text, in UTF-8, through that operation.
    void notifyText(const QString &text, void (Listener::*call)(const char *))
    {
        const QByteArray bytes = text.toUtf8();
        m_listeners.notifyAll([&](Listener *l) { (l->*call)(bytes.constData()); });
    }

    // The page is about to request the URL.
    void requestCreated(const QUrl &url)
    {
        NetworkRequests::warnIfCacheUnusable(m_diskCache, url);
        notifyText(url.toString(), &Listener::OnCreatingRequest);
    }

    void loadProgressed(int progress)
    {
        m_listeners.notifyAll([progress](Listener *l) { l->OnLoadProgress(progress); });
    }

    // What keeps the browser alive while its code is on the stack.
    Lifecycle m_lifecycle;
    ListenerList<Listener> m_listeners { &m_lifecycle };
    // The page the browser shows; null once closed or given back.
    EnginePage *m_engine = nullptr;
    QVector<PluginWidget> m_pluginWidgets;
    QPoint m_pointer;
    Qt::MouseButtons m_mouseButtons = Qt::NoButton;
    QSharedPointer<QNetworkDiskCache> m_diskCache;
    const Contract m_contract;
};

} // namespace KAVRA

#endif
