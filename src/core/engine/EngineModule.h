#ifndef KAVRA_ENGINEMODULE_H
#define KAVRA_ENGINEMODULE_H

// What an engine module exports: a shared object, libkavra-engine-<name>.so,
// that the library loads from its own folder when a host chooses the engine
// <name> (BrowserManager::SetEngine, or KAVRA_ENGINE), and only then.
//
// For the module's author:
// - Define the entry point kavra_engine_module, declared below, with C
//   linkage and default visibility (this declaration gives it both), and
//   have it return the module's description: a pointer to an EngineModule
//   that stays valid for the process's life (a constant of the module's).
// - interfaceVersion is EngineModuleInterfaceVersion as this header had it
//   when the module was built. The library refuses a module of another
//   version: it changes whenever Engine, or anything the library and an
//   engine hand each other, changes its layout.
// - name is the engine's name, as hosts choose it: exactly the <name> of
//   the module's file, 1 to 32 of a-z, 0-9, '_' and '-', beginning with a
//   letter or digit. A module whose name differs is refused.
// - create makes the module's engine and returns it, or null when the
//   engine cannot run in this process (it may write why through Qt's
//   warning channel); the library then closes the module and runs on its
//   built-in engine. The library calls it once, on its own thread, after
//   the Qt application object exists. The engine belongs to the module and
//   lives as long as the process: the library never deletes it, and never
//   closes a module whose engine it took.
// - The library opens the module with RTLD_NOW | RTLD_LOCAL: every symbol
//   the module needs must resolve when it loads, from its own dependencies;
//   the library exports none of its internals to it (Engine::current and
//   Engine::install among them), so the module implements Engine's virtual
//   functions and nothing else of the library's.
// - The module is built with the compiler, standard library and Qt the
//   library was built with: the two share C++ objects.

namespace KAVRA {

class Engine;

const int EngineModuleInterfaceVersion = 1;

// The description a module's entry point returns.
struct EngineModule
{
    int interfaceVersion;
    const char *name;
    Engine *(*create)();
};

// The name of the entry point, as the library looks it up.
const char EngineModuleEntryPoint[] = "kavra_engine_module";

} // namespace KAVRA

extern "C" __attribute__((visibility("default"))) const KAVRA::EngineModule *kavra_engine_module();

#endif
