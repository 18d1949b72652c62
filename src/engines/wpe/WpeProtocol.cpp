#include "WpeProtocol.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace KAVRA {
namespace WpeProtocol {

namespace {

const char FrameType[] = "(yutayay)";

GVariant *bytes(const std::string &text)
{
    return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, text.data(), text.size(), 1);
}

std::string text(GVariant *frame, gsize index)
{
    GVariant *child = g_variant_get_child_value(frame, index);
    gsize size = 0;
    const char *data
        = static_cast<const char *>(g_variant_get_fixed_array(child, &size, sizeof(guint8)));
    std::string value(data ? data : "", data ? size : 0);
    g_variant_unref(child);
    return value;
}

int pollOne(int fd, short events, int timeoutMs)
{
    pollfd entry = { fd, events, 0 };
    int ready;
    do
        ready = poll(&entry, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0 ? entry.revents : (ready < 0 ? POLLERR : 0);
}

} // namespace

Connection::Connection(int fd)
    : m_fd(fd)
{ }

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_open = false;
}

bool Connection::send(const Message &message)
{
    if (!m_open)
        return false;
    GVariant *frame = g_variant_ref_sink(g_variant_new("(yut@ay@ay)", message.kind, message.serial,
        message.page, bytes(message.text), bytes(message.extra)));
    // Serialised by GVariant itself, which aligns its data as the type needs.
    const guint32 length = guint32(g_variant_get_size(frame));
    std::string out(sizeof length + length, '\0');
    std::memcpy(&out[0], &length, sizeof length);
    std::memcpy(&out[sizeof length], g_variant_get_data(frame), length);
    g_variant_unref(frame);

    size_t written = 0;
    while (written < out.size()) {
        const int ready = pollOne(m_fd, POLLIN | POLLOUT, -1);
        if (ready & POLLIN) {
            if (!readSome())
                return false;
        }
        if (ready & POLLOUT) {
            const ssize_t sent
                = ::send(m_fd, out.data() + written, out.size() - written, MSG_NOSIGNAL);
            if (sent < 0 && errno != EAGAIN && errno != EINTR) {
                close();
                return false;
            }
            if (sent > 0)
                written += size_t(sent);
        } else if (ready & (POLLERR | POLLHUP | POLLNVAL)) {
            close();
            return false;
        }
    }
    return true;
}

bool Connection::readSome()
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            m_inbox.append(buffer, size_t(got));
            if (size_t(got) < sizeof buffer)
                return true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // The peer is gone.
        close();
        return false;
    }
}

bool Connection::fill(int timeoutMs)
{
    if (!m_open)
        return false;
    const int ready = pollOne(m_fd, POLLIN, timeoutMs);
    if (!ready)
        return true;
    return readSome();
}

bool Connection::next(Message *message)
{
    guint32 length = 0;
    if (m_inbox.size() < sizeof length)
        return false;
    std::memcpy(&length, m_inbox.data(), sizeof length);
    if (length > MaxFrame) {
        close();
        m_inbox.clear();
        return false;
    }
    if (m_inbox.size() < sizeof length + length)
        return false;
    // Copied: the inbox moves on, and GVariant wants its data aligned.
    GBytes *data = g_bytes_new(m_inbox.data() + sizeof length, length);
    m_inbox.erase(0, sizeof length + length);
    GVariant *frame
        = g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE(FrameType), data, FALSE));
    g_bytes_unref(data);
    GVariant *kind = g_variant_get_child_value(frame, 0);
    GVariant *serial = g_variant_get_child_value(frame, 1);
    GVariant *page = g_variant_get_child_value(frame, 2);
    message->kind = g_variant_get_byte(kind);
    message->serial = g_variant_get_uint32(serial);
    message->page = g_variant_get_uint64(page);
    message->text = text(frame, 3);
    message->extra = text(frame, 4);
    g_variant_unref(kind);
    g_variant_unref(serial);
    g_variant_unref(page);
    g_variant_unref(frame);
    return true;
}

} // namespace WpeProtocol
} // namespace KAVRA
