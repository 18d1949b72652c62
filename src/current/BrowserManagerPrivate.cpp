#include "BrowserManagerPrivate.h"

#include "KavraBrowserQt.h"
#include "render/KavraWebView.h"
#include "render/KavraWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <cstdio>

namespace KAVRA {

BrowserManagerPrivate::BrowserManagerPrivate() = default;

BrowserManagerPrivate::~BrowserManagerPrivate()
{
    fputs("----browser manager quitting\n", stderr);
    // A host should destroy its browsers first; those it left alive go now,
    // while the scene their views sit in still exists.
    const QList<QPointer<KavraBrowser>> alive = m_browsers;
    for (const QPointer<KavraBrowser> &browser : alive) {
        if (!browser)
            continue;
        KavraWebView *view = browser->webView();
        if (view && view->scene())
            view->scene()->removeItem(view);
        // Shut down from inside one of its own callbacks: its code is still
        // on the stack, so it goes on the next pass instead.
        if (ListenerWalk::walking())
            browser->deleteLater();
        else
            delete browser.data();
    }
    m_browsers.clear();

    fputs("---destroying scene\n", stderr);
    delete m_graphicsScene;
    m_graphicsScene = nullptr;
    fputs("---destroying gfx view\n", stderr);
    delete m_graphicsView;
    m_graphicsView = nullptr;
    fputs("---quitting app\n", stderr);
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
    m_graphicsView->setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    m_graphicsView->setWindowFlags(Qt::FramelessWindowHint);
    m_graphicsView->setStyleSheet(QStringLiteral("background: transparent"));
    m_graphicsView->setAttribute(Qt::WA_DontShowOnScreen, true);
    m_graphicsView->setFrameShape(QFrame::NoFrame);
    m_graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->resize(1280, 720);
}

void BrowserManagerPrivate::setLargeSurfaces(bool enabled)
{
    m_largeSurfaces = enabled;
    for (const QPointer<KavraBrowser> &browser : qAsConst(m_browsers)) {
        if (browser && browser->webView())
            browser->webView()->setSurfaceMayGrow(enabled);
    }
    fitRenderHost();
}

void BrowserManagerPrivate::fitRenderHost()
{
    if (!m_largeSurfaces || !m_graphicsView)
        return;
    QSize size = m_graphicsView->size();
    for (const QPointer<KavraBrowser> &browser : qAsConst(m_browsers)) {
        if (browser && browser->webView())
            size = size.expandedTo(browser->webView()->size().toSize());
    }
    if (size != m_graphicsView->size())
        m_graphicsView->resize(size);
}

void BrowserManagerPrivate::showRenderHost()
{
    if (m_graphicsView)
        m_graphicsView->show();
}

} // namespace KAVRA
