// What a browser does to its page for the host, written once for every
// contract: each function takes the page (never null) and Qt types, and the
// deliverable's browser checks its own state and converts the host's types.
#ifndef KAVRA_PAGEOPERATIONS_H
#define KAVRA_PAGEOPERATIONS_H

#include "core/render/KeyEventBuilder.h"

#include <QByteArray>
#include <QEvent>
#include <QList>
#include <QNetworkCookie>
#include <QPoint>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class QLatin1String;
class QNetworkDiskCache;
class QObject;
class QUrl;
class QWebElement;
class QWebPage;

namespace KAVRA {

class KavraHTMLControlPrivate;

namespace PageOperations {

// The proxy of the page's network access from now on. type 0 is SOCKS5,
// 1 HTTP, anything else the application's setting; only the port's low 16
// bits count.
void setProxy(QWebPage *page, const QString &host, int port, int type, const QString &user,
    const QString &password);
// Gives the page's network access the disk cache of that directory (shared
// with every page that names it) and returns it, for the browser to hold.
QSharedPointer<QNetworkDiskCache> setCacheDirectory(
    QWebPage *page, const QString &directory, int maxSizeMB);
// Empties the disk cache of the page's network access, if it has one.
void clearDiskCache(QWebPage *page);

// Cookies as the jar of the page's network access would send them with a
// request for the page's URL; none without a jar. Names match as C strings,
// a null name matching the empty name.
QList<QNetworkCookie> cookies(QWebPage *page);
QByteArray cookieValue(QWebPage *page, const char *name);
// Stores a cookie for the URL, which scopes it: without domain and path the
// jar takes the URL's host and directory. A negative lifetime makes a
// session cookie.
void setCookie(QWebPage *page, const QByteArray &name, const QByteArray &value,
    int expiresInSeconds, const QUrl &url);
// Whether a cookie of that name was there to delete.
bool deleteCookies(QWebPage *page, const char *name);
void clearCookies(QWebPage *page);

// The content of the head's meta element of that name (or, failing that, of
// that http-equiv); null when there is none.
QString metaContent(QWebPage *page, const QString &name);

// Input, with the buttons the event reports and those held after it; points
// in view coordinates. Mouse events of a WebPage go through its drag
// handling (a drag never enters the platform's drag loop).
void sendMouseEvent(QWebPage *page, QEvent::Type type, const QPoint &point, Qt::MouseButton button,
    Qt::MouseButtons buttons);
void sendWheelEvent(QWebPage *page, const QPoint &point, int delta, Qt::Orientation orientation);
// Direction codes: 0 down, 1 up, 2 right, 3 left; any other code is up.
void sendWheelEvent(QWebPage *page, const QPoint &point, int direction, int delta);
void sendKeyEvent(
    QWebPage *page, QEvent::Type type, int hostCode, int hostModifiers, KeyEventBuilder::Mode mode);

// Text through the input method path, as an on-screen keyboard delivers it:
// the commit string typed at the caret (replacing any composition), or the
// composition (preedit) shown in its place; empty for both cancels a
// composition.
void sendInputMethodEvent(QWebPage *page, const QString &preedit, const QString &commit);

// The element that has the keyboard focus in the page's focused frame; null
// when none has.
QWebElement focusedElement(QWebPage *page);
// A drop-down select (not a list box) opens its list on a mouse press only;
// this sends it one from script, for keyboards. False when the element is no
// such select.
bool openDropDown(QWebElement element);

// Scrolls the main frame, never by more than its contents are large.
void scrollBy(QWebPage *page, int dx, int dy);
// By direction code, as the wheel; any other code scrolls by nothing.
void scroll(QWebPage *page, int direction, int amount);

// Zoom in percent. Zero, negative and non-finite zooms are ignored: the page
// keeps its zoom, and scroll positions and control rectangles never divide
// by zero.
void setZoom(QWebPage *page, double percent);
double zoom(QWebPage *page);
// The main frame's scroll position in unzoomed page coordinates.
void setScrollPosition(QWebPage *page, const QPoint &position);
QPoint scrollPosition(QWebPage *page);

// Records for the handles: the caller adopts their first reference.
KavraHTMLControlPrivate *hitTest(QWebPage *page, const QPoint &point);
QVector<KavraHTMLControlPrivate *> controlsByTag(QWebPage *page, const QString &tag);
// Moves the page's focus to the next (or previous) element that takes it.
bool focusNext(QWebPage *page, bool forward);

// Cuts every connection from the page, its frames (with their additions) and
// its network access to the receiver: a page torn down, or still at work
// after its browser closed, reports nothing to it.
void disconnectPage(QWebPage *page, QObject *receiver);

// Evaluates the host's script in the main frame between prefix and suffix,
// inside a single-quoted string literal (its apostrophes escaped); the
// result as text.
QString evaluateWrapped(QWebPage *page, const QString &script, const QLatin1String &prefix,
    const QLatin1String &suffix);

} // namespace PageOperations
} // namespace KAVRA

#endif
