#include "CookieJar.h"

#include <QFile>
#include <QSaveFile>
#include <QTimer>

CookieJar::CookieJar(const QString &path, QObject *parent)
    : NetworkCookieJar(parent)
    , m_saveTimer(new QTimer(this))
    , m_path(path)
{
    m_clock.start();
    m_saveTimer->setSingleShot(true);
    connect(m_saveTimer, &QTimer::timeout, this, &CookieJar::save);
    load();
}

CookieJar::~CookieJar()
{
    removeSessionAndExpiredCookies();
    save();
}

qint64 CookieJar::clockMs() const
{
    return m_clock.elapsed();
}

bool CookieJar::setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url)
{
    const bool stored = NetworkCookieJar::setCookiesFromUrl(cookieList, url);
    scheduleSave();
    return stored;
}

void CookieJar::load()
{
    QFile file(m_path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    restoreCookies(file.readAll());
}

void CookieJar::save()
{
    m_firstUnsavedChangeMs = -1;
    const QByteArray data = serializeCookies();
    // Written beside the old file and renamed over it, so a crash or a full
    // disk leaves the previous cookies intact. Cookies are credentials: the
    // file is for its owner's eyes only.
    // Unbuffered: a short write must show in write()'s result, not be lost
    // in the flush that commit() does.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(data) == data.size())
        file.commit();
}

void CookieJar::clear()
{
    replaceAllCookies({});
    scheduleSave();
}

void CookieJar::scheduleSave()
{
    const qint64 now = clockMs();
    if (m_firstUnsavedChangeMs < 0)
        m_firstUnsavedChangeMs = now;
    m_saveTimer->stop();
    if (now - m_firstUnsavedChangeMs > MaximumPostponementMs)
        save();
    else
        m_saveTimer->start(SaveDelayMs);
}
