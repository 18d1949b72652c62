// The browser that a re-entrancy row of the current contract calls into,
// for the tables of listener calls and of events alike: made with its view
// watched, the loopback server of its pages (served, so that requests go
// through the network stack with its cookie jar), the calls this contract
// makes beyond the common ones (Stop, the two DestroyBrowser and the two
// Shutdown), and the checks once the row has settled: what the call ended
// is gone, later than at once where it was deferred, and the library still
// loads and paints.
#ifndef KAVRA_TEST_REENTRYBROWSER_H
#define KAVRA_TEST_REENTRYBROWSER_H

#include "Reentry.h"
#include "RenderHost.h"
#include "TestServer.h"

#include <QGraphicsWebView>
#include <QPointer>
#include <QtTest>

#include <string>

namespace KAVRA {
namespace Test {

class ReentryBrowser
{
public:
    // A browser of the session's, 640 x 480.
    explicit ReentryBrowser(HostSession &session)
        : m_session(session)
    {
        m_view = webViewCreatedBy([this] { browser = m_session.createBrowser(640, 480); });
        m_serving = m_server.start();
        m_otherUrl = m_server.url("/reentry/other.html").toStdString();
    }

    static bool endsManager(HostCall call)
    {
        return call == HostCall::ShutdownNow || call == HostCall::ShutdownDeferred;
    }
    static bool endsBrowser(HostCall call)
    {
        return endsManager(call) || call == HostCall::Close || call == HostCall::DestroyDeferred
            || call == HostCall::DestroyNow;
    }

    // Whether the browser, its view and the server exist.
    bool made() const { return browser && m_view && m_serving; }
    // The served page at path (under tests/data).
    QByteArray url(const QByteArray &path) const { return m_server.url(path); }

    // Makes a call of both contracts or of this one (LoadURL loads
    // reentry/other.html): false for any other, which the test makes
    // itself.
    bool makeCall(ReentryRow &row, HostCall call)
    {
        if (row.makeCommonCall(call, m_session, browser, m_otherUrl))
            return true;
        switch (call) {
        case HostCall::Stop:
            browser->Stop();
            return true;
        case HostCall::DestroyDeferred:
            m_session.manager().DestroyBrowser(browser, false);
            m_viewAliveAfterDeferredDestroy = !m_view.isNull();
            return true;
        case HostCall::DestroyNow:
            m_session.manager().DestroyBrowser(browser, true);
            return true;
        case HostCall::ShutdownNow:
            m_session.manager().Shutdown(true);
            return true;
        case HostCall::ShutdownDeferred:
            m_session.manager().Shutdown(false);
            return true;
        default:
            return false;
        }
    }

    // For ReentryRow::step: notes what the call left, once it has settled,
    // and names the browser that must load and paint now (a new one when
    // the call ended this one).
    IKavraBrowser *settled(HostCall call)
    {
        m_viewGoneWhenSettled = m_view.isNull();
        if (call == HostCall::Close)
            m_urlAfterClose = browser->GetURL();
        return endsBrowser(call) ? m_session.createBrowser(640, 480) : browser;
    }

    // The checks after the session's loop, which returned checked.
    void verifySettled(HostCall call, bool checked)
    {
        if (call == HostCall::DestroyDeferred)
            QVERIFY2(
                m_viewAliveAfterDeferredDestroy, "a deferred destroy deleted the browser at once");
        if (endsManager(call)) {
            // The manager went from inside the callback; the next one must
            // work.
            QVERIFY(m_view.isNull());
            PaintCheck fresh;
            HostSession next;
            fresh.start(next.createBrowser(640, 480));
            QVERIFY2(next.runUntil([&] { return fresh.painted(); }),
                "a manager made after the shutdown does not paint");
            return;
        }
        if (call == HostCall::Close)
            QCOMPARE(m_urlAfterClose, std::string());
        if (endsBrowser(call))
            QVERIFY2(m_viewGoneWhenSettled, "the view outlived the call by many passes");
        QVERIFY2(checked, "no browser of the manager loads and paints any more");
    }

    IKavraBrowser *browser = nullptr;

private:
    HostSession &m_session;
    QPointer<QGraphicsWebView> m_view;
    TestServer m_server;
    bool m_serving = false;
    std::string m_otherUrl;
    bool m_viewAliveAfterDeferredDestroy = false;
    bool m_viewGoneWhenSettled = false;
    std::string m_urlAfterClose = "not asked";
};

} // namespace Test
} // namespace KAVRA

#endif
