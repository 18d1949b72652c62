// The one function of the manager's services that needs Qt's private thread
// data: a quit pending on the thread is QThreadData::quitNow, which only
// QCoreApplication::exec clears.
#include "core/manager/ManagerServices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QtCore/private/qthread_p.h>

namespace KAVRA {
namespace ManagerServices {

void runApplicationLoop()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QThreadData *thread = QThreadData::get2(application->thread());
    thread->quitNow = false;
    QEventLoop loop;
    loop.exec();
    thread->quitNow = false;
}

} // namespace ManagerServices
} // namespace KAVRA
