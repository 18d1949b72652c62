// Engine modules for tst_enginechoice, one per way a module can be: built
// from this file once per FIXTURE_* variant into libkavra-engine-<variant>.so.
//   FIXTURE_FIXTURE     a working module, whose engine counts what it is asked
//   FIXTURE_NOENTRY     no entry point
//   FIXTURE_BADVERSION  another interface version
//   FIXTURE_MISNAMED    a description naming another engine
//   FIXTURE_NULLENGINE  create makes no engine
//   FIXTURE_UNRESOLVED  a function that nothing defines, which only resolving
//                       every symbol at load finds
#include "core/engine/Engine.h"
#include "core/engine/EngineModule.h"

#include "InertEngine.h"

#if defined(FIXTURE_FIXTURE)

// What the test reads through dlsym: engines made, create calls, calls to
// the engine.
extern "C" {
__attribute__((visibility("default"))) int kavra_fixture_engines_made = 0;
__attribute__((visibility("default"))) int kavra_fixture_creates = 0;
__attribute__((visibility("default"))) int kavra_fixture_engine_calls = 0;
}

namespace {

class FixtureEngine : public KAVRA::Test::InertEngine
{
public:
    FixtureEngine() { ++kavra_fixture_engines_made; }

    void clearMemoryCaches() override { ++kavra_fixture_engine_calls; }
    void setPageCacheCapacity(int) override { ++kavra_fixture_engine_calls; }
    void setObjectCacheCapacities(int, int, int) override { ++kavra_fixture_engine_calls; }
    void passStarted() override { ++kavra_fixture_engine_calls; }
    void passEnded() override { ++kavra_fixture_engine_calls; }
};

KAVRA::Engine *create()
{
    ++kavra_fixture_creates;
    static FixtureEngine engine;
    return &engine;
}

const KAVRA::EngineModule Module = { KAVRA::EngineModuleInterfaceVersion, "fixture", create };

} // namespace

#elif defined(FIXTURE_NOENTRY)

// Something to export, under another name.
extern "C" __attribute__((visibility("default"))) int kavra_engine_module_version()
{
    return KAVRA::EngineModuleInterfaceVersion;
}

#elif defined(FIXTURE_UNRESOLVED)

extern "C" KAVRA::Engine *kavra_fixture_missing();

namespace {

// Called, not taken as an address: a call binds lazily unless every symbol
// is resolved at load, where an address is resolved at load in any case.
KAVRA::Engine *create()
{
    return kavra_fixture_missing();
}

const KAVRA::EngineModule Module = { KAVRA::EngineModuleInterfaceVersion, "unresolved", create };

} // namespace

#else

namespace {

KAVRA::Engine *create()
{
    return nullptr;
}

#if defined(FIXTURE_BADVERSION)
const KAVRA::EngineModule Module
    = { KAVRA::EngineModuleInterfaceVersion + 1, "badversion", create };
#elif defined(FIXTURE_MISNAMED)
const KAVRA::EngineModule Module = { KAVRA::EngineModuleInterfaceVersion, "other", create };
#elif defined(FIXTURE_NULLENGINE)
const KAVRA::EngineModule Module = { KAVRA::EngineModuleInterfaceVersion, "nullengine", create };
#endif

} // namespace

#endif

#if !defined(FIXTURE_NOENTRY)
const KAVRA::EngineModule *kavra_engine_module()
{
    return &Module;
}
#endif
