#ifndef KAVRA_KAVRAPLUGINWIDGETPRIVATE_H
#define KAVRA_KAVRAPLUGINWIDGETPRIVATE_H

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QString>

namespace KAVRA {

// The record shared by the copies of one KavraPluginWidget, and the queries
// on its element that every contract's handle answers alike. A record of its
// own stands for no element (a handle made empty); each engine's records
// answer for their element.
class KavraPluginWidgetPrivate
{
public:
    KavraPluginWidgetPrivate() = default;
    KavraPluginWidgetPrivate(QObject *browser, void *pluginHandle)
        : browser(browser)
        , pluginHandle(pluginHandle)
    { }
    virtual ~KavraPluginWidgetPrivate() = default;
    KavraPluginWidgetPrivate(const KavraPluginWidgetPrivate &) = delete;
    KavraPluginWidgetPrivate &operator=(const KavraPluginWidgetPrivate &) = delete;

    // Page coordinates, unzoomed.
    virtual QRect pageRect() const { return QRect(); }
    // The element's box in its own frame's document, as the engine reports
    // the frame's changes.
    virtual QRect frameRect() const { return QRect(); }
    // The computed z-index; 0 for auto.
    virtual int zIndex() const { return 0; }
    virtual QString attribute(const QString &name) const;
    // Names compare without regard to case.
    virtual bool hasAttribute(const QString &name) const;
    // A null value sets the empty value: the engine would remove the
    // attribute.
    virtual void setAttribute(const QString &name, const QString &value);
    virtual QString tagName() const { return QString(); }
    // The script's result as text, run with the element as this.
    virtual QString evaluateScript(const QString &script);
    virtual QString mimeType() const { return QString(); }
    // Focus on the element, or, when false, back on the page's main frame.
    virtual void setFocus(bool focus);
    // Inside the frame's contents, displayed and not hidden. An element
    // that is gone has nothing to hide it.
    virtual bool isVisible() const { return true; }
    // Shows the element's plugin over the whole screen, or back in the page,
    // where the engine does that for the plugin itself.
    virtual void showFullScreen(bool fullScreen);

    // The element's top-left pixel in pixelImage, or null when there is no
    // image or the element starts outside it.
    const unsigned char *pixelData() const;
    int stride() const;
    // A pixel of the image at element coordinates; 0 outside it.
    unsigned int pixelRGBA(int x, int y) const;

    int ref = 1;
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

protected:
    // The element's box in view coordinates (the visible viewport), and the
    // view point of its top-left corner as the image holds it.
    virtual QRect viewRect() const { return QRect(); }
    virtual QPoint viewOrigin() const { return QPoint(); }
};

} // namespace KAVRA

#endif
