// The module's entry point: the library finds the engine "wpe" here.
#include "core/engine/EngineModule.h"

#include "WpeEngine.h"

namespace {

KAVRA::Engine *create()
{
    static KAVRA::WpeEngine engine;
    return engine.initialize() ? &engine : nullptr;
}

const KAVRA::EngineModule Module = { KAVRA::EngineModuleInterfaceVersion, "wpe", create };

} // namespace

const KAVRA::EngineModule *kavra_engine_module()
{
    return &Module;
}
