#ifndef KAVRA_KAVRAWEBVIEW_H
#define KAVRA_KAVRAWEBVIEW_H

#include "core/engine/EnginePageClient.h"
#include "core/engine/EngineView.h"
#include "core/render/LoadPaintTracker.h"

#include <QGraphicsWebView>
#include <QMetaObject>
#include <QMutex>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegion>
#include <QWebElement>
#include <QWebFullScreenRequest>

class QImage;

namespace KAVRA {

// The graphics item of one browser. Its paint does not draw on the painter
// the view hands it: it renders the pending region of the page into its own
// surface, which the host reads, and then emits dirty().
class KavraWebView : public QGraphicsWebView, public LoadPaintTracker::View, public EngineView
{
    Q_OBJECT
    Q_PROPERTY(QRect flipRegion READ flipRegion WRITE setFlipRegion)
    Q_PROPERTY(QRect animateRegion READ animateRegion WRITE setAnimateRegion)

public:
    // Regions of more rectangles than this collapse to their bounding box.
    static const int MaxPendingRects = 20;

    KavraWebView();
    ~KavraWebView() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    // EngineView.
    EnginePage *enginePage() override;
    QObject *object() override { return this; }
    QGraphicsItem *sceneItem() override { return this; }
    LoadPaintTracker::View *paintView() override { return this; }
    void attach(EnginePageClient *client, QObject *context) override;
    void detach(QObject *context) override;
    void resizeView(const QSize &size) override { resize(size); }
    QSize viewSize() const override { return size().toSize(); }
    void repaintAll() override;
    void takeFocus() override { setFocus(Qt::OtherFocusReason); }
    int cursorShape() const override { return int(cursor().shape()); }
    void setFullScreenElement(const KavraPluginWidgetPrivate *plugin, bool copy) override;
    bool requestElementFullScreen(int videoIndex) override;
    bool exitElementFullScreen() override;
    bool elementFullScreen() const override { return m_scaled && !m_fullScreenElement.isNull(); }

    void addDirtyRect(const QRect &rect) override;
    // The page's repaint and scroll reports reach the pending region
    // straight from the page, until stopWatchingPage (a view no longer
    // shown paints nothing more).
    void watchPage();
    void stopWatchingPage();
    // The client hears the loads, title, URL and hovered links of the view's
    // page from now on, in context's name; once per client.
    void setClient(EnginePageClient *client, QObject *context);

    // LoadPaintTracker::View.
    quint64 paintCount() const override { return m_paintCount; }
    bool paintPending() const override { return !pendingRegion().isEmpty(); }
    void layOut() override;
    // Whether a surface the item has outgrown is replaced by a larger one at
    // the next paint; otherwise the first paint's surface stays for good.
    void setSurfaceMayGrow(bool mayGrow) override { m_surfaceMayGrow = mayGrow; }
    // The element alone over the whole surface: with scaled, at the
    // surface's size (a page's full screen), otherwise in an image of the
    // element's own size (a plugin's).
    void setFullScreenElement(const QWebElement &element, bool copy, bool scaled = false);

    // The image the host reads: the element image in full-screen mode,
    // otherwise the surface. Null before the first paint that drew.
    QImage *currentImage() const override;
    QImage *surface() const { return m_surface; }
    QImage *elementImage() const { return m_elementImage; }
    QWebElement fullScreenElement() const { return m_fullScreenElement; }
    QRegion pendingRegion() const;

    QRect flipRegion() const { return m_flipRegion.boundingRect(); }
    void setFlipRegion(const QRect &rect) { m_flipRegion = QRegion(rect); }
    QRect animateRegion() const { return m_animateRegion.boundingRect(); }
    void setAnimateRegion(const QRect &rect) { m_animateRegion = QRegion(rect); }

Q_SIGNALS:
    void dirty(QRect rect);

public Q_SLOTS:
    void AnimationFinished();
    void LoadProgress(int progress);
    void Update();

private:
    // Asks the render host's view for a pass over the rectangle (item
    // coordinates).
    void requestPass(const QRect &rect);
    // The page's own requests to enter and leave full screen.
    void pageFullScreenRequested(QWebFullScreenRequest request);
    // Tells the client, at a later event pass, where element is now.
    void announceFullScreen(bool fullScreen, const QWebElement &element);
    // Where the scaled element goes on a surface of the view's size.
    QRect fullScreenTarget(const QSize &elementSize) const;

    QPropertyAnimation m_firstAnimation;
    QPropertyAnimation m_secondAnimation;
    QParallelAnimationGroup m_animationGroup;
    QWebElement m_fullScreenElement;
    bool m_copy = false;
    bool m_scaled = false;
    QImage *m_surface = nullptr;
    QImage *m_elementImage = nullptr;
    QRegion m_pendingRegion;
    QRegion m_flipRegion;
    QRegion m_animateRegion;
    bool m_animating = false;
    bool m_surfaceMayGrow = false;
    quint64 m_paintCount = 0;
    EnginePageClient *m_client = nullptr;
    // The client's object while the client is attached.
    QPointer<QObject> m_context;
    QMetaObject::Connection m_repaints;
    QMetaObject::Connection m_scrolls;
    mutable QMutex m_mutex;
};

} // namespace KAVRA

#endif
