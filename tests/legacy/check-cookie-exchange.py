#!/usr/bin/env python3
"""A cookie file written by either library is read by the other.

The two libraries export the same names, so each runs in a process of its own:
the snapshot host of one loads a page of a loopback server that sets a
persistent cookie, and its library writes the cookie file when the host ends;
the snapshot host of the other library, over the same data directory, then
loads a page whose title shows the cookie the server received. The reader
writes the file again on its way out: the same bytes, replaced rather than
rewritten in place, for the owner's eyes only. Files that are not cookie
files, or corrupt ones, leave either library with an empty store, in time.

  check-cookie-exchange.py SNAPSHOT SNAPSHOT0
"""
import http.server
import os
import stat
import struct
import subprocess
import sys
import tempfile
import threading

MAGIC = struct.pack(">ii", 174, 1)
TIMEOUT = 60


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        cookie = self.headers.get("Cookie", "")
        self.server.seen.append((self.path, cookie))
        self.send_response(200)
        if self.path.startswith("/set?"):
            name = self.path.split("?", 1)[1]
            self.send_header("Set-Cookie", name + "=1; Max-Age=86400; Path=/")
            body = "<title>set</title>"
        else:
            body = "<title>cookie=" + cookie + "</title>"
        data = body.encode()
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(program, data_home, url, work):
    environment = dict(os.environ, XDG_DATA_HOME=data_home, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([program, url, os.path.join(work, "out.png"), "64x64"],
                            env=environment, cwd=work, capture_output=True, text=True,
                            timeout=TIMEOUT)
    if result.returncode != 0:
        fail("%s %s exited with %d:\n%s%s" % (os.path.basename(program), url, result.returncode,
                                              result.stdout, result.stderr))
    return result.stdout


def cookie_file(data_home):
    return os.path.join(data_home, "KavraBrowser", "cookies")


def check_kept_private(path, who):
    mode = stat.S_IMODE(os.stat(path).st_mode)
    if mode != 0o600:
        fail("%s left the cookie file with mode %o, not 600" % (who, mode))


def exchange(server, base, writer, reader, work):
    name = "from_" + os.path.basename(writer).replace("-", "_")
    data_home = tempfile.mkdtemp(dir=work)
    run(writer, data_home, base + "/set?" + name, work)
    path = cookie_file(data_home)
    if not os.path.exists(path):
        fail(os.path.basename(writer) + " wrote no cookie file")
    with open(path, "rb") as f:
        written = f.read()
    if not written.startswith(MAGIC) or (name + "=1").encode() not in written:
        fail("%s wrote an unexpected cookie file: %r" % (os.path.basename(writer), written))
    check_kept_private(path, os.path.basename(writer))
    inode = os.stat(path).st_ino

    server.seen.clear()
    output = run(reader, data_home, base + "/show", work)
    if "OnTitleChanged cookie=%s=1\n" % name not in output:
        fail("%s did not send the cookie %s wrote:\n%s"
             % (os.path.basename(reader), os.path.basename(writer), output))
    if ("/show", name + "=1") not in server.seen:
        fail("the server did not receive the cookie: %r" % server.seen)
    with open(path, "rb") as f:
        rewritten = f.read()
    if rewritten != written:
        fail("%s wrote back other bytes than %s had:\n%r\n%r"
             % (os.path.basename(reader), os.path.basename(writer), written, rewritten))
    if os.stat(path).st_ino == inode:
        fail(os.path.basename(reader) + " rewrote the cookie file in place")
    check_kept_private(path, os.path.basename(reader))
    print("%s -> %s: %d bytes read back and written again alike"
          % (os.path.basename(writer), os.path.basename(reader), len(written)))


def node(cookies=(), labels=(), children=None):
    """One node of the cookie file: its cookies, labels and child nodes."""
    data = struct.pack(">I", len(cookies))
    for raw in cookies:
        data += struct.pack(">I", len(raw)) + raw
    data += struct.pack(">I", len(labels))
    for label in labels:
        encoded = label.encode("utf-16-be")
        data += struct.pack(">I", len(encoded)) + encoded
    data += struct.pack(">I", 0 if children is None else 1)
    return data + (children or b"")


def corrupt_files():
    deep = node()
    for _ in range(20000):
        deep = node(labels=["a"], children=deep)
    return {
        "not a cookie file": b"this is not a cookie file",
        "another version": struct.pack(">ii", 174, 2) + node(),
        "a count far beyond the data": MAGIC + struct.pack(">I", 0xFFFFFFF0) + b"\0\0\0\x05abc",
        "a label of 4 GiB": MAGIC + struct.pack(">II", 0, 1) + struct.pack(">I", 0xFFFFFFF0),
        "nodes nested 20000 deep": MAGIC + deep,
    }


def read_corrupt(base, program, work):
    for label, data in corrupt_files().items():
        data_home = tempfile.mkdtemp(dir=work)
        path = cookie_file(data_home)
        os.makedirs(os.path.dirname(path))
        with open(path, "wb") as f:
            f.write(data)
        output = run(program, data_home, base + "/show", work)
        if "OnTitleChanged cookie=\n" not in output:
            fail("%s with %s sent cookies:\n%s" % (os.path.basename(program), label, output))
        with open(path, "rb") as f:
            saved = f.read()
        # What it kept is a cookie file, and of the nesting only what the
        # reader allows.
        if not saved.startswith(MAGIC) or len(saved) >= max(len(data), 64):
            fail("%s with %s left %r" % (os.path.basename(program), label, saved[:80]))
        check_kept_private(path, os.path.basename(program))
    print("%s: %d corrupt files read as empty stores and replaced"
          % (os.path.basename(program), len(corrupt_files())))


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip())
        sys.exit(2)
    current, legacy = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.seen = []
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    base = "http://127.0.0.1:%d" % server.server_address[1]
    try:
        with tempfile.TemporaryDirectory() as work:
            exchange(server, base, current, legacy, work)
            exchange(server, base, legacy, current, work)
            for program in (current, legacy):
                read_corrupt(base, program, work)
    finally:
        server.shutdown()
        server.server_close()
    print("cookie files exchanged both ways")


if __name__ == "__main__":
    main()
