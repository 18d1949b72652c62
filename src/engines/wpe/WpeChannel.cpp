#include "WpeChannel.h"

#include "WpeLoop.h"
#include "WpePage.h"

#include <glib-unix.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace KAVRA {

using WpeProtocol::Message;

namespace {

WpeChannel *s_current = nullptr;

GSource *watchFd(GMainContext *context, int fd, GUnixFDSourceFunc callback, gpointer data)
{
    GSource *source = g_unix_fd_source_new(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR));
    g_source_set_callback(source, G_SOURCE_FUNC(callback), data, nullptr);
    // A call of the page's, answered in the source's dispatch, may wait on
    // the page in turn: the source must run inside its own dispatch.
    g_source_set_can_recurse(source, TRUE);
    g_source_attach(source, context);
    return source;
}

} // namespace

struct WpeChannel::Peer
{
    explicit Peer(int fd)
        : io(fd)
    { }
    WpeProtocol::Connection io;
    GSource *source = nullptr;
};

WpeChannel::WpeChannel(WpeLoop *loop)
    : m_loop(loop)
{
    s_current = this;
    GError *error = nullptr;
    char *directory = g_dir_make_tmp("kavra-wpe-XXXXXX", &error);
    if (!directory) {
        qWarning("KAVRA: WPE's channel has no directory: %s", error->message);
        g_error_free(error);
        return;
    }
    m_directory = directory;
    g_free(directory);
    const QByteArray path = m_directory + "/channel";
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path) {
        qWarning("KAVRA: WPE's channel path is too long: %s", path.constData());
        return;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listener < 0
        || bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) < 0
        || listen(m_listener, 16) < 0) {
        qWarning(
            "KAVRA: WPE's channel could not listen at %s: %s", path.constData(), g_strerror(errno));
        return;
    }
    m_path = path;
    m_listenerSource = watchFd(m_loop->context(), m_listener, accepted, this);
}

WpeChannel::~WpeChannel()
{
    s_current = nullptr;
    for (auto &peer : m_peers) {
        g_source_destroy(peer.second->source);
        g_source_unref(peer.second->source);
        peer.second->io.close();
    }
    if (m_listenerSource) {
        g_source_destroy(m_listenerSource);
        g_source_unref(m_listenerSource);
    }
    if (m_listener >= 0)
        close(m_listener);
    if (!m_path.isEmpty())
        g_unlink(m_path.constData());
    if (!m_directory.isEmpty())
        g_rmdir(m_directory.constData());
}

WpeChannel *WpeChannel::current()
{
    return s_current;
}

gboolean WpeChannel::accepted(int fd, GIOCondition, gpointer data)
{
    WpeChannel *channel = static_cast<WpeChannel *>(data);
    for (;;) {
        const int peerFd = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peerFd < 0)
            break;
        // The directory is the user's alone; a peer of another user's is
        // not a web process of this one's.
        ucred credentials;
        socklen_t size = sizeof credentials;
        if (getsockopt(peerFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) < 0
            || credentials.uid != getuid()) {
            close(peerFd);
            continue;
        }
        std::shared_ptr<Peer> peer(new Peer(peerFd));
        peer->source = watchFd(channel->m_loop->context(), peerFd, readable, channel);
        channel->m_peers.emplace(peerFd, peer);
    }
    return G_SOURCE_CONTINUE;
}

gboolean WpeChannel::readable(int fd, GIOCondition, gpointer data)
{
    WpeChannel *channel = static_cast<WpeChannel *>(data);
    const auto found = channel->m_peers.find(fd);
    if (found == channel->m_peers.end())
        return G_SOURCE_REMOVE;
    // Held: a call handled here may end the web process, and the peer.
    const std::shared_ptr<Peer> peer = found->second;
    if (peer->io.fill(0))
        channel->handleInbox(peer);
    if (!peer->io.isOpen())
        channel->drop(peer);
    return G_SOURCE_CONTINUE;
}

void WpeChannel::handleInbox(const std::shared_ptr<Peer> &peer)
{
    Message message;
    while (peer->io.next(&message))
        handle(peer, message);
}

void WpeChannel::handle(const std::shared_ptr<Peer> &peer, const Message &message)
{
    using namespace WpeProtocol;
    if (message.kind == Result) {
        if (m_pending.count(message.serial))
            m_results[message.serial] = message;
        return;
    }
    if ((message.kind < PageShown || message.kind > ScriptObject) && message.kind != Console)
        return;
    m_shownBy[message.page] = peer;
    if (message.kind == PageShown)
        return;
    if (!m_evaluating.empty()
        && std::find(m_evaluating.begin(), m_evaluating.end(), message.page)
            == m_evaluating.end()) {
        m_parked.emplace_back(peer, message);
        m_loop->deliver([this] { answerParked(); });
        return;
    }

    Message reply;
    reply.kind = Reply;
    reply.serial = message.serial;
    const auto found = m_pages.find(message.page);
    WpePage *page = found == m_pages.end() ? nullptr : found->second;
    if (page) {
        // The page waits on the host: that time is not the script's.
        const bool counted = m_loop->hostCallStarted();
        switch (message.kind) {
        case Exec:
        case Exec2:
            reply.text
                = page->scriptCommand(QString::fromStdString(message.text), message.kind == Exec2)
                      .toStdString();
            break;
        case Request:
            page->requestSent(QUrl::fromEncoded(QByteArray::fromStdString(message.text)));
            break;
        case Console: {
            const size_t colon = message.extra.find(':');
            const int line = colon == std::string::npos
                ? 0
                : int(g_ascii_strtoll(message.extra.substr(0, colon).c_str(), nullptr, 10));
            page->consoleMessage(QString::fromUtf8(message.text.data(), int(message.text.size())),
                line,
                colon == std::string::npos
                    ? QString()
                    : QString::fromStdString(message.extra.substr(colon + 1)));
            break;
        }
        case ScriptObject: {
            QString announcement, name;
            if (page->scriptObject(&announcement, &name)) {
                reply.text = announcement.toStdString();
                reply.extra = name.toStdString();
            }
            break;
        }
        default:
            break;
        }
        if (counted)
            m_loop->hostCallEnded();
    }
    peer->io.send(reply);
}

void WpeChannel::answerParked()
{
    if (m_parked.empty())
        return;
    const std::pair<std::shared_ptr<Peer>, Message> parked = m_parked.front();
    m_parked.pop_front();
    if (parked.first->io.isOpen())
        handle(parked.first, parked.second);
}

void WpeChannel::drop(const std::shared_ptr<Peer> &peer)
{
    if (!peer->source)
        return;
    g_source_destroy(peer->source);
    g_source_unref(peer->source);
    peer->source = nullptr;
    for (auto it = m_peers.begin(); it != m_peers.end();) {
        if (it->second == peer)
            it = m_peers.erase(it);
        else
            ++it;
    }
    peer->io.close();
}

void WpeChannel::addPage(guint64 id, WpePage *page)
{
    m_pages[id] = page;
}

void WpeChannel::removePage(guint64 id)
{
    m_pages.erase(id);
    m_shownBy.erase(id);
}

std::shared_ptr<WpeChannel::Peer> WpeChannel::peerOf(guint64 page) const
{
    const auto found = m_shownBy.find(page);
    if (found == m_shownBy.end())
        return nullptr;
    std::shared_ptr<Peer> peer = found->second.lock();
    return peer && peer->io.isOpen() ? peer : nullptr;
}

WpeChannel::Outcome WpeChannel::evaluate(
    guint64 page, bool isolated, const QByteArray &script, unsigned boundMs, Message *result)
{
    const std::shared_ptr<Peer> peer = peerOf(page);
    if (!peer)
        return NoProcess;
    // Which page's process the dialog holds is not known here: none is
    // waited for, rather than one that cannot answer.
    if (m_answeringDialog)
        return Blocked;
    Message request;
    request.kind = isolated ? WpeProtocol::EvaluateIsolated : WpeProtocol::Evaluate;
    request.serial = ++m_serial;
    request.page = page;
    request.text = script.toStdString();
    const guint32 serial = request.serial;
    m_pending.insert(serial);
    m_evaluating.push_back(page);
    peer->io.send(request);
    m_loop->waitUntil(
        [&] {
            // Sending may have read what the source will not hear of again.
            handleInbox(peer);
            return m_results.count(serial) || !peer->io.isOpen();
        },
        boundMs);
    m_pending.erase(serial);
    m_evaluating.pop_back();
    if (!peer->io.isOpen())
        drop(peer);
    const auto found = m_results.find(serial);
    if (found != m_results.end()) {
        *result = found->second;
        m_results.erase(found);
        return Answered;
    }
    return peer->io.isOpen() ? TimedOut : NoProcess;
}

} // namespace KAVRA
