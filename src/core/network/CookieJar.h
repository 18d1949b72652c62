#ifndef KAVRA_COOKIEJAR_H
#define KAVRA_COOKIEJAR_H

#include "core/network/CookieFileSync.h"
#include "core/network/NetworkCookieJar.h"

#include <QElapsedTimer>

class CookieFileLock;
class QTimer;

// The cookie store kept in a file: read at construction, written 2 s after
// the last change but never more than 10 s after the first unsaved one, and
// written once more, without session and expired cookies, at destruction.
// The file is replaced atomically and readable by its owner only.
//
// Several jars may keep one file: those of other processes over one profile,
// and the jars of this process given the same path. A save takes the lock
// beside the file (CookieFileLock), reads what the file holds now, applies
// this jar's own changes since it last read or wrote the file (CookieFileSync
// says which cookie goes where), writes the result and adopts it: after a
// save this jar also holds what the other writers saved. Cookies another
// writer deleted are not brought back, and cookies this jar deleted stay
// deleted.
class CookieJar : public NetworkCookieJar
{
    Q_OBJECT

public:
    static const int SaveDelayMs = 2000;
    static const int MaximumPostponementMs = 10000;
    // How long a save waits for another writer of the file to let go of it:
    // a timed save then tries again SaveDelayMs later, the last save at
    // destruction writes without the lock.
    static const int SaveLockWaitMs = 100;
    static const int FinalLockWaitMs = 2000;

    explicit CookieJar(const QString &path, QObject *parent = nullptr);
    ~CookieJar() override;

    QString path() const { return m_path; }

    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;

Q_SIGNALS:
    // Declared for hosts of the meta-object; nothing emits it.
    void changed();

public Q_SLOTS:
    void load();
    void save();
    void clear();

protected:
    // Milliseconds on a monotonic clock; tests substitute their own.
    virtual qint64 clockMs() const;
    void cookieChanged(const QNetworkCookie &cookie) override;

private:
    void scheduleSave();
    // Brings what other writers saved into the store, under the lock.
    void mergeWithFile();
    // Merges and writes; the lock, held or not, is the caller's.
    void write(const CookieFileLock &lock);

    // -1 when nothing is waiting to be saved.
    qint64 m_firstUnsavedChangeMs = -1;
    // A save found the file locked by another writer and waits to retry.
    bool m_waitingForLock = false;
    QTimer *m_saveTimer;
    QString m_path;
    QElapsedTimer m_clock;
    CookieFileSync m_sync;
};

#endif
