#include "core/network/CookieJar.h"

#include "core/network/CookieFileLock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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
    // The last chance to keep this jar's cookies: after the wait, they are
    // written without the lock rather than lost.
    write(CookieFileLock(CookieFileLock::lockPathFor(m_path), FinalLockWaitMs));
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

void CookieJar::cookieChanged(const QNetworkCookie &cookie)
{
    m_sync.noteChange(cookie, QDateTime::currentMSecsSinceEpoch());
}

void CookieJar::load()
{
    QFile file(m_path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    QList<QNetworkCookie> onDisk;
    if (restoreCookies(data) && parseCookieFile(data, &onDisk))
        m_sync.matchedFile(onDisk);
}

void CookieJar::mergeWithFile()
{
    QFile file(m_path);
    QList<QNetworkCookie> onDisk;
    // No file, or one that is not a cookie file, holds no other writer's
    // cookies: this jar's are written as they are.
    if (!file.open(QIODevice::ReadOnly) || !parseCookieFile(file.readAll(), &onDisk))
        return;
    const qint64 writtenAt = QFileInfo(file).lastModified().toMSecsSinceEpoch();
    adoptCookies(
        m_sync.merge(collectAllCookies(), onDisk, writtenAt, QDateTime::currentDateTimeUtc()));
    m_sync.sawFile(onDisk);
}

void CookieJar::save()
{
    m_waitingForLock = false;
    const CookieFileLock lock(CookieFileLock::lockPathFor(m_path), SaveLockWaitMs);
    if (lock.isBusy()) {
        // Another writer keeps the file (it may be stopped): try again
        // later, with the changes still unsaved, rather than hold the
        // host's thread.
        m_waitingForLock = true;
        m_saveTimer->start(SaveDelayMs);
        return;
    }
    write(lock);
}

void CookieJar::write(const CookieFileLock &)
{
    m_firstUnsavedChangeMs = -1;
    mergeWithFile();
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
    QList<QNetworkCookie> written;
    if (file.write(data) == data.size() && file.commit() && parseCookieFile(data, &written))
        m_sync.matchedFile(written);
}

void CookieJar::clear()
{
    replaceAllCookies({});
    m_sync.noteClear(QDateTime::currentMSecsSinceEpoch());
    scheduleSave();
}

void CookieJar::scheduleSave()
{
    const qint64 now = clockMs();
    if (m_firstUnsavedChangeMs < 0)
        m_firstUnsavedChangeMs = now;
    // The retry that is due writes this change too; trying again with each
    // change would wait for the lock each time.
    if (m_waitingForLock)
        return;
    m_saveTimer->stop();
    if (now - m_firstUnsavedChangeMs > MaximumPostponementMs)
        save();
    else
        m_saveTimer->start(SaveDelayMs);
}
