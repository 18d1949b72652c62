#ifndef KAVRA_WPELOOP_H
#define KAVRA_WPELOOP_H

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QAbstractEventDispatcher;
class QSocketNotifier;
struct _GMainContext;

namespace KAVRA {

// The GLib main context WPE's sources run on: a private one, the host
// thread's thread-default context from before WebKit's first call, so that
// WebKit's main run loop and the backend attach to it rather than to the
// default context, where Qt's GLib dispatcher keeps the host's timers and
// events. The host's loop wakes for it through socket notifiers on its file
// descriptors and a timer for its next timeout, set again before each time
// the loop blocks; nothing wakes while nothing is pending. A synchronous call
// into a web process waits by iterating this context alone, so the host's
// timers and events never run inside it while WebKit's own messages (a
// dialog the script raised) still do.
class WpeLoop : public QObject
{
public:
    // Pushes the context: call before any WebKit or backend call.
    WpeLoop();
    ~WpeLoop() override;

    // The engine's loop; null while there is none.
    static WpeLoop *current();

    _GMainContext *context() const { return m_context; }
    // From now on the host's loop wakes for the context (again, for a new
    // application's dispatcher).
    void start();
    // Dispatches what is ready now, once, then watches again.
    void iterate();
    // Dispatches until nothing is ready.
    void runPending();
    // Iterates the context alone until done answers true (true) or the
    // script has had boundMs of its own time (false; 0: no bound). Time the
    // host spends in calls the script made (hostCallStarted) is not the
    // script's.
    bool waitUntil(const std::function<bool()> &done, unsigned boundMs);
    // Inside a wait, the host answers the page (a listener, a dialog) until
    // the matching end; false, and no end to follow, outside every wait.
    bool hostCallStarted();
    void hostCallEnded();
    bool isWaiting() const { return !m_waits.empty(); }
    // What a page tells its browser of its own accord (loads, title, URL):
    // now, or, when it comes inside a wait, from the host's next event pass
    // after the outermost wait, in order; a synchronous call hears only
    // what the script causes.
    void deliver(std::function<void()> call);

private:
    struct Wait
    {
        qint64 start = 0;
        qint64 paused = 0;
        qint64 pauseStart = 0;
        int hostCalls = 0;
    };

    // Asks the context what it waits for and makes the host's loop wake for
    // exactly that.
    void watch();
    static qint64 scriptTime(const Wait &wait);
    void scheduleDelivery();
    void deliverPending();

    _GMainContext *m_context;
    std::map<std::pair<int, int>, std::unique_ptr<QSocketNotifier>> m_notifiers;
    QTimer m_timer;
    std::vector<Wait> m_waits;
    QPointer<QAbstractEventDispatcher> m_dispatcher;
    bool m_started = false;
    std::deque<std::function<void()>> m_pending;
    bool m_deliveryScheduled = false;
};

} // namespace KAVRA

#endif
