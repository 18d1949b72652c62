#ifndef KAVRA_KAVRAPLUGINWIDGETPRIVATE_H
#define KAVRA_KAVRAPLUGINWIDGETPRIVATE_H

#include <QImage>
#include <QSharedPointer>
#include <QWebElement>

namespace KAVRA {

class KavraBrowser;

// The record shared by the copies of one KavraPluginWidget.
class KavraPluginWidgetPrivate
{
public:
    KavraPluginWidgetPrivate() = default;
    KavraPluginWidgetPrivate(const QWebElement &element, KavraBrowser *browser, void *pluginHandle)
        : element(element)
        , browser(browser)
        , pluginHandle(pluginHandle)
    { }

    int ref = 1;
    QWebElement element;
    KavraBrowser *browser = nullptr;
    bool fullScreen = false;
    void *pluginHandle = nullptr;
    void *userData = nullptr;
    // This renderer keeps plugin pixels in the browser's surface; records
    // carry no image of their own.
    QSharedPointer<QImage> pixelImage;
};

} // namespace KAVRA

#endif
