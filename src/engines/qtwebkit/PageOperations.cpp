#include "engines/qtwebkit/PageOperations.h"

#include "core/network/CacheRegistry.h"
#include "core/network/CacheWrapper.h"
#include "core/network/CookieJar.h"
#include "engines/qtwebkit/ElementControl.h"
#include "engines/qtwebkit/FrameAdditions.h"
#include "engines/qtwebkit/ScriptWatchdog.h"
#include "engines/qtwebkit/WebPage.h"

#include <QDateTime>
#include <QInputMethodEvent>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QVariant>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWheelEvent>

#include <climits>
#include <cmath>
#include <memory>

namespace KAVRA {
namespace PageOperations {

namespace {

QNetworkCookieJar *cookieJarOf(QWebPage *page)
{
    return page->networkAccessManager()->cookieJar();
}

// A null name stands for the empty name; others compare as C strings, so a
// stored name is read up to its first zero byte.
bool cookieNameMatches(const QNetworkCookie &cookie, const char *name)
{
    if (!name)
        return cookie.name().isEmpty();
    return qstrcmp(cookie.name().constData(), name) == 0;
}

// The opposite direction of an amount; INT_MIN, which has no negation,
// saturates.
int opposite(int amount)
{
    return amount == INT_MIN ? INT_MAX : -amount;
}

// Scaling by the zoom factor, rounding halves upward, as page positions and
// scroll positions are mapped. Results beyond the integer range saturate.
int scaled(int value, qreal factor)
{
    return int(qBound<qreal>(INT_MIN, std::floor(value * factor + 0.5), INT_MAX));
}

QPoint scaled(const QPoint &point, qreal factor)
{
    return QPoint(scaled(point.x(), factor), scaled(point.y(), factor));
}

} // namespace

void setProxy(QWebPage *page, const QString &host, int port, int type, const QString &user,
    const QString &password)
{
    QNetworkProxy::ProxyType proxyType = QNetworkProxy::DefaultProxy;
    if (type == 0)
        proxyType = QNetworkProxy::Socks5Proxy;
    else if (type == 1)
        proxyType = QNetworkProxy::HttpProxy;
    page->networkAccessManager()->setProxy(
        QNetworkProxy(proxyType, host, quint16(port & 0xFFFF), user, password));
}

QSharedPointer<QNetworkDiskCache> setCacheDirectory(
    QWebPage *page, const QString &directory, int maxSizeMB)
{
    const QSharedPointer<QNetworkDiskCache> cache = CacheRegistry::cacheFor(directory, maxSizeMB);
    CacheWrapper::attach(page->networkAccessManager(), cache);
    return cache;
}

void clearDiskCache(QWebPage *page)
{
    if (QAbstractNetworkCache *cache = page->networkAccessManager()->cache())
        cache->clear();
}

QList<QNetworkCookie> cookies(QWebPage *page)
{
    QNetworkCookieJar *jar = cookieJarOf(page);
    return jar ? jar->cookiesForUrl(page->mainFrame()->url()) : QList<QNetworkCookie>();
}

QByteArray cookieValue(QWebPage *page, const char *name)
{
    const QList<QNetworkCookie> all = cookies(page);
    for (const QNetworkCookie &cookie : all) {
        if (cookieNameMatches(cookie, name))
            return cookie.value();
    }
    return QByteArray();
}

void setCookie(QWebPage *page, const QByteArray &name, const QByteArray &value,
    int expiresInSeconds, const QUrl &url)
{
    QNetworkCookieJar *jar = cookieJarOf(page);
    if (!jar)
        return;
    QNetworkCookie cookie { name, value };
    if (expiresInSeconds >= 0)
        cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(expiresInSeconds));
    jar->setCookiesFromUrl({ cookie }, url);
}

bool deleteCookies(QWebPage *page, const char *name)
{
    QList<QNetworkCookie> all = cookies(page);
    bool found = false;
    for (QNetworkCookie &cookie : all) {
        if (cookieNameMatches(cookie, name)) {
            cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(1, Qt::UTC));
            found = true;
        }
    }
    // An expired cookie deletes its stored namesake; the others are stored
    // again unchanged.
    if (found)
        cookieJarOf(page)->setCookiesFromUrl(all, page->mainFrame()->url());
    return found;
}

void clearCookies(QWebPage *page)
{
    if (CookieJar *jar = qobject_cast<CookieJar *>(cookieJarOf(page)))
        jar->clear();
}

QString metaContent(QWebPage *page, const QString &name)
{
    const QWebElement head = page->mainFrame()->findFirstElement(QStringLiteral("head"));
    QWebElement meta = head.findFirst(QStringLiteral("meta[name=\"%1\"]").arg(name));
    if (meta.isNull())
        meta = head.findFirst(QStringLiteral("meta[http-equiv=\"%1\"]").arg(name));
    if (meta.isNull())
        return QString();
    return meta.attribute(QStringLiteral("content"));
}

void sendMouseEvent(QWebPage *page, QEvent::Type type, const QPoint &point, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    const ScriptWatchdog::EngineCall engine(page);
    if (WebPage *webPage = qobject_cast<WebPage *>(page)) {
        webPage->sendPointerEvent(type, point, button, buttons);
        return;
    }
    QMouseEvent event(type, QPointF(point), button, buttons, Qt::NoModifier);
    page->event(&event);
}

void sendWheelEvent(QWebPage *page, const QPoint &point, int delta, Qt::Orientation orientation)
{
    const ScriptWatchdog::EngineCall engine(page);
    const QPointF position(point);
    const QPoint angleDelta = orientation == Qt::Vertical ? QPoint(0, delta) : QPoint(delta, 0);
    QWheelEvent event(position, position, QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    page->event(&event);
}

void sendWheelEvent(QWebPage *page, const QPoint &point, int direction, int delta)
{
    switch (direction) {
    case 0:
        sendWheelEvent(page, point, opposite(delta), Qt::Vertical);
        break;
    case 1:
        sendWheelEvent(page, point, delta, Qt::Vertical);
        break;
    case 2:
        sendWheelEvent(page, point, opposite(delta), Qt::Horizontal);
        break;
    case 3:
        sendWheelEvent(page, point, delta, Qt::Horizontal);
        break;
    default:
        sendWheelEvent(page, point, delta, Qt::Vertical);
        break;
    }
}

void sendKeyEvent(
    QWebPage *page, QEvent::Type type, int hostCode, int hostModifiers, KeyEventBuilder::Mode mode)
{
    const ScriptWatchdog::EngineCall engine(page);
    const std::unique_ptr<QKeyEvent> event
        = KeyEventBuilder::create(type, hostCode, hostModifiers, mode);
    page->event(event.get());
}

void sendInputMethodEvent(QWebPage *page, const QString &preedit, const QString &commit)
{
    const ScriptWatchdog::EngineCall engine(page);
    QList<QInputMethodEvent::Attribute> attributes;
    if (!preedit.isEmpty())
        attributes << QInputMethodEvent::Attribute(
            QInputMethodEvent::Cursor, preedit.length(), 1, QVariant());
    QInputMethodEvent event(preedit, attributes);
    if (!commit.isEmpty())
        event.setCommitString(commit);
    page->event(&event);
}

QWebElement focusedElement(QWebPage *page)
{
    QWebFrame *frame = page->currentFrame();
    return frame ? frame->findFirstElement(QStringLiteral(":focus")) : QWebElement();
}

bool openDropDown(QWebElement element)
{
    if (element.tagName().compare(QLatin1String("select"), Qt::CaseInsensitive) != 0)
        return false;
    // Multiple selection and a size above one make a list box, drawn in the
    // page; those never open a list.
    const bool listBox
        = element.evaluateJavaScript(QStringLiteral("this.multiple || this.size > 1")).toBool();
    if (listBox)
        return false;
    element.evaluateJavaScript(
        QStringLiteral("var e = document.createEvent('MouseEvents');"
                       " e.initMouseEvent('mousedown', true, true, window, 1, 0, 0, 0, 0,"
                       " false, false, false, false, 0, null); this.dispatchEvent(e)"));
    return true;
}

void scrollBy(QWebPage *page, int dx, int dy)
{
    // Bounding the deltas keeps the engine's position-plus-delta from
    // overflowing.
    QWebFrame *frame = page->mainFrame();
    const QSize contents = frame->contentsSize();
    frame->scroll(qBound(-contents.width(), dx, contents.width()),
        qBound(-contents.height(), dy, contents.height()));
}

void scroll(QWebPage *page, int direction, int amount)
{
    switch (direction) {
    case 0:
        scrollBy(page, 0, amount);
        break;
    case 1:
        scrollBy(page, 0, opposite(amount));
        break;
    case 2:
        scrollBy(page, amount, 0);
        break;
    case 3:
        scrollBy(page, opposite(amount), 0);
        break;
    default:
        scrollBy(page, 0, 0);
        break;
    }
}

void setZoom(QWebPage *page, double percent)
{
    if (!std::isfinite(percent) || percent <= 0.0)
        return;
    QWebFrame *frame = page->mainFrame();
    const qreal factor = percent / 100.0;
    if (factor != frame->zoomFactor())
        frame->setZoomFactor(factor);
}

double zoom(QWebPage *page)
{
    return page->mainFrame()->zoomFactor() * 100.0;
}

void setScrollPosition(QWebPage *page, const QPoint &position)
{
    QWebFrame *frame = page->mainFrame();
    const qreal zoom = frame->zoomFactor();
    frame->setScrollPosition(zoom != 1.0 ? scaled(position, zoom) : position);
}

QPoint scrollPosition(QWebPage *page)
{
    QWebFrame *frame = page->mainFrame();
    const qreal zoom = frame->zoomFactor();
    const QPoint position = frame->scrollPosition();
    return zoom != 1.0 ? scaled(position, 1.0 / zoom) : position;
}

KavraHTMLControlPrivate *hitTest(QWebPage *page, const QPoint &point)
{
    return new ElementControl(page->mainFrame()->hitTestContent(point));
}

QVector<KavraHTMLControlPrivate *> controlsByTag(QWebPage *page, const QString &tag)
{
    const QWebElementCollection elements = page->currentFrame()->findAllElements(tag);
    QVector<KavraHTMLControlPrivate *> records;
    records.reserve(elements.count());
    for (const QWebElement &element : elements)
        records.append(new ElementControl(element));
    return records;
}

bool focusNext(QWebPage *page, bool forward)
{
    return page->focusNextPrevChild(forward);
}

namespace {

void disconnectFrame(QWebFrame *frame, QObject *receiver)
{
    frame->disconnect(receiver);
    FrameAdditions::of(frame)->disconnect(receiver);
    const QList<QWebFrame *> children = frame->childFrames();
    for (QWebFrame *child : children)
        disconnectFrame(child, receiver);
}

} // namespace

void disconnectPage(QWebPage *page, QObject *receiver)
{
    page->disconnect(receiver);
    page->networkAccessManager()->disconnect(receiver);
    disconnectFrame(page->mainFrame(), receiver);
}

QString evaluateWrapped(
    QWebPage *page, const QString &script, const QLatin1String &prefix, const QLatin1String &suffix)
{
    const ScriptWatchdog::EngineCall engine(page);
    QString escaped = script;
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return page->mainFrame()->evaluateJavaScript(prefix + escaped + suffix).toString();
}

} // namespace PageOperations
} // namespace KAVRA
