#ifndef KAVRA_COOKIEFILELOCK_H
#define KAVRA_COOKIEFILELOCK_H

#include <QString>

// Holds an advisory lock (flock) on the lock file beside a cookie file, from
// construction to destruction, so that writers of that file in other
// processes, and other jars over it in this one, read, merge and replace it
// in turns. A writer that dies lets go with its process, but one that is
// stopped (a suspended background application, a debugger) holds it for as
// long as it is stopped, so the wait is bounded: the host's thread is never
// held for longer than the caller allows. The lock file is created for its owner only and
// never removed: a writer that removed it could leave one writer holding a
// lock on the removed file while the next one locks a new file of the same
// name.
class CookieFileLock
{
public:
    // Waits at most waitMs for another writer to let go.
    CookieFileLock(const QString &lockPath, int waitMs);
    ~CookieFileLock();
    CookieFileLock(const CookieFileLock &) = delete;
    CookieFileLock &operator=(const CookieFileLock &) = delete;

    // False when the lock file could not be opened (a folder that cannot be
    // written, say); the writer then goes on unlocked, as it would fail to
    // replace the cookie file there anyway.
    bool isLocked() const { return m_fd >= 0; }
    // True when another writer held the lock for all of the wait.
    bool isBusy() const { return m_busy; }

    // The lock file of a cookie file: its name with ".lock" appended.
    static QString lockPathFor(const QString &cookieFile);

private:
    int m_fd = -1;
    bool m_busy = false;
};

#endif
