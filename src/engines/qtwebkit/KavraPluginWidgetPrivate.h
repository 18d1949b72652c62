#ifndef KAVRA_KAVRAPLUGINWIDGETPRIVATE_H
#define KAVRA_KAVRAPLUGINWIDGETPRIVATE_H

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QWebElement>

namespace KAVRA {

// The record shared by the copies of one KavraPluginWidget, and the queries
// on its element that every contract's handle answers alike.
class KavraPluginWidgetPrivate
{
public:
    KavraPluginWidgetPrivate() = default;
    KavraPluginWidgetPrivate(const QWebElement &element, QObject *browser, void *pluginHandle);

    // Page coordinates, unzoomed.
    QRect pageRect() const;
    // The computed z-index; 0 for auto.
    int zIndex() const;
    QString attribute(const QString &name) const;
    // Names compare without regard to case.
    bool hasAttribute(const QString &name) const;
    // A null value sets the empty value: the engine would remove the
    // attribute.
    void setAttribute(const QString &name, const QString &value);
    QString tagName() const;
    // The script's result as text, run with the element as this.
    QString evaluateScript(const QString &script);
    QString mimeType() const;
    // Focus on the element, or, when false, back on the page's main frame.
    void setFocus(bool focus);
    // Inside the frame's contents, displayed and not hidden.
    bool isVisible() const;
    // The element's top-left pixel in pixelImage, or null when there is no
    // image or the element starts outside it.
    const unsigned char *pixelData() const;
    int stride() const;
    // A pixel of the image at element coordinates; 0 outside it.
    unsigned int pixelRGBA(int x, int y) const;

    int ref = 1;
    QWebElement element;
    // The deliverable's browser that shows the element; the handle knows its
    // type. Hosts keep handles beyond the browser's life; then there is
    // nothing to switch to full screen.
    QPointer<QObject> browser;
    bool fullScreen = false;
    void *pluginHandle = nullptr;
    void *userData = nullptr;
    // Where the element's pixels are read from, for a renderer that shares
    // one image with its records; null for one that keeps them elsewhere.
    QSharedPointer<QImage> pixelImage;
};

} // namespace KAVRA

#endif
