#include "core/engine/EnginePass.h"

namespace KAVRA {

namespace {

void (*s_started)() = nullptr;
void (*s_ended)() = nullptr;

} // namespace

EnginePass::EnginePass()
{
    if (s_started)
        s_started();
}

EnginePass::~EnginePass()
{
    if (s_ended)
        s_ended();
}

void EnginePass::install(void (*started)(), void (*ended)())
{
    s_started = started;
    s_ended = ended;
}

} // namespace KAVRA
