#ifndef KAVRA_BROWSERMANAGERPRIVATE_H
#define KAVRA_BROWSERMANAGERPRIVATE_H

#include <QList>
#include <QObject>
#include <QPointer>

class QCoreApplication;
class QGraphicsScene;
class QGraphicsView;
class QNetworkDiskCache;
class CookieJar;

namespace KAVRA {

class KavraBrowser;

// Everything the browsers of one manager share: the application object, the
// render host every web view paints through, the shared cookie jar.
class BrowserManagerPrivate : public QObject
{
    Q_OBJECT

public:
    BrowserManagerPrivate();
    // Destroys the render host (and any browser the host left alive), then
    // the children: cookie jar and disk cache.
    ~BrowserManagerPrivate() override;

    void createRenderHost();
    void showRenderHost();
    QGraphicsScene *scene() const { return m_graphicsScene; }
    QGraphicsView *view() const { return m_graphicsView; }

    void adoptBrowser(KavraBrowser *browser) { m_browsers.append(browser); }

    // Whether the render host grows with the largest browser, so that
    // surfaces may be larger than its default 1280 x 720.
    bool largeSurfaces() const { return m_largeSurfaces; }
    void setLargeSurfaces(bool enabled);
    // Grows the render host to the largest live browser when surfaces may be
    // large; it never shrinks.
    void fitRenderHost();

    // What Initialize starts the engine with: see SetScriptTimeLimit.
    static const int DefaultScriptTimeLimit = 3000;
    int m_scriptTimeLimit = DefaultScriptTimeLimit;

    CookieJar *m_cookieJar = nullptr;
    QNetworkDiskCache *m_diskCache = nullptr;
    QCoreApplication *m_application = nullptr;
    bool m_ownsApplication = false;

private:
    bool m_renderHostCreated = false;
    bool m_largeSurfaces = false;
    QGraphicsView *m_graphicsView = nullptr;
    QGraphicsScene *m_graphicsScene = nullptr;
    QList<QPointer<KavraBrowser>> m_browsers;
};

} // namespace KAVRA

#endif
