#include "engines/qtwebkit/ScriptWatchdog.h"

#include "engines/qtwebkit/WebPage.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QThread>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace KAVRA {
namespace ScriptWatchdog {

namespace {

using Clock = std::chrono::steady_clock;

// The engine's delayed work (WTF::WorkQueue on Qt): an object with one timer,
// made on the thread that asks for the work and then moved to the queue's
// thread, which runs the work when the timer fires and deletes the object.
// The watchdog asks for one when a script run begins (for the full limit) and
// when its timer came during a later run (for what that run has left). Every
// script engine has its watchdog and queue: the library thread's, and one
// for each Web Worker, made on the worker's thread.
//
// Each object holds a reference on its queue, and the watchdog lives until
// its pending work has run. A worker's engine can go before its timer comes
// (the page ends the worker, or goes): the work then drops the queue's last
// reference, and a queue dying on its own thread waits for that thread to
// end, which aborts the process. The work therefore never runs on the
// queue's thread: the timer thread runs it.
const char WorkItemClass[] = "WTF::WorkQueue::WorkItemQt";
const char WorkItemRun[] = "executeAndDelete";
const char LimitVariable[] = "JSC_watchdog";

// A work item whose timer was taken over, fired by the timer thread.
struct Timer
{
    QObject *item;
    Clock::time_point due;
    quint64 id;
    // The library thread's stretch of work it was armed in, and whether the
    // engine worked for the library then.
    quint64 serial;
    bool inEngine;
    // Armed by a worker's engine, on its own thread: the library thread's
    // dialogs do not stop its clock, and its ended scripts are not reported.
    bool worker;
};

// What the library's thread and the timer thread share, under the mutex.
struct Shared
{
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Timer> timers;
    // While paused, no timer fires, and every due time moves on by the
    // paused time when the pause ends.
    bool paused = false;
    Clock::time_point pausedSince;
    bool quitting = false;
    // Counts what ends a stretch of the library thread's work: every event
    // it starts dispatching, entering and leaving an engine call.
    quint64 serial = 0;
    // A timer fired in the stretch it was armed in, with the engine working
    // for the library all along: the script run it timed has now been ended,
    // unless the watchdog arms again for what that run still has.
    bool suspect = false;
    quint64 suspectId = 0;
    quint64 suspectSerial = 0;
};

// The library thread's view.
struct Frame
{
    // A host frame is a dialog's answer; its time is not the script's while
    // it pauses the clock.
    bool host;
    bool pausing;
    QPointer<WebPage> page;
};

class TimerTakeover;

struct State
{
    ~State()
    {
        if (!shared)
            return;
        // The timer thread outlives everything; it must not post to objects
        // of a process that is ending.
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->quitting = true;
        shared->wake.notify_one();
    }

    bool started = false;
    int limit = 0;
    // The library's thread, whose script runs are reported.
    QThread *thread = nullptr;
    // Made once and never deleted: the timer thread uses it to the end.
    Shared *shared = nullptr;
    QPointer<TimerTakeover> takeover;
    std::vector<Frame> frames;
    QPointer<QObject> lastReceiver;
    quint64 nextId = 1;
    // The page each recent timer was armed for; few are pending at once.
    QList<QPair<quint64, QPointer<WebPage>>> armedFor;
    QList<WebPage *> pages;
    // An ended script's memory is to be released at the next pass.
    bool releasePending = false;
    // A script was ended: what its page kept goes with the page.
    bool endedSinceRelease = false;
};

State &state()
{
    static State s;
    return s;
}

void runTimers(Shared *shared)
{
    std::unique_lock<std::mutex> lock(shared->mutex);
    while (!shared->quitting) {
        auto next = shared->timers.end();
        for (auto timer = shared->timers.begin(); timer != shared->timers.end(); ++timer) {
            if ((!shared->paused || timer->worker)
                && (next == shared->timers.end() || timer->due < next->due))
                next = timer;
        }
        if (next == shared->timers.end()) {
            shared->wake.wait(lock);
            continue;
        }
        // A copy: the vector may grow, and move, while this thread waits.
        const Clock::time_point due = next->due;
        if (Clock::now() < due) {
            shared->wake.wait_until(lock, due);
            continue;
        }
        const Timer timer = *next;
        shared->timers.erase(next);
        if (!timer.worker && timer.inEngine && timer.serial == shared->serial) {
            shared->suspect = true;
            shared->suspectId = timer.id;
            shared->suspectSerial = timer.serial;
        }
        lock.unlock();
        // Here, on no queue's thread: the work may drop its queue's last
        // reference. Nothing else touches the object, whose timer is gone.
        QMetaObject::invokeMethod(timer.item, WorkItemRun, Qt::DirectConnection);
        lock.lock();
    }
}

WebPage *pageOf(QObject *object)
{
    for (; object; object = object->parent()) {
        if (WebPage *page = qobject_cast<WebPage *>(object))
            return page;
    }
    return nullptr;
}

// What an ended script took stays taken: the engine collects only when more
// is allocated, and it keeps the ended run's exception, which holds the
// script's global object (and all it kept) even after its page is gone,
// until another exception takes its place. Once per batch of ended runs.
void releaseEnded()
{
    State &s = state();
    if (s.releasePending || !QCoreApplication::instance())
        return;
    s.releasePending = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            State &s = state();
            s.releasePending = false;
            {
                QWebPage own;
                own.mainFrame()->evaluateJavaScript(
                    QStringLiteral("try { throw new Error(''); } catch (e) {}"));
            }
            // Collects, and gives free memory back to the system; the
            // engine's memory caches go with it.
            QWebSettings::clearMemoryCaches();
        },
        Qt::QueuedConnection);
}

void report(quint64 id)
{
    State &s = state();
    releaseEnded();
    s.endedSinceRelease = true;
    QPointer<WebPage> page;
    for (const auto &armed : qAsConst(s.armedFor)) {
        if (armed.first == id)
            page = armed.second;
    }
    // A script run from a timer or a parser pass names no page; with one
    // page in the process, it was that page's.
    if (!page && s.pages.size() == 1)
        page = s.pages.first();
    if (!page)
        return;
    // At the next pass: the call that ran the script is still unwinding.
    QMetaObject::invokeMethod(
        page.data(), [page] { page->scriptInterrupted(); }, Qt::QueuedConnection);
}

// Ends the stretch in progress: a script run whose timer fired in it, and
// that the watchdog did not arm again for, was ended.
void endStretch()
{
    State &s = state();
    bool ended = false;
    quint64 id = 0;
    {
        std::lock_guard<std::mutex> lock(s.shared->mutex);
        ++s.shared->serial;
        if (s.shared->suspect) {
            ended = true;
            id = s.shared->suspectId;
            s.shared->suspect = false;
        }
    }
    if (ended)
        report(id);
}

void updatePause()
{
    State &s = state();
    const bool paused = !s.frames.empty() && s.frames.back().host && s.frames.back().pausing;
    std::lock_guard<std::mutex> lock(s.shared->mutex);
    if (paused == s.shared->paused)
        return;
    const Clock::time_point now = Clock::now();
    if (paused) {
        s.shared->pausedSince = now;
    } else {
        for (Timer &timer : s.shared->timers) {
            if (!timer.worker)
                timer.due += now - s.shared->pausedSince;
        }
    }
    s.shared->paused = paused;
    s.shared->wake.notify_one();
}

void takeOver(QObject *item)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(item->thread());
    const QList<QAbstractEventDispatcher::TimerInfo> timers = dispatcher
        ? dispatcher->registeredTimers(item)
        : QList<QAbstractEventDispatcher::TimerInfo>();
    // Work without a delay runs through a queued call.
    if (timers.size() != 1)
        return;
    State &s = state();
    item->killTimer(timers.first().timerId);
    const int interval = timers.first().interval;
    // See the timer's deadline below.
    const auto delay = std::chrono::milliseconds(interval + 1);

    if (QThread::currentThread() != s.thread) {
        // A worker's: nothing of the library thread's state is this
        // thread's to read.
        std::lock_guard<std::mutex> lock(s.shared->mutex);
        s.shared->timers.push_back({ item, Clock::now() + delay, 0, 0, false, true });
        s.shared->wake.notify_one();
        return;
    }

    const bool inEngine = !s.frames.empty() && !s.frames.back().host;
    WebPage *page = inEngine && s.frames.back().page ? s.frames.back().page.data()
                                                     : pageOf(s.lastReceiver.data());
    const quint64 id = s.nextId++;
    s.armedFor.append(qMakePair(id, QPointer<WebPage>(page)));
    while (s.armedFor.size() > 16)
        s.armedFor.removeFirst();

    bool ended = false;
    quint64 endedId = 0;
    {
        std::lock_guard<std::mutex> lock(s.shared->mutex);
        if (s.shared->suspect && s.shared->suspectSerial == s.shared->serial) {
            // Armed for what is left: the run in progress was within its
            // limit. Armed for the full limit: a new run began, after the
            // one the timer stood for had been ended.
            if (interval >= s.limit) {
                ended = true;
                endedId = s.shared->suspectId;
            }
            s.shared->suspect = false;
        }
        // One millisecond more than asked: the watchdog's own deadline has
        // microseconds, which the interval lost.
        const Clock::time_point from = s.shared->paused ? s.shared->pausedSince : Clock::now();
        s.shared->timers.push_back({ item, from + delay, id, s.shared->serial, inEngine, false });
        s.shared->wake.notify_one();
    }
    if (ended)
        report(endedId);
}

bool isWorkItemMoving(QObject *object, QEvent *event)
{
    return event->type() == QEvent::ThreadChange && object
        && qstrcmp(object->metaObject()->className(), WorkItemClass) == 0;
}

// Sees every event of every thread, where an application's event filter sees
// only the library thread's: the work of workers' watchdogs is made on their
// own threads.
bool notifyCallback(void **data)
{
    QObject *receiver = static_cast<QObject *>(data[0]);
    QEvent *event = static_cast<QEvent *>(data[1]);
    // Sent just before an object moves to another thread, while its timers
    // are still this thread's to stop.
    if (isWorkItemMoving(receiver, event))
        takeOver(receiver);
    return false;
}

class TimerTakeover : public QObject
{
public:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Taken over already, and no stretch of work of the thread's own.
        if (isWorkItemMoving(object, event))
            return false;
        State &s = state();
        s.lastReceiver = object;
        // The host handles events inside a dialog's answer: scripts may run
        // in them, and time must count again.
        if (!s.frames.empty() && s.frames.back().host && s.frames.back().pausing) {
            s.frames.back().pausing = false;
            updatePause();
        }
        endStretch();
        return false;
    }
};

} // namespace

namespace {

// The library's passes over pending events: each is the library's work, as
// a host call into a page is.
std::vector<std::unique_ptr<EngineCall>> &passes()
{
    static std::vector<std::unique_ptr<EngineCall>> open;
    return open;
}

} // namespace

void passStarted()
{
    passes().push_back(std::make_unique<EngineCall>());
}

void passEnded()
{
    if (!passes().empty())
        passes().pop_back();
}

int start(int milliseconds, bool engineMayHaveRun)
{
    State &s = state();
    if (s.started || !QCoreApplication::instance())
        return s.limit;
    s.started = true;
    if (milliseconds <= 0)
        return 0;

    s.shared = new Shared;
    s.limit = milliseconds;
    s.thread = QThread::currentThread();
    s.takeover = new TimerTakeover;
    s.takeover->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(s.takeover);
    std::thread(runTimers, s.shared).detach();
    QInternal::registerCallback(QInternal::EventNotifyCallback, notifyCallback);

    // The engine reads its options once, when it first initialises, which
    // clearing its caches makes it do; the process's environment is left as
    // it was.
    const bool wasSet = qEnvironmentVariableIsSet(LimitVariable);
    const QByteArray previous = qgetenv(LimitVariable);
    qputenv(LimitVariable, QByteArray::number(milliseconds));
    QWebSettings::clearMemoryCaches();
    if (wasSet)
        qputenv(LimitVariable, previous);
    else
        qunsetenv(LimitVariable);

    if (!engineMayHaveRun)
        return s.limit;
    // One script run tells whether the watchdog is there, and with which
    // limit: an engine the process had started before reads nothing now.
    const quint64 before = s.nextId;
    {
        QWebPage probe;
        probe.mainFrame()->evaluateJavaScript(QStringLiteral("0"));
    }
    if (s.nextId == before) {
        s.limit = 0;
        qWarning("KAVRA: the engine was started before the library's Initialize; page scripts "
                 "run without a time limit");
    }
    return s.limit;
}

int limit()
{
    return state().limit;
}

bool hostTimeStarted()
{
    if (!state().shared)
        return false;
    state().frames.push_back({ true, true, QPointer<WebPage>() });
    updatePause();
    return true;
}

void hostTimeEnded()
{
    state().frames.pop_back();
    updatePause();
}

EngineCall::EngineCall(QWebPage *page)
    : m_counted(state().shared != nullptr)
{
    if (!m_counted)
        return;
    state().frames.push_back({ false, false, QPointer<WebPage>(qobject_cast<WebPage *>(page)) });
    endStretch();
    updatePause();
}

EngineCall::~EngineCall()
{
    if (!m_counted)
        return;
    state().frames.pop_back();
    endStretch();
    updatePause();
}

void addPage(WebPage *page)
{
    state().pages.append(page);
}

void removePage(WebPage *page)
{
    State &s = state();
    s.pages.removeAll(page);
    if (s.endedSinceRelease && s.shared) {
        releaseEnded();
        s.endedSinceRelease = !s.pages.isEmpty();
    }
}

} // namespace ScriptWatchdog
} // namespace KAVRA
