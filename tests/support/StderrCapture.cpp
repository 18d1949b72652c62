#include "StderrCapture.h"

#include <cstdio>
#include <unistd.h>

namespace KAVRA {
namespace Test {

StderrCapture::StderrCapture()
{
    fflush(stderr);
    m_file.open();
    m_fileFd = m_file.handle();
    m_savedFd = dup(STDERR_FILENO);
    dup2(m_fileFd, STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    const QByteArray captured = text();
    dup2(m_savedFd, STDERR_FILENO);
    close(m_savedFd);
    // Keep the diagnostics visible in the test log.
    fwrite(captured.constData(), 1, size_t(captured.size()), stderr);
}

QByteArray StderrCapture::text()
{
    fflush(stderr);
    QByteArray result;
    const off_t end = lseek(m_fileFd, 0, SEEK_END);
    result.resize(int(end));
    if (end > 0 && pread(m_fileFd, result.data(), size_t(end), 0) != end)
        result.clear();
    return result;
}

} // namespace Test
} // namespace KAVRA
