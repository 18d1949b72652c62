#ifndef KAVRA_COOKIEFILELOCK_H
#define KAVRA_COOKIEFILELOCK_H

#include <QString>

// Holds an advisory lock (flock) on the lock file beside a cookie file, from
// construction to destruction, so that writers of that file in other
// processes, and other jars over it in this one, read, merge and replace it
// in turns. Waits as long as another writer holds it; a writer that dies
// lets go with its process. The lock file is created for its owner only and
// never removed: a writer that removed it could leave one writer holding a
// lock on the removed file while the next one locks a new file of the same
// name.
class CookieFileLock
{
public:
    explicit CookieFileLock(const QString &lockPath);
    ~CookieFileLock();
    CookieFileLock(const CookieFileLock &) = delete;
    CookieFileLock &operator=(const CookieFileLock &) = delete;

    // False when the lock file could not be opened (a folder that cannot be
    // written, say); the writer then goes on unlocked, as it would fail to
    // replace the cookie file there anyway.
    bool isLocked() const { return m_fd >= 0; }

    // The lock file of a cookie file: its name with ".lock" appended.
    static QString lockPathFor(const QString &cookieFile);

private:
    int m_fd = -1;
};

#endif
