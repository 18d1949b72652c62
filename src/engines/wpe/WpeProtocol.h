#ifndef KAVRA_WPEPROTOCOL_H
#define KAVRA_WPEPROTOCOL_H

// The channel between the engine and the extension it loads into each web
// process: a UNIX stream socket of the library's own, carrying frames of a
// 32-bit length (host byte order: both ends are one machine) and a GVariant
// of type (yutayay): kind, serial, page, text and extra, the texts as bytes
// since a script's strings need not be valid UTF-8. Compiled into the engine module and into the
// extension, which link nothing of each other's.
#include <glib.h>

#include <string>

namespace KAVRA {
namespace WpeProtocol {

enum Kind : guint8 {
    // Extension to host. The page's document is in this process now.
    PageShown = 1,
    // Each of these waits for a Reply of its serial: window.kavra.exec and
    // exec2 (text: the script), a request about to be sent (text: its URL),
    // and a new document's question whether it gets window.kavra (the
    // reply's text: the announcement to run; extra: the object's name as
    // text, empty for no object).
    Exec,
    Exec2,
    Request,
    ScriptObject,
    // The answer to an Evaluate of the same serial: text, and in extra its
    // type ("s" a string, "n" a number as GLib writes doubles, "b" a
    // boolean; empty for anything else, errors among them).
    Result,
    // A console message of the page's scripts, waiting for a Reply as the
    // page's console calls wait for the host's listeners: text the
    // message, extra its line, a colon and its source's URL.
    Console,

    // Host to extension: evaluate text in the page's main frame, in the
    // page's own world or in one of the extension's, which the page's
    // scripts cannot reach.
    Evaluate = 20,
    EvaluateIsolated,
    Reply,
};

struct Message
{
    guint8 kind = 0;
    guint32 serial = 0;
    guint64 page = 0;
    std::string text;
    std::string extra;
};

// A frame longer than this ends the connection: neither end sends one.
const guint32 MaxFrame = 256u << 20;

// One end of the channel over a non-blocking socket. Reading fills an inbox
// that messages are taken from one at a time, so that a message handled
// inside another's handling (a nested call) finds the inbox consistent.
class Connection
{
public:
    explicit Connection(int fd);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    int fd() const { return m_fd; }
    bool isOpen() const { return m_open; }
    // Writes the whole frame, reading into the inbox while the peer's side
    // is full, so that two ends writing at once cannot block each other.
    bool send(const Message &message);
    // Waits up to timeoutMs (-1: without end) for bytes and reads what is
    // there; false once the peer is gone or sent what is not a frame.
    bool fill(int timeoutMs);
    // The next complete message of the inbox.
    bool next(Message *message);
    void close();

private:
    bool readSome();

    int m_fd;
    bool m_open = true;
    std::string m_inbox;
};

} // namespace WpeProtocol
} // namespace KAVRA

#endif
