// An engine module that loads but makes no pages, placed beside the library
// in the build tree (never installed) for tst_engineselection: the host that
// chooses it gets it, and no browser from it.
#include "core/engine/EngineModule.h"

#include "InertEngine.h"

namespace {

KAVRA::Engine *create()
{
    static KAVRA::Test::InertEngine engine;
    return &engine;
}

const KAVRA::EngineModule Module = { KAVRA::EngineModuleInterfaceVersion, "inert", create };

} // namespace

const KAVRA::EngineModule *kavra_engine_module()
{
    return &Module;
}
