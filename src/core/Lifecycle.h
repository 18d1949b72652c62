// What keeps an object alive while its code is on the stack. A browser calls
// the host from deep inside the engine (a load, a script, a paint), and the
// host may answer by closing or destroying that browser, by navigating it,
// or by shutting the library down. Doing any of that at once pulls the view,
// the page or the loader from under the engine's frames. So every stretch of
// code that the host can be called from opens a Scope of its object's
// Lifecycle, and what would delete the object or restart its engine waits
// for a later event pass.
#ifndef KAVRA_LIFECYCLE_H
#define KAVRA_LIFECYCLE_H

#include <functional>

class QObject;

namespace KAVRA {

class Lifecycle
{
public:
    Lifecycle() = default;
    // Work parked for this object and not yet run is dropped.
    ~Lifecycle();
    Lifecycle(const Lifecycle &) = delete;
    Lifecycle &operator=(const Lifecycle &) = delete;

    // The object's code is on the stack for the scope's life: a walk of its
    // listeners, a host call running its engine. Scopes nest. A null object
    // marks only that the host is being called back.
    class Scope
    {
    public:
        explicit Scope(Lifecycle *owner);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Lifecycle *m_owner;
    };

    bool busy() const { return m_depth > 0; }
    // Whether any scope is open: the code running now was called from one.
    static bool inCallback();

    // The object reports nothing from now on: walks over its listeners stop.
    void end() { m_ended = true; }
    bool ended() const { return m_ended; }
    // The object was given back for a later deletion: it starts no walk over
    // its listeners from now on, but the walks in progress (and whatever else
    // of its code is on the stack) finish with the object still whole, so
    // every listener hears the event that was being delivered and may still
    // use the object. Once the object's last scope closes (now, when none is
    // open), last runs, which ends it.
    void leave(std::function<void()> last);
    // Given back or ended: nothing new is reported.
    bool leaving() const { return m_leaving || m_ended; }

    // A call into the object's engine: now, unless the object's code is on
    // the stack; then at the first later event pass that finds it idle.
    void whenIdle(std::function<void()> work);
    // A deletion: now when immediate and no scope is open anywhere;
    // otherwise at a later event pass, outside every scope. Never in the
    // pass that asked for it, nor in a pass pumped from inside a callback.
    // (Scopes below an engine loop that the deletion ends do not count:
    // see deletionEndsEngineLoop.)
    void dispose(std::function<void()> work, bool immediate);
    // dispose for deleting a Qt object (a view or a page the owner no longer
    // shows, the owner itself); one deleted before then is left alone.
    void disposeOf(QObject *object, bool immediate);

    // A call that runs the engine of *target again (a load, a reload, a
    // stop): through whenIdle, inside a scope of this object, and not at
    // all when *target is null by then (the owner was closed). target is a
    // member of the owner, which outlives the work parked for it.
    template <typename Target, typename Call> void callEngine(Target *const &target, Call call)
    {
        whenIdle([this, &target, call] {
            if (!target)
                return;
            const Scope busy(this);
            call(target);
        });
    }

    // The engine runs a loop of its own under the scopes open now, and only
    // this object's deletion ends it (a modal dialog's page): the deletion
    // may run inside that loop, once the object is idle and no scope above
    // the loop is open. Lapses when the scopes below the loop close.
    void deletionEndsEngineLoop();

    // Whether a deletion of the object may run now: no scope is open but
    // those below the engine loop it ends, and none of them is its own.
    bool deletable() const;

private:
    int m_depth = 0;
    bool m_ended = false;
    bool m_leaving = false;
    // What leave left to run when the last scope closes.
    std::function<void()> m_last;
    // Scopes open below the loop of deletionEndsEngineLoop; 0 for none.
    int m_loopFloor = 0;
};

} // namespace KAVRA

#endif
