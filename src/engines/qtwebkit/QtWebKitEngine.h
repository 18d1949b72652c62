#ifndef KAVRA_QTWEBKITENGINE_H
#define KAVRA_QTWEBKITENGINE_H

#include "core/engine/Engine.h"

namespace KAVRA {

// QtWebKit as the process's engine. One for the process's life; installed
// when the engine starts (EngineAdditions::startEngine).
class QtWebKitEngine : public Engine
{
public:
    static QtWebKitEngine &instance();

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
