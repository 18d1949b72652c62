#include "current/BrowserManagerPrivate.h"

#include "core/engine/Engine.h"
#include "core/engine/EngineView.h"
#include "core/network/CookieJar.h"
#include "core/render/KavraWidget.h"
#include "current/KavraBrowser.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QNetworkDiskCache>

#include <cstdio>

namespace KAVRA {

namespace {

// Render hosts of every manager in the process, and how many loops run.
QList<QGraphicsView *> &renderHosts()
{
    static QList<QGraphicsView *> views;
    return views;
}

int s_loopsRunning = 0;

} // namespace

BrowserManagerPrivate::BrowserManagerPrivate() = default;

BrowserManagerPrivate::~BrowserManagerPrivate() = default;

void BrowserManagerPrivate::release(BrowserManagerPrivate *d)
{
    if (!d || --d->m_references > 0)
        return;
    if (d->m_shutDown)
        delete d;
    else
        d->shutDown(true); // its teardown holds the last reference
}

void BrowserManagerPrivate::shutDown(bool immediate)
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Those given back but still finishing a walk end with the others.
    for (KavraBrowser *browser : m_browsers + m_leaving)
        browser->retire();
    acquire();
    m_lifecycle.dispose(
        [this] {
            tearDown();
            release(this);
        },
        immediate);
}

KavraBrowser *BrowserManagerPrivate::takeBrowser(IKavraBrowser *browser)
{
    if (m_shutDown)
        return nullptr;
    for (KavraBrowser *owned : qAsConst(m_browsers)) {
        if (static_cast<IKavraBrowser *>(owned) == browser) {
            m_browsers.removeOne(owned);
            return owned;
        }
    }
    return nullptr;
}

void BrowserManagerPrivate::disposeBrowser(KavraBrowser *browser, bool immediate)
{
    // Given back for later from inside one of its callbacks, it stays whole
    // until that code has returned: the listeners after the one that gave it
    // back still hear the event and may still use the browser. Given back at
    // once, it tells nobody anything more.
    if (immediate)
        browser->retire();
    else
        browser->lifecycle().leave([browser] { browser->retire(); });
    m_leaving.append(browser);
    // Work parked for the browser goes with it; the manager, whose teardown
    // deletes browsers still leaving, outlives it.
    browser->lifecycle().dispose(
        [this, browser] {
            m_leaving.removeOne(browser);
            delete browser;
        },
        immediate);
}

void BrowserManagerPrivate::tearDown()
{
    fputs("----browser manager quitting\n", stderr);
    // A host should destroy its browsers first; those it left alive go now,
    // while the scene their views sit in still exists.
    const QList<KavraBrowser *> alive = m_browsers + m_leaving;
    m_browsers.clear();
    m_leaving.clear();
    qDeleteAll(alive);

    renderHosts().removeAll(m_graphicsView);
    fputs("---destroying scene\n", stderr);
    delete m_graphicsScene;
    m_graphicsScene = nullptr;
    fputs("---destroying gfx view\n", stderr);
    delete m_graphicsView;
    m_graphicsView = nullptr;
    fputs("---quitting app\n", stderr);
    // No browser uses them any more.
    delete m_cookieJar;
    m_cookieJar = nullptr;
    delete m_diskCache;
    m_diskCache = nullptr;
}

void BrowserManagerPrivate::createRenderHost()
{
    if (m_renderHostCreated)
        return;
    m_renderHostCreated = true;

    m_graphicsScene = new QGraphicsScene;
    // A scene is active only while one of its views is the active window,
    // and the view is never shown on screen: without this, no page ever has
    // the focus (no ring, no caret, no :focus style). It must come before
    // any item takes the focus, which only an active scene passes on.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(m_graphicsScene, &activate);
    m_graphicsView = new QGraphicsView(m_graphicsScene);
    m_graphicsView->setOptimizationFlags(
        QGraphicsView::DontSavePainterState | QGraphicsView::IndirectPainting);
    m_graphicsView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_graphicsView->setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_graphicsView->setViewport(new KavraWidget);
    // Nobody sees what the viewport shows: skip clearing it before each
    // repaint, a quarter of the cost of a full-surface paint.
    m_graphicsView->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_graphicsView->viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // Each web view asks for the passes its pending region needs; a scene
    // change alone paints nothing into any surface, so it repaints nothing.
    m_graphicsView->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    m_graphicsView->setWindowFlags(Qt::FramelessWindowHint);
    m_graphicsView->setStyleSheet(QStringLiteral("background: transparent"));
    m_graphicsView->setAttribute(Qt::WA_DontShowOnScreen, true);
    m_graphicsView->setFrameShape(QFrame::NoFrame);
    m_graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->resize(1280, 720);
    renderHosts().append(m_graphicsView);
    if (s_loopsRunning > 0)
        m_graphicsView->show();
}

void BrowserManagerPrivate::setLargeSurfaces(bool enabled)
{
    m_largeSurfaces = enabled;
    for (KavraBrowser *browser : qAsConst(m_browsers)) {
        if (browser->view())
            browser->view()->setSurfaceMayGrow(enabled);
    }
    fitRenderHost();
}

void BrowserManagerPrivate::fitRenderHost()
{
    if (!m_largeSurfaces || !m_graphicsView)
        return;
    QSize size = m_graphicsView->size();
    for (KavraBrowser *browser : qAsConst(m_browsers)) {
        if (browser->view())
            size = size.expandedTo(browser->view()->viewSize());
    }
    if (size != m_graphicsView->size())
        m_graphicsView->resize(size);
}

void BrowserManagerPrivate::loopStarted()
{
    ++s_loopsRunning;
    for (QGraphicsView *view : qAsConst(renderHosts()))
        view->show();
    if (Engine *engine = Engine::current())
        engine->loopStarted();
}

void BrowserManagerPrivate::loopEnded()
{
    --s_loopsRunning;
}

} // namespace KAVRA
