#include "WpeEngine.h"

#include "WpeView.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <glib.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/wpe.h>

namespace KAVRA {

bool WpeEngine::initialize()
{
    // The backend WebKit's processes talk to is the freedesktop.org one, in
    // its shared-memory form: frames reach the host as wl_shm buffers.
    if (!wpe_loader_init("libWPEBackend-fdo-1.0.so.1")) {
        qWarning("KAVRA: WPE could not load its backend libWPEBackend-fdo-1.0.so.1");
        return false;
    }
    if (!wpe_fdo_initialize_shm()) {
        qWarning("KAVRA: WPE's backend could not start its shared-memory exchange");
        return false;
    }
    return true;
}

void WpeEngine::start(bool)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    m_iterateContext = !dispatcher || !dispatcher->inherits("QEventDispatcherGlib");
}

void WpeEngine::setScriptTimeLimit(unsigned milliseconds)
{
    m_scriptTimeLimit = milliseconds;
}

unsigned WpeEngine::scriptTimeLimit() const
{
    return m_scriptTimeLimit;
}

EngineView *WpeEngine::createView(
    PageHooks *hooks, QNetworkAccessManager *network, const PageOptions &options)
{
    return new WpeView(hooks, network, options);
}

EngineRenderer *WpeEngine::createRenderer(PageHooks *, QNetworkAccessManager *, const PageOptions &,
    EngineRendererClient *, Lifecycle *, QObject *)
{
    // The legacy contract paints inside its own calls, which WPE's web
    // process cannot do.
    return nullptr;
}

void WpeEngine::addSelectPopupClient(SelectPopupClient *) { }

void WpeEngine::removeSelectPopupClient(SelectPopupClient *) { }

SelectPopupClient *WpeEngine::startDrivingSelectPopups(SelectPopupClient *)
{
    return nullptr;
}

void WpeEngine::stopDrivingSelectPopups(SelectPopupClient *) { }

bool WpeEngine::answerSelectPopup(SelectPopupClient *, int, int)
{
    return false;
}

void WpeEngine::closeSelectPopups(SelectPopupClient *, bool) { }

void WpeEngine::clearMemoryCaches() { }

void WpeEngine::setPageCacheCapacity(int) { }

void WpeEngine::setObjectCacheCapacities(int, int, int) { }

void WpeEngine::passStarted()
{
    // Only the outermost pass: a nested one runs inside a source's dispatch.
    if (m_iterateContext && m_passDepth++ == 0) {
        while (g_main_context_iteration(nullptr, FALSE)) { }
    }
}

void WpeEngine::passEnded()
{
    if (m_iterateContext)
        --m_passDepth;
}

bool WpeEngine::hostTimeStarted()
{
    // The script runs in the web process: the host's time is never its.
    return false;
}

void WpeEngine::hostTimeEnded() { }

void WpeEngine::loopStarted()
{
    WpeView::startPainting();
}

} // namespace KAVRA
