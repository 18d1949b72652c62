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

    // A call into the object's engine: now, unless the object's code is on
    // the stack; then at the first later event pass that finds it idle.
    void whenIdle(std::function<void()> work);
    // A deletion: now when immediate and no scope is open anywhere;
    // otherwise at a later event pass, outside every scope. Never in the
    // pass that asked for it, nor in a pass pumped from inside a callback.
    void dispose(std::function<void()> work, bool immediate);

private:
    int m_depth = 0;
    bool m_ended = false;
};

} // namespace KAVRA

#endif
