#ifndef KAVRA_WPEENGINE_H
#define KAVRA_WPEENGINE_H

#include "core/engine/Engine.h"

namespace KAVRA {

// WPE WebKit for the whole process: pages render in the engine's web
// processes, through Mesa's software renderer, and come back as shared
// memory buffers, so the host needs no EGL display of its own. The engine's
// sources run on the default GLib main context, which Qt's GLib event
// dispatcher iterates on the host's thread; with another dispatcher the
// library's event passes iterate it.
class WpeEngine : public Engine
{
public:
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
    // Qt's dispatcher does not iterate the GLib context: the passes do.
    bool m_iterateContext = false;
    int m_passDepth = 0;
};

} // namespace KAVRA

#endif
