#include "WpeEngine.h"

#include "WpeChannel.h"
#include "WpeExtension.h"
#include "WpeLoop.h"
#include "WpeView.h"

#include <glib.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>
#include <wpe/wpe.h>

namespace KAVRA {

WpeEngine::WpeEngine() = default;

WpeEngine::~WpeEngine()
{
    // The loop stays, deliberately: WebKit holds its context to the
    // process's end, and its notifiers belonged to an application that is
    // gone by now.
    m_channel.reset();
    m_loop.release();
}

bool WpeEngine::initialize()
{
    // Before the backend's first call, which takes the thread-default
    // context, as WebKit's will.
    m_loop.reset(new WpeLoop);
    // The backend WebKit's processes talk to is the freedesktop.org one, in
    // its shared-memory form: frames reach the host as wl_shm buffers.
    if (!wpe_loader_init("libWPEBackend-fdo-1.0.so.1")) {
        qWarning("KAVRA: WPE could not load its backend libWPEBackend-fdo-1.0.so.1");
        m_loop.reset();
        return false;
    }
    if (!wpe_fdo_initialize_shm()) {
        qWarning("KAVRA: WPE's backend could not start its shared-memory exchange");
        m_loop.reset();
        return false;
    }
    return true;
}

void WpeEngine::start(bool)
{
    m_loop->start();
    // Once for the process: a later manager's start finds it running.
    if (m_channel)
        return;
    m_channel.reset(new WpeChannel(m_loop.get()));
    m_channel->setScriptTimeLimit(m_scriptTimeLimit);
    // The context the views use today.
    installExtension(webkit_web_context_get_default());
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
    if (m_passDepth++ == 0)
        m_loop->runPending();
}

void WpeEngine::passEnded()
{
    --m_passDepth;
}

bool WpeEngine::hostTimeStarted()
{
    // The time the host spends answering the page is not the script's; and
    // the web process that asked waits on WebKit's reply, not on the channel.
    m_hostTimes.push_back(m_loop->hostCallStarted());
    if (m_channel)
        m_channel->setAnsweringDialog(true);
    return true;
}

void WpeEngine::hostTimeEnded()
{
    if (m_hostTimes.back())
        m_loop->hostCallEnded();
    m_hostTimes.pop_back();
    if (m_channel)
        m_channel->setAnsweringDialog(!m_hostTimes.empty());
}

void WpeEngine::loopStarted()
{
    WpeView::startPainting();
}

} // namespace KAVRA
