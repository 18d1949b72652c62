#ifndef KAVRA_WPECHANNEL_H
#define KAVRA_WPECHANNEL_H

#include "WpeProtocol.h"

#include <QByteArray>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace KAVRA {

class WpeLoop;
class WpePage;

// The host's end of the channels to the extension in each web process: a
// listening UNIX socket in a directory of the process's own (its path goes
// to each web process with the extension), one connection per web process,
// and the pages they serve. Its sources run on the engine's context, so a
// page waiting on the host is answered inside any wait of the host's, and a
// host waiting on a page hears the page's calls meanwhile.
class WpeChannel
{
public:
    enum Outcome {
        Answered,
        // The page has no web process the host can reach (none yet, or it
        // ended).
        NoProcess,
        // The script ran past the bound.
        TimedOut,
        // The host is answering a dialog of a page's: its web process waits
        // on WebKit's reply and reads no channel until then.
        Blocked,
    };

    explicit WpeChannel(WpeLoop *loop);
    ~WpeChannel();
    WpeChannel(const WpeChannel &) = delete;
    WpeChannel &operator=(const WpeChannel &) = delete;

    // The engine's channel; null while it has none.
    static WpeChannel *current();
    // Empty when the socket could not be made.
    QByteArray path() const { return m_path; }

    // The bound of each evaluation (Engine::scriptTimeLimit).
    void setScriptTimeLimit(unsigned milliseconds) { m_scriptTimeLimit = milliseconds; }
    unsigned scriptTimeLimit() const { return m_scriptTimeLimit; }
    void setAnsweringDialog(bool answering) { m_answeringDialog = answering; }
    // The page answers its web process's calls while added.
    void addPage(guint64 id, WpePage *page);
    void removePage(guint64 id);
    // Evaluates script in the page's main frame, waiting for the answer for
    // at most boundMs of the script's own time (0: no bound).
    Outcome evaluate(guint64 page, bool isolated, const QByteArray &script, unsigned boundMs,
        WpeProtocol::Message *result);

private:
    struct Peer;

    static gboolean accepted(int fd, GIOCondition condition, gpointer channel);
    static gboolean readable(int fd, GIOCondition condition, gpointer channel);
    void handleInbox(const std::shared_ptr<Peer> &peer);
    void handle(const std::shared_ptr<Peer> &peer, const WpeProtocol::Message &message);
    void drop(const std::shared_ptr<Peer> &peer);
    void answerParked();
    std::shared_ptr<Peer> peerOf(guint64 page) const;

    WpeLoop *m_loop;
    QByteArray m_directory;
    QByteArray m_path;
    int m_listener = -1;
    struct _GSource *m_listenerSource = nullptr;
    std::map<int, std::shared_ptr<Peer>> m_peers;
    std::map<guint64, WpePage *> m_pages;
    // The web process that shows each page now.
    std::map<guint64, std::weak_ptr<Peer>> m_shownBy;
    std::set<guint32> m_pending;
    // The pages whose evaluation the host waits for, innermost last; the
    // other pages' calls are answered once no evaluation is waiting, as the
    // built-in engine runs no other page inside a script.
    std::vector<guint64> m_evaluating;
    std::deque<std::pair<std::shared_ptr<Peer>, WpeProtocol::Message>> m_parked;
    std::map<guint32, WpeProtocol::Message> m_results;
    guint32 m_serial = 0;
    unsigned m_scriptTimeLimit = 0;
    bool m_answeringDialog = false;
};

} // namespace KAVRA

#endif
