// What the library put on the render hosts, seen through Qt: a host test may
// look at the objects the library made, never at the library's own classes.
#ifndef KAVRA_TEST_RENDERHOST_H
#define KAVRA_TEST_RENDERHOST_H

#include <QList>
#include <QPointer>

#include <functional>

class QGraphicsView;
class QGraphicsWebView;

namespace KAVRA {
namespace Test {

// Every render host view of every manager in the process.
QList<QGraphicsView *> renderHostViews();

// Every browser's web view on a render host.
QList<QGraphicsWebView *> webViews();

// The web view that the call (a CreateBrowser) put on a render host; null
// when it put none. Its destruction shows that the browser's view, with its
// page, is gone: the view goes only with Close or with the browser.
QPointer<QGraphicsWebView> webViewCreatedBy(const std::function<void()> &create);

} // namespace Test
} // namespace KAVRA

#endif
