#include "QuietPeriod.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace KAVRA {
namespace Test {

bool quietFor(
    int milliseconds, const std::function<bool()> &happened, const std::function<void()> &pass)
{
    QElapsedTimer clock;
    clock.start();
    do {
        if (pass) {
            pass();
        } else {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (happened())
            return false;
        QThread::msleep(1);
    } while (clock.elapsed() < milliseconds);
    return true;
}

} // namespace Test
} // namespace KAVRA
