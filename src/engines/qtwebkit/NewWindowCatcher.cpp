#include "engines/qtwebkit/NewWindowCatcher.h"

#include "engines/qtwebkit/WebPage.h"

#include <QNetworkRequest>
#include <QTimer>
#include <QWebFrame>
#include <QWebSettings>

namespace KAVRA {

NewWindowCatcher::NewWindowCatcher(WebPage *page, WebWindowType type)
    : QWebPage(page)
    , m_page(page)
    , m_type(type)
{
    // A javascript: URL runs without a navigation request; with scripts off it
    // cannot run here at all.
    settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
    settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    // What the opener may still put into the blank window goes through the
    // browser's own network access, proxy and listeners included.
    setNetworkAccessManager(page->networkAccessManager());
    // A timer, not deleteLater: a modal dialog keeps the engine in a nested
    // event loop of this page until the page is destroyed, and deferred
    // deletions do not run in nested loops.
    QTimer::singleShot(0, this, &NewWindowCatcher::drop);
}

NewWindowCatcher::~NewWindowCatcher() = default;

bool NewWindowCatcher::acceptNavigationRequest(
    QWebFrame *, const QNetworkRequest &request, NavigationType)
{
    if (!m_reported)
        report(request);
    return false;
}

void NewWindowCatcher::report(const QNetworkRequest &request)
{
    m_reported = true;
    m_reporting = true;
    QWebPage *window = m_page->createWindow(m_type, request.url());
    m_reporting = false;
    // A hook that does open a window gets what the engine would have shown.
    if (window && !request.url().isEmpty())
        window->mainFrame()->load(request);
}

void NewWindowCatcher::drop()
{
    // A listener that pumps events from inside the report must not pull the
    // page from under the engine's call.
    if (m_reporting) {
        QTimer::singleShot(0, this, &NewWindowCatcher::drop);
        return;
    }
    // window.open() without a URL, or with a javascript: URL, never asks to
    // navigate; the request is still a new window, with no URL to show.
    if (!m_reported)
        report(QNetworkRequest());
    delete this;
}

} // namespace KAVRA
