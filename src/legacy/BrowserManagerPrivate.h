#ifndef KAVRA_BROWSERMANAGERPRIVATE_H
#define KAVRA_BROWSERMANAGERPRIVATE_H

#include "core/Lifecycle.h"

#include <QObject>
#include <QSet>

class QCoreApplication;
class QNetworkDiskCache;
class CookieJar;

namespace KAVRA {

class IKavraBrowser;
class KavraBrowser;

// What the legacy browsers of one manager share: the application object and
// the shared cookie jar and disk cache. The browsers are its children, so the
// browsers a host never destroyed go with the manager; there is no render
// host.
class BrowserManagerPrivate : public QObject
{
    Q_OBJECT

public:
    BrowserManagerPrivate();
    // The browsers go first, while the jar they store cookies in still exists.
    ~BrowserManagerPrivate() override;

    // Manager handles share the state; the last one deletes it, at once or,
    // from inside a callback, on a later pass (see Lifecycle::dispose).
    void acquire() { ++m_references; }
    static void release(BrowserManagerPrivate *d);

    // The browser of this manager behind a pointer the host handed in, or
    // null when it is none: a browser of another manager, one already given
    // to DestroyBrowser, an inspector, anything else. The pointer is only
    // compared, never followed, so a stale one is safe to ask about.
    KavraBrowser *browserOf(const IKavraBrowser *browser) const;
    // The manager of a browser it made; null for any other.
    static BrowserManagerPrivate *of(const KavraBrowser *browser);

    // Made by CreateBrowser and not yet handed to DestroyBrowser.
    QSet<KavraBrowser *> m_browsers;

    CookieJar *m_cookieJar = nullptr;
    QNetworkDiskCache *m_diskCache = nullptr;
    QCoreApplication *m_application = nullptr;
    bool m_ownsApplication = false;

private:
    int m_references = 1;
    Lifecycle m_lifecycle;
};

} // namespace KAVRA

#endif
