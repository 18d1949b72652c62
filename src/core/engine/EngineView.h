#ifndef KAVRA_ENGINEVIEW_H
#define KAVRA_ENGINEVIEW_H

#include "core/render/LoadPaintTracker.h"

#include <QRect>
#include <QSize>

class QGraphicsItem;
class QImage;
class QObject;

namespace KAVRA {

class EnginePage;
class EnginePageClient;
class KavraPluginWidgetPrivate;

// A page and the view that paints it into a surface of its own, as the
// current contract's browsers show pages. The view's object emits
// dirty(QRect) once for every paint into the surface, with the bounds of
// what it changed in surface coordinates (empty for a paint that changed no
// pixel, which the view counts in paintCount but nobody hears of), and its
// cursor changes as the page's cursor does.
class EngineView
{
public:
    virtual ~EngineView() = default;

    // Null once the view no longer shows a page.
    virtual EnginePage *enginePage() = 0;
    // Deleting it deletes the view and its page.
    virtual QObject *object() = 0;
    // The item that goes into the manager's render host, for an engine that
    // paints through one; null otherwise.
    virtual QGraphicsItem *sceneItem() = 0;
    // What the load-painted bookkeeping reads of the view.
    virtual LoadPaintTracker::View *paintView() = 0;

    // The client hears the page's progress, title, URL, hovered links and
    // plugins, every frame's included, in calls made with context alive.
    virtual void attach(EnginePageClient *client, QObject *context) = 0;
    // Nobody hears anything of the page any more, nor does its script ask
    // anybody: for a view that stays alive until its page's calls return.
    virtual void detach(QObject *context) = 0;

    virtual void resizeView(const QSize &size) = 0;
    virtual QSize viewSize() const = 0;
    // The surface as painted now; null before the first paint.
    virtual QImage *currentImage() const = 0;
    // May the surface grow beyond the render host's own size.
    virtual void setSurfaceMayGrow(bool mayGrow) = 0;
    // Paints rect (or the whole view) again at the next paint.
    virtual void addDirtyRect(const QRect &rect) = 0;
    virtual void repaintAll() = 0;
    virtual void takeFocus() = 0;
    // The page's cursor, as a Qt::CursorShape.
    virtual int cursorShape() const = 0;
    // The plugin's element over the whole surface (null: the page again);
    // copy: from a copy of its pixels rather than the page's.
    virtual void setFullScreenElement(const KavraPluginWidgetPrivate *plugin, bool copy) = 0;
    // Asks the page to show an element full screen, as a user's request from
    // the page would: the index-th video of the main frame in document
    // order, or with -1 the focused element. False when there is no such
    // element, the focus is in another frame, or the client accepts no full
    // screen; the client hears the outcome (fullScreenChanged).
    virtual bool requestElementFullScreen(int videoIndex) = 0;
    // Asks the page to leave full screen; false when no element is.
    virtual bool exitElementFullScreen() = 0;
    // An element of the page is full screen (not a plugin's).
    virtual bool elementFullScreen() const = 0;
};

} // namespace KAVRA

#endif
