#ifndef KAVRA_ENGINE_H
#define KAVRA_ENGINE_H

class QNetworkAccessManager;
class QObject;

namespace KAVRA {

class EngineRenderer;
class EngineRendererClient;
class EngineView;
class Lifecycle;
class PageHooks;
class SelectPopupClient;
struct PageOptions;

// The web engine in use, for the whole process: what the library asks of it
// beyond one page, and where its pages come from. The manager that chose it
// installs it and starts it (the first manager's Initialize); until then
// there is none, and nothing is asked.
class Engine
{
public:
    virtual ~Engine() = default;

    // Starts the engine for the process, once, with the script time limit
    // set so far; the application object exists. engineMayHaveRun: the
    // application is the host's, which may have used the engine already.
    virtual void start(bool engineMayHaveRun) = 0;
    // A script run longer than this is ended (milliseconds, 0: never). Taken
    // when the engine starts and fixed from then on; before, the limit it
    // will start with.
    virtual void setScriptTimeLimit(unsigned milliseconds) = 0;
    virtual unsigned scriptTimeLimit() const = 0;

    // A page shown by a view of the engine's own, whose object is deleted
    // to delete both. The network access is the page's from then on (its
    // child).
    virtual EngineView *createView(
        PageHooks *hooks, QNetworkAccessManager *network, const PageOptions &options)
        = 0;
    // A page shown by a renderer that paints it into the surface itself, as
    // children of parent; null when the engine has no such renderer. Each
    // render step runs in a scope of the owner's lifecycle.
    virtual EngineRenderer *createRenderer(PageHooks *hooks, QNetworkAccessManager *network,
        const PageOptions &options, EngineRendererClient *client, Lifecycle *owner, QObject *parent)
        = 0;

    // Drop-down lists the host draws. A client is offered the lists its
    // page opens while it is registered; removing it closes its open lists
    // without telling it.
    virtual void addSelectPopupClient(SelectPopupClient *client) = 0;
    virtual void removeSelectPopupClient(SelectPopupClient *client) = 0;
    // From start to stop, lists that open belong to the client (the browser
    // the host drives); start returns the client that drove before, for
    // stop to restore.
    virtual SelectPopupClient *startDrivingSelectPopups(SelectPopupClient *client) = 0;
    virtual void stopDrivingSelectPopups(SelectPopupClient *previous) = 0;
    // The host's answer for one of the client's open lists: the index of an
    // enabled option, or -1 to close it unchanged. False, and the list left
    // as it is, for any other index, a list that is not open or another
    // client's list.
    virtual bool answerSelectPopup(SelectPopupClient *client, int popupId, int optionIndex) = 0;
    // Closes every open list of the client; tell: the client hears of those
    // it had been shown, at the next event pass.
    virtual void closeSelectPopups(SelectPopupClient *client, bool tell) = 0;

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

    // The host runs the library's event loop (BrowserManager::RunEventLoop):
    // pages paint from the first time on, never before. An engine whose
    // views paint only when the library's render host is shown need not
    // hear it.
    virtual void loopStarted() { }

    static Engine *current();
    static void install(Engine *engine);
    // The engine built into the library, installed or not. Defined by that
    // engine, so only code linked with it may ask.
    static Engine *builtIn();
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
