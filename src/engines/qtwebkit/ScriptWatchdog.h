// Ends page scripts that run longer than a time limit, so that no page keeps
// the host's thread. The engine has a watchdog of its own, but it takes its
// limit, once and for the whole process, from the environment when the
// engine first initialises, and it is unreliable as shipped: Qt's work queue
// starts each of its timers as a coarse timer of whole milliseconds, which
// may fire early, and the watchdog takes an early fire for a stale one and
// never arms again. The timers are therefore taken over here and fired, just
// after their time, by a thread of the library's own, for the library
// thread's scripts and for every Web Worker's. That thread also leaves
// out the time the host spends answering a dialog (the engine counts wall
// time), and a page hears when one of its scripts was ended.
#ifndef KAVRA_SCRIPTWATCHDOG_H
#define KAVRA_SCRIPTWATCHDOG_H

class QWebPage;

namespace KAVRA {

class WebPage;

namespace ScriptWatchdog {

// Initialises the engine with a limit of that many milliseconds (0: none)
// and takes its timers over. Needs the application object. Only the first
// call in a process acts, and only if nothing in the process used the engine
// before: the limit is then fixed for the process's life. Returns the limit
// in force, 0 when none. The engine can only have run before when the
// process had an application object before the library's: unless
// engineMayHaveRun, start trusts the limit instead of proving it with a
// script run, which would start the script engine for pages that have none.
int start(int milliseconds, bool engineMayHaveRun);
// The limit in force, 0 when none.
int limit();

// The thread is answering a dialog for the page's script (a listener
// deciding, perhaps asking the user): that time is not the script's, unless
// the host handles events meanwhile. False when no script time is counted;
// then no end follows. They nest.
bool hostTimeStarted();
void hostTimeEnded();

// While one exists, the engine works for the library: a pass over pending
// events, or a host call into a page (page set). Scripts ended inside one are
// reported to their page; outside, they are only ended.
class EngineCall
{
public:
    explicit EngineCall(QWebPage *page = nullptr);
    ~EngineCall();
    EngineCall(const EngineCall &) = delete;
    EngineCall &operator=(const EngineCall &) = delete;

private:
    bool m_counted;
};

// A pass of the library's over pending events starts or ends: scripts ended
// inside one are reported to their page, as in a host call.
void passStarted();
void passEnded();

// The pages whose ended scripts are reported; a page registers for its life.
void addPage(WebPage *page);
void removePage(WebPage *page);

} // namespace ScriptWatchdog
} // namespace KAVRA

#endif
