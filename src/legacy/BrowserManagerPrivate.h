#ifndef KAVRA_BROWSERMANAGERPRIVATE_H
#define KAVRA_BROWSERMANAGERPRIVATE_H

#include <QObject>

class QCoreApplication;
class QNetworkDiskCache;
class CookieJar;

namespace KAVRA {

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

    // Manager handles share the state; the last one deletes it.
    void acquire() { ++m_references; }
    static void release(BrowserManagerPrivate *d)
    {
        if (d && --d->m_references == 0)
            delete d;
    }

    CookieJar *m_cookieJar = nullptr;
    QNetworkDiskCache *m_diskCache = nullptr;
    QCoreApplication *m_application = nullptr;
    bool m_ownsApplication = false;

private:
    int m_references = 1;
};

} // namespace KAVRA

#endif
