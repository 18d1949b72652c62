#include "RenderHost.h"

#include <QApplication>
#include <QGraphicsView>
#include <QGraphicsWebView>

namespace KAVRA {
namespace Test {

QList<QGraphicsView *> renderHostViews()
{
    QList<QGraphicsView *> views;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return views;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (QGraphicsView *view = qobject_cast<QGraphicsView *>(widget))
            views.append(view);
    }
    return views;
}

QList<QGraphicsWebView *> webViews()
{
    QList<QGraphicsWebView *> result;
    for (QGraphicsView *view : renderHostViews()) {
        if (!view->scene())
            continue;
        for (QGraphicsItem *item : view->scene()->items()) {
            if (QGraphicsWebView *webView
                = qobject_cast<QGraphicsWebView *>(item->toGraphicsObject()))
                result.append(webView);
        }
    }
    return result;
}

QPointer<QGraphicsWebView> webViewCreatedBy(const std::function<void()> &create)
{
    const QList<QGraphicsWebView *> before = webViews();
    create();
    for (QGraphicsWebView *view : webViews()) {
        if (!before.contains(view))
            return view;
    }
    return nullptr;
}

} // namespace Test
} // namespace KAVRA
