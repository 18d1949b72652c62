#ifndef KAVRA_QTWEBKITENGINE_H
#define KAVRA_QTWEBKITENGINE_H

#include "core/engine/Engine.h"

namespace KAVRA {

// QtWebKit as the process's engine, built into the library. One for the
// process's life; the manager installs it when it chooses it.
class QtWebKitEngine : public Engine
{
public:
    static QtWebKitEngine &instance();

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
};

} // namespace KAVRA

#endif
