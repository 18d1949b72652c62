#ifndef KAVRA_TEST_INERTENGINE_H
#define KAVRA_TEST_INERTENGINE_H

#include "core/engine/Engine.h"

namespace KAVRA {
namespace Test {

// An engine that makes no pages and does nothing asked of it, for tests of
// how the library finds and chooses engines: a test overrides what it
// counts.
class InertEngine : public Engine
{
public:
    void start(bool) override { }
    void setScriptTimeLimit(unsigned) override { }
    unsigned scriptTimeLimit() const override { return 0; }
    EngineView *createView(PageHooks *, QNetworkAccessManager *, const PageOptions &) override
    {
        return nullptr;
    }
    EngineRenderer *createRenderer(PageHooks *, QNetworkAccessManager *, const PageOptions &,
        EngineRendererClient *, Lifecycle *, QObject *) override
    {
        return nullptr;
    }
    void addSelectPopupClient(SelectPopupClient *) override { }
    void removeSelectPopupClient(SelectPopupClient *) override { }
    SelectPopupClient *startDrivingSelectPopups(SelectPopupClient *) override { return nullptr; }
    void stopDrivingSelectPopups(SelectPopupClient *) override { }
    bool answerSelectPopup(SelectPopupClient *, int, int) override { return false; }
    void closeSelectPopups(SelectPopupClient *, bool) override { }
    void clearMemoryCaches() override { }
    void setPageCacheCapacity(int) override { }
    void setObjectCacheCapacities(int, int, int) override { }
    void passStarted() override { }
    void passEnded() override { }
    bool hostTimeStarted() override { return false; }
    void hostTimeEnded() override { }
};

} // namespace Test
} // namespace KAVRA

#endif
