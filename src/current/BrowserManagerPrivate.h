#ifndef KAVRA_BROWSERMANAGERPRIVATE_H
#define KAVRA_BROWSERMANAGERPRIVATE_H

#include "core/Lifecycle.h"
#include "core/engine/EngineChoice.h"

#include <QList>
#include <QObject>

class QCoreApplication;
class QGraphicsScene;
class QGraphicsView;
class QNetworkDiskCache;
class CookieJar;

namespace KAVRA {

class IKavraBrowser;
class KavraBrowser;

// Everything the browsers of one manager share: the application object, the
// render host every web view paints through, the shared cookie jar. Manager
// handles share it, each holding a reference.
class BrowserManagerPrivate : public QObject
{
    // Declares no signal or slot: it gives the class its name in the
    // meta-object table (tests/current/tst_metaobjects.cpp).
    Q_OBJECT

public:
    // With the one reference of the handle that makes it.
    BrowserManagerPrivate();
    ~BrowserManagerPrivate() override;

    void acquire() { ++m_references; }
    // The last reference gone ends the manager (when no Shutdown did) and
    // deletes the state once that is done.
    static void release(BrowserManagerPrivate *d);

    bool isShutDown() const { return m_shutDown; }
    // Ends the manager for every handle: its browsers report nothing more,
    // and they, the render host, the cookie jar and the disk cache go now
    // (immediate, outside callbacks) or on a later pass.
    void shutDown(bool immediate);

    void createRenderHost();
    QGraphicsScene *scene() const { return m_graphicsScene; }
    QGraphicsView *view() const { return m_graphicsView; }
    // Every manager's render host is shown while a loop runs, those made
    // inside it included: pages paint only on a shown one.
    static void loopStarted();
    static void loopEnded();

    void adoptBrowser(KavraBrowser *browser) { m_browsers.append(browser); }
    // The manager's own browser behind the handle, which it no longer hands
    // out; null for anything else (another manager's, an inspector, one
    // given back already).
    KavraBrowser *takeBrowser(IKavraBrowser *browser);
    // Deletes a browser taken back, now or later (see Lifecycle::dispose).
    void disposeBrowser(KavraBrowser *browser, bool immediate);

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
    // The host's SetEngine (none when it never called it), and the engine
    // Initialize chose from it.
    std::optional<QByteArray> m_engineRequest;
    EngineChoice::Result m_engine;

    CookieJar *m_cookieJar = nullptr;
    QNetworkDiskCache *m_diskCache = nullptr;
    QCoreApplication *m_application = nullptr;
    bool m_ownsApplication = false;
    bool m_initialized = false;

private:
    // Destroys the browsers still alive, then the render host, then what
    // they shared: the cookie jar (which saves its file) and the disk cache.
    void tearDown();

    int m_references = 1;
    bool m_shutDown = false;
    Lifecycle m_lifecycle;
    bool m_renderHostCreated = false;
    bool m_largeSurfaces = false;
    QGraphicsView *m_graphicsView = nullptr;
    QGraphicsScene *m_graphicsScene = nullptr;
    QList<KavraBrowser *> m_browsers;
    // Given back, their deletion still to come.
    QList<KavraBrowser *> m_leaving;
};

} // namespace KAVRA

#endif
