#include "KavraHTMLControl.h"

#include "KavraHTMLControlPrivate.h"

#include <QTransform>
#include <QWebFrame>
#include <QWebPage>

namespace KAVRA {

KavraHTMLControlPrivate::KavraHTMLControlPrivate(const QWebElement &element)
    : element(element)
{ }

KavraHTMLControlPrivate::KavraHTMLControlPrivate(const QWebHitTestResult &hitTest)
    : element(hitTest.element())
    , hitTest(hitTest)
{ }

QRect KavraHTMLControlPrivate::mapElementRect(
    const QWebElement &element, const QRect &rect, CoordinateMode mode)
{
    QRect mapped = rect;
    QWebFrame *frame = element.webFrame();
    for (QWebFrame *f = frame; f; f = f->parentFrame()) {
        mapped.translate(f->geometry().topLeft());
        const bool isMainFrame = !f->parentFrame();
        if (mode == ViewCoordinates || !isMainFrame)
            mapped.translate(-f->scrollPosition());
    }
    if (element.isNull() || !frame || !frame->page() || !frame->page()->mainFrame())
        return mapped;
    const qreal zoom = frame->page()->mainFrame()->zoomFactor();
    if (zoom == 1.0)
        return mapped;
    return QTransform::fromScale(1.0 / zoom, 1.0 / zoom).mapRect(mapped);
}

KavraHTMLControl::KavraHTMLControl()
    : d(new KavraHTMLControlPrivate)
{ }

KavraHTMLControl::KavraHTMLControl(KavraHTMLControlPrivate *d, bool adopt)
    : d(d)
{
    if (!adopt)
        ++d->ref;
}

KavraHTMLControl::KavraHTMLControl(const KavraHTMLControl &other)
    : d(other.d)
{
    ++d->ref;
}

KavraHTMLControl &KavraHTMLControl::operator=(const KavraHTMLControl &other)
{
    // Take the new record before releasing the old one: self-assignment is safe.
    KavraHTMLControlPrivate *previous = d;
    d = other.d;
    ++d->ref;
    if (--previous->ref == 0)
        delete previous;
    return *this;
}

KavraHTMLControl::~KavraHTMLControl()
{
    if (--d->ref == 0)
        delete d;
}

KavraHTMLControlPrivate *KavraHTMLControl::data() const
{
    return d;
}

bool KavraHTMLControl::operator==(const KavraHTMLControl &other) const
{
    return d == other.d;
}

} // namespace KAVRA
