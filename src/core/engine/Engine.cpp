#include "core/engine/Engine.h"

#include "core/engine/SelectPopupClient.h"

namespace KAVRA {

namespace {

Engine *s_current = nullptr;

} // namespace

Engine *Engine::current()
{
    return s_current;
}

void Engine::install(Engine *engine)
{
    s_current = engine;
}

EnginePass::EnginePass()
    : m_engine(s_current)
{
    // The pass ends with the engine it started with.
    if (m_engine)
        m_engine->passStarted();
}

EnginePass::~EnginePass()
{
    if (m_engine)
        m_engine->passEnded();
}

SelectPopupDriving::SelectPopupDriving(SelectPopupClient *client)
    : m_engine(s_current)
    , m_previous(m_engine ? m_engine->startDrivingSelectPopups(client) : nullptr)
{ }

SelectPopupDriving::~SelectPopupDriving()
{
    if (m_engine)
        m_engine->stopDrivingSelectPopups(m_previous);
}

HostTime::HostTime()
    : m_engine(s_current && s_current->hostTimeStarted() ? s_current : nullptr)
{ }

HostTime::~HostTime()
{
    if (m_engine)
        m_engine->hostTimeEnded();
}

} // namespace KAVRA
