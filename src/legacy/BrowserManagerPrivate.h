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

    CookieJar *m_cookieJar = nullptr;
    QNetworkDiskCache *m_diskCache = nullptr;
    QCoreApplication *m_application = nullptr;
    bool m_ownsApplication = false;
};

} // namespace KAVRA

#endif
