#ifndef KAVRA_DIALOGGATE_H
#define KAVRA_DIALOGGATE_H

#include <QtGlobal>

namespace KAVRA {

// How many script dialogs (alert, confirm, prompt) one page may open in
// quick succession. Each dialog a listener answers blocks the page's script,
// so a page that opens them in a loop would hold the host in its listeners
// for ever: as browsers offer to prevent a page from creating more dialogs,
// the gate closes after a burst, and from then on dialogs return at once,
// without reaching the listeners, until the page's main frame has a new
// document. Times are milliseconds of a monotonic clock.
class DialogGate
{
public:
    // A burst: dialogs each opening within QuickMs after the previous one
    // was answered (or while it is still open). The dialog after BurstCount
    // of them closes the gate.
    static const int BurstCount = 10;
    static const int QuickMs = 5000;

    enum Decision {
        Open, // the listeners hear it; answered() must follow
        Closing, // the gate closes with this one, which is suppressed
        Suppressed,
    };

    Decision opening(qint64 now);
    void answered(qint64 now);
    // Whether a dialog of the page is with the listeners now.
    bool answering() const { return m_answering > 0; }
    bool isClosed() const { return m_closed; }
    // Suppresses every dialog from now on, until reopen.
    void close() { m_closed = true; }
    // The page has a new document: it starts afresh.
    void reopen();

private:
    int m_run = 0;
    qint64 m_lastAnswered = 0;
    bool m_answeredOnce = false;
    int m_answering = 0;
    bool m_closed = false;
};

} // namespace KAVRA

#endif
