#include "CookieFileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CookieFileLock::CookieFileLock(const QString &lockPath)
{
    const QByteArray path = QFile::encodeName(lockPath);
    int fd = -1;
    do
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    int locked = -1;
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

CookieFileLock::~CookieFileLock()
{
    // Closing the only descriptor of the open file lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

QString CookieFileLock::lockPathFor(const QString &cookieFile)
{
    return cookieFile + QStringLiteral(".lock");
}
