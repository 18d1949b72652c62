#ifndef KAVRA_ENGINEPASS_H
#define KAVRA_ENGINEPASS_H

namespace KAVRA {

// A pass of the library's over pending events, in which the engine runs page
// scripts. What that means to the engine is the engine's to say: the one in
// use installs what it does as a pass starts and ends (its script watchdog
// counts the pass as the library's work); with none installed, nothing.
// Passes nest.
class EnginePass
{
public:
    EnginePass();
    ~EnginePass();
    EnginePass(const EnginePass &) = delete;
    EnginePass &operator=(const EnginePass &) = delete;

    // Once, before the first pass; both or neither.
    static void install(void (*started)(), void (*ended)());
};

} // namespace KAVRA

#endif
