#ifndef KAVRA_LOADPAINTTRACKER_H
#define KAVRA_LOADPAINTTRACKER_H

#include <QtGlobal>

#include <functional>

class QObject;

namespace KAVRA {

// When the surface shows a finished load, for OnLoadPainted: the one place
// that knows. The engine reports what a load invalidates through queued
// repaint requests, some of them posted while the load finishes, so the
// answer comes two queued hops after the load (behind them): the first lays
// the page out, which reports whatever layout was still owed; the second
// finds everything reported pending in the view. Something pending means the
// next paint shows the load; nothing pending means the surface already does,
// once the change notice of the last paint (which may still be on its way)
// has been delivered.
class LoadPaintTracker
{
public:
    // What the tracker asks of the engine's view.
    class View
    {
    public:
        virtual ~View() = default;
        // Paints that reached the surface so far.
        virtual quint64 paintCount() const = 0;
        // Whether anything reported waits for the next paint.
        virtual bool paintPending() const = 0;
        // Lays the page out now, without changing what the pointer hovers.
        virtual void layOut() = 0;
    };

    // The hops are queued on context, which outlives the tracker. wanted
    // says, when the answer is being worked out, whether anybody is to hear
    // it; nothing is forced otherwise, so a browser nobody asks about paints
    // exactly as the engine would. painted(ok) is the answer.
    LoadPaintTracker(
        QObject *context, std::function<bool()> wanted, std::function<void(bool ok)> painted);

    // The view to ask; null once the browser no longer shows one.
    void setView(View *view) { m_view = view; }

    // Paints made so far are nobody's: counting starts after them.
    void skipPaintsSoFar();
    // A load started: no earlier load's paint is awaited any more.
    void loadStarted();
    // A load finished: called before anybody hears of it (a listener may
    // start the next load), then loadAnnounced once they all have.
    void loadFinished(bool ok);
    void loadAnnounced();
    // The change notice of one more paint has been delivered.
    void paintNotified();

private:
    enum class State { None, Settling, AwaitingPaint };

    void settle(quint64 load, int hop);
    void deliver();

    QObject *m_context;
    std::function<bool()> m_wanted;
    std::function<void(bool)> m_painted;
    View *m_view = nullptr;
    // Counts loads started and finished, so that a queued hop of an older
    // load recognises it is stale.
    quint64 m_serial = 0;
    State m_state = State::None;
    bool m_ok = false;
    // Paints whose notice has been delivered, and the one after whose notice
    // the answer comes.
    quint64 m_notified = 0;
    quint64 m_target = 0;
};

} // namespace KAVRA

#endif
