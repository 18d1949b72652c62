#include "core/network/CookieFileLock.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

CookieFileLock::CookieFileLock(const QString &lockPath, int waitMs)
{
    const QByteArray path = QFile::encodeName(lockPath);
    int fd = -1;
    do
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    // flock has no timeout of its own; a writer holds the lock for one read
    // and one write of the file, a few milliseconds.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return;
        }
        if (errno != EINTR && errno != EWOULDBLOCK)
            break;
        if (errno == EWOULDBLOCK && waited.elapsed() >= waitMs) {
            m_busy = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(fd);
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
