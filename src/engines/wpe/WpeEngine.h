#ifndef KAVRA_WPEENGINE_H
#define KAVRA_WPEENGINE_H

#include "core/engine/Engine.h"

#include <memory>
#include <vector>

namespace KAVRA {

class WpeChannel;
class WpeLoop;

// WPE WebKit for the whole process: pages render in the engine's web
// processes, through Mesa's software renderer, and come back as shared
// memory buffers, so the host needs no EGL display of its own. The engine's
// sources run on a GLib main context of the engine's own (WpeLoop), which the
// host's loop wakes for and the library's event passes iterate, whichever
// event dispatcher Qt uses; the engine reaches each web process through the
// library's extension there (WpeChannel).
class WpeEngine : public Engine
{
public:
    WpeEngine();
    ~WpeEngine() override;

    // False when the engine's backend cannot run in this process.
    bool initialize();

    void start(bool engineMayHaveRun) override;
    void setScriptTimeLimit(unsigned milliseconds) override;
    unsigned scriptTimeLimit() const override;
    EngineView *createView(
        PageHooks *hooks, QNetworkAccessManager *network, const PageOptions &options) override;
    EngineRenderer *createRenderer(PageHooks *hooks, QNetworkAccessManager *network,
        const PageOptions &options, EngineRendererClient *client, Lifecycle *owner,
        QObject *parent) override;
    void addSelectPopupClient(SelectPopupClient *client) override;
    void removeSelectPopupClient(SelectPopupClient *client) override;
    SelectPopupClient *startDrivingSelectPopups(SelectPopupClient *client) override;
    void stopDrivingSelectPopups(SelectPopupClient *previous) override;
    bool answerSelectPopup(SelectPopupClient *client, int popupId, int optionIndex) override;
    void closeSelectPopups(SelectPopupClient *client, bool tell) override;
    void clearMemoryCaches() override;
    void setPageCacheCapacity(int pages) override;
    void setObjectCacheCapacities(int deadMin, int deadMax, int total) override;
    void passStarted() override;
    void passEnded() override;
    bool hostTimeStarted() override;
    void hostTimeEnded() override;
    void loopStarted() override;

private:
    unsigned m_scriptTimeLimit = 0;
    std::unique_ptr<WpeLoop> m_loop;
    std::unique_ptr<WpeChannel> m_channel;
    int m_passDepth = 0;
    // For each dialog being answered: whether a wait counts its time.
    std::vector<bool> m_hostTimes;
};

} // namespace KAVRA

#endif
