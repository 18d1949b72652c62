#ifndef KAVRA_ELEMENTPLUGIN_H
#define KAVRA_ELEMENTPLUGIN_H

#include "core/engine/KavraPluginWidgetPrivate.h"

#include <QWebElement>

namespace KAVRA {

// A plugin widget's record over one of the engine's plugin or video
// elements.
class ElementPlugin : public KavraPluginWidgetPrivate
{
public:
    ElementPlugin(const QWebElement &element, QObject *browser, void *pluginHandle);

    QRect pageRect() const override;
    QRect frameRect() const override { return element.geometry(); }
    int zIndex() const override;
    QString attribute(const QString &name) const override;
    bool hasAttribute(const QString &name) const override;
    void setAttribute(const QString &name, const QString &value) override;
    QString tagName() const override;
    QString evaluateScript(const QString &script) override;
    QString mimeType() const override;
    void setFocus(bool focus) override;
    bool isVisible() const override;
    void showFullScreen(bool fullScreen) override;

    // The element of a record, or a null one for a record of no element.
    static QWebElement elementOf(const KavraPluginWidgetPrivate *record);

    QWebElement element;

protected:
    QRect viewRect() const override;
    QPoint viewOrigin() const override;
};

} // namespace KAVRA

#endif
