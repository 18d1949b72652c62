#include "engines/qtwebkit/ElementPlugin.h"

#include "engines/qtwebkit/ElementControl.h"
#include "engines/qtwebkit/EngineAdditions.h"
#include "engines/qtwebkit/PluginDetector.h"

#include <QUrl>
#include <QWebFrame>
#include <QWebPage>

namespace KAVRA {

ElementPlugin::ElementPlugin(const QWebElement &element, QObject *browser, void *pluginHandle)
    : KavraPluginWidgetPrivate(browser, pluginHandle)
    , element(element)
{ }

QWebElement ElementPlugin::elementOf(const KavraPluginWidgetPrivate *record)
{
    const ElementPlugin *plugin = dynamic_cast<const ElementPlugin *>(record);
    return plugin ? plugin->element : QWebElement();
}

QRect ElementPlugin::pageRect() const
{
    return ElementControl::mapElementRect(
        element, element.geometry(), ElementControl::PageCoordinates);
}

int ElementPlugin::zIndex() const
{
    bool ok = false;
    const int z = element.styleProperty(QStringLiteral("z-index"), QWebElement::ComputedStyle)
                      .toInt(&ok, 10);
    return ok ? z : 0;
}

QString ElementPlugin::attribute(const QString &name) const
{
    return element.attribute(name);
}

bool ElementPlugin::hasAttribute(const QString &name) const
{
    for (const QString &attribute : element.attributeNames()) {
        if (attribute.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void ElementPlugin::setAttribute(const QString &name, const QString &value)
{
    element.setAttribute(name, value.isNull() ? QString(QLatin1String("")) : value);
}

QString ElementPlugin::tagName() const
{
    return element.tagName();
}

QString ElementPlugin::evaluateScript(const QString &script)
{
    return element.evaluateJavaScript(script).toString();
}

QString ElementPlugin::mimeType() const
{
    const QString type = element.attribute(QStringLiteral("type"));
    if (!type.isEmpty())
        return type;
    // An element typed by its file only became a widget for the type its
    // file stands for.
    const bool object
        = element.localName().compare(QLatin1String("object"), Qt::CaseInsensitive) == 0;
    const QString file = element.attribute(object ? QStringLiteral("data") : QStringLiteral("src"));
    const QWebFrame *frame = element.webFrame();
    const QUrl url = frame ? frame->baseUrl().resolved(QUrl(file)) : QUrl(file);
    return PluginDetector::claimedType(QString(), url);
}

void ElementPlugin::setFocus(bool focus)
{
    if (focus) {
        element.setFocus();
        return;
    }
    QWebFrame *frame = element.webFrame();
    if (frame && frame->page() && frame->page()->mainFrame())
        frame->page()->mainFrame()->setFocus();
}

bool ElementPlugin::isVisible() const
{
    if (QWebFrame *frame = element.webFrame()) {
        if (!QRect(QPoint(0, 0), frame->contentsSize()).intersects(element.geometry()))
            return false;
    }
    if (element.styleProperty(QStringLiteral("display"), QWebElement::ComputedStyle)
        == QLatin1String("none"))
        return false;
    return element.styleProperty(QStringLiteral("visibility"), QWebElement::ComputedStyle)
        != QLatin1String("hidden");
}

void ElementPlugin::showFullScreen(bool fullScreen)
{
    EngineAdditions::showFullscreen(element, fullScreen, pluginHandle);
}

QRect ElementPlugin::viewRect() const
{
    return ElementControl::mapElementRect(
        element, element.geometry(), ElementControl::ViewCoordinates);
}

QPoint ElementPlugin::viewOrigin() const
{
    const QWebFrame *frame = element.webFrame();
    return frame ? element.geometry().topLeft() - frame->scrollPosition() : QPoint();
}

} // namespace KAVRA
