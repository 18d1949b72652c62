#!/usr/bin/env python3
"""Serves one folder on 127.0.0.1 at a free port for the page benchmarks, so
that kavra-snapshot, cutycapt and kavra-bench-pages fetch the same URLs from
a process of their own. Prints the port on its first line; stops on SIGTERM."""
import functools
import http.server
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    handler = functools.partial(QuietHandler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
