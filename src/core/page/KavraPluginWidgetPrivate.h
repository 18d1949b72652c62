#ifndef KAVRA_KAVRAPLUGINWIDGETPRIVATE_H
#define KAVRA_KAVRAPLUGINWIDGETPRIVATE_H

#include <QImage>
#include <QPointer>
#include <QSharedPointer>
#include <QWebElement>

namespace KAVRA {

class KavraBrowser;

// The record shared by the copies of one KavraPluginWidget.
class KavraPluginWidgetPrivate
{
public:
    KavraPluginWidgetPrivate() = default;
    // Defined with the handle, where KavraBrowser is complete.
    KavraPluginWidgetPrivate(const QWebElement &element, KavraBrowser *browser, void *pluginHandle);

    int ref = 1;
    QWebElement element;
    // Hosts keep handles beyond the browser's life; then there is nothing to
    // switch to full screen.
    QPointer<KavraBrowser> browser;
    bool fullScreen = false;
    void *pluginHandle = nullptr;
    void *userData = nullptr;
    // This renderer keeps plugin pixels in the browser's surface; records
    // carry no image of their own.
    QSharedPointer<QImage> pixelImage;
};

} // namespace KAVRA

#endif
