#ifndef KAVRA_KAVRAHTMLCONTROLPRIVATE_H
#define KAVRA_KAVRAHTMLCONTROLPRIVATE_H

#include <QRect>
#include <QWebElement>
#include <QWebHitTestResult>

namespace KAVRA {

// The record shared by the copies of one KavraHTMLControl. The count is a
// plain integer: handles live on the library's thread only.
class KavraHTMLControlPrivate
{
public:
    enum CoordinateMode { PageCoordinates = 0, ViewCoordinates = 1 };

    KavraHTMLControlPrivate() = default;
    explicit KavraHTMLControlPrivate(const QWebElement &element);
    explicit KavraHTMLControlPrivate(const QWebHitTestResult &hitTest);

    // From a rectangle in the element's frame document to page coordinates
    // (main frame document) or view coordinates (visible viewport), through
    // every frame up to the main frame, unzoomed. Shared with plugin widgets.
    static QRect mapElementRect(const QWebElement &element, const QRect &rect, CoordinateMode mode);

    int ref = 1;
    QWebElement element;
    QWebHitTestResult hitTest;
};

} // namespace KAVRA

#endif
