// Captures what the library writes to standard error (its diagnostic lines)
// while the object lives.
#ifndef KAVRA_TEST_STDERRCAPTURE_H
#define KAVRA_TEST_STDERRCAPTURE_H

#include <QByteArray>
#include <QTemporaryFile>

namespace KAVRA {
namespace Test {

class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();

    // Everything written so far; the capture goes on.
    QByteArray text();

private:
    // In the temporary folder Qt gives the test; it closes the descriptor.
    QTemporaryFile m_file;
    int m_savedFd;
    int m_fileFd;
};

} // namespace Test
} // namespace KAVRA

#endif
