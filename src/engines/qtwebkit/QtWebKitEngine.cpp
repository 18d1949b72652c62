#include "engines/qtwebkit/QtWebKitEngine.h"

#include "engines/qtwebkit/EngineAdditions.h"
#include "engines/qtwebkit/KavraWebView.h"
#include "engines/qtwebkit/MediaSupport.h"
#include "engines/qtwebkit/ScriptWatchdog.h"
#include "engines/qtwebkit/SelectPopups.h"
#include "engines/qtwebkit/WebPage.h"
#include "engines/qtwebkit/WidgetRenderer.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QWebSettings>

namespace KAVRA {

QtWebKitEngine &QtWebKitEngine::instance()
{
    static QtWebKitEngine engine;
    return engine;
}

Engine *Engine::builtIn()
{
    return &QtWebKitEngine::instance();
}

void QtWebKitEngine::start(bool engineMayHaveRun)
{
    // Pages look the platform plugin up when they open their first list.
    SelectPopups::registerPlatformPlugin();
    EngineAdditions::startEngine(engineMayHaveRun);
    MediaSupport::start();
}

void QtWebKitEngine::setScriptTimeLimit(unsigned milliseconds)
{
    EngineAdditions::setJavaScriptInterruptTimeoutInterval(milliseconds);
}

unsigned QtWebKitEngine::scriptTimeLimit() const
{
    return EngineAdditions::javaScriptInterruptTimeoutInterval();
}

namespace {

WebPage *createPage(
    QObject *parent, PageHooks *hooks, QNetworkAccessManager *network, const PageOptions &options)
{
    WebPage *page = new WebPage(parent, hooks, options);
    page->setNetworkAccessManager(network);
    network->setParent(page);
    return page;
}

} // namespace

EngineView *QtWebKitEngine::createView(
    PageHooks *hooks, QNetworkAccessManager *network, const PageOptions &options)
{
    KavraWebView *view = new KavraWebView;
    view->setPalette(QApplication::palette("QWebView"));
    WebPage *page = createPage(view, hooks, network, options);
    view->setPage(page);
    page->setPalette(QApplication::palette("QWebView"));
    return view;
}

EngineRenderer *QtWebKitEngine::createRenderer(PageHooks *hooks, QNetworkAccessManager *network,
    const PageOptions &options, EngineRendererClient *client, Lifecycle *owner, QObject *parent)
{
    return new WidgetRenderer(createPage(parent, hooks, network, options), client, owner, parent);
}

void QtWebKitEngine::addSelectPopupClient(SelectPopupClient *client)
{
    SelectPopups::addClient(client);
}

void QtWebKitEngine::removeSelectPopupClient(SelectPopupClient *client)
{
    SelectPopups::removeClient(client);
}

SelectPopupClient *QtWebKitEngine::startDrivingSelectPopups(SelectPopupClient *client)
{
    return SelectPopups::startDriving(client);
}

void QtWebKitEngine::stopDrivingSelectPopups(SelectPopupClient *previous)
{
    SelectPopups::stopDriving(previous);
}

bool QtWebKitEngine::answerSelectPopup(SelectPopupClient *client, int popupId, int optionIndex)
{
    return SelectPopups::answer(client, popupId, optionIndex);
}

void QtWebKitEngine::closeSelectPopups(SelectPopupClient *client, bool tell)
{
    SelectPopups::closeAll(client, tell);
}

void QtWebKitEngine::clearMemoryCaches()
{
    QWebSettings::clearMemoryCaches();
}

void QtWebKitEngine::setPageCacheCapacity(int pages)
{
    QWebSettings::setMaximumPagesInCache(pages);
}

void QtWebKitEngine::setObjectCacheCapacities(int deadMin, int deadMax, int total)
{
    QWebSettings::setObjectCacheCapacities(deadMin, deadMax, total);
}

void QtWebKitEngine::passStarted()
{
    ScriptWatchdog::passStarted();
}

void QtWebKitEngine::passEnded()
{
    ScriptWatchdog::passEnded();
}

bool QtWebKitEngine::hostTimeStarted()
{
    return ScriptWatchdog::hostTimeStarted();
}

void QtWebKitEngine::hostTimeEnded()
{
    ScriptWatchdog::hostTimeEnded();
}

} // namespace KAVRA
