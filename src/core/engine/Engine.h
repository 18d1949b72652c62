#ifndef KAVRA_ENGINE_H
#define KAVRA_ENGINE_H

namespace KAVRA {

// The web engine in use, for the whole process: what the library asks of it
// beyond one page. The engine installs itself when it starts (the first
// manager's Initialize); until then there is none, and nothing is asked.
class Engine
{
public:
    virtual ~Engine() = default;

    // Empties the engine's memory caches for every page of the process.
    virtual void clearMemoryCaches() = 0;
    // How many pages the engine keeps for going back and forward, and what
    // its object cache may hold (bytes), for every page of the process.
    virtual void setPageCacheCapacity(int pages) = 0;
    virtual void setObjectCacheCapacities(int deadMin, int deadMax, int total) = 0;
    // A pass of the library's over pending events, in which the engine runs
    // page scripts, starts or ends. Passes nest.
    virtual void passStarted() = 0;
    virtual void passEnded() = 0;

    // The library is answering a dialog for a page's script (a listener
    // deciding, perhaps asking the user): that time is not the script's.
    // False when the engine does not count script time now; then no end
    // follows.
    virtual bool hostTimeStarted() = 0;
    virtual void hostTimeEnded() = 0;

    static Engine *current();
    static void install(Engine *engine);
};

// Marks a pass of the library's over pending events for the engine in use.
class EnginePass
{
public:
    EnginePass();
    ~EnginePass();
    EnginePass(const EnginePass &) = delete;
    EnginePass &operator=(const EnginePass &) = delete;

private:
    Engine *m_engine;
};

// While one exists, the library answers a dialog for a page's script, in
// time that is not the script's (unless the host handles events meanwhile).
class HostTime
{
public:
    HostTime();
    ~HostTime();
    HostTime(const HostTime &) = delete;
    HostTime &operator=(const HostTime &) = delete;

private:
    Engine *m_engine;
};

} // namespace KAVRA

#endif
