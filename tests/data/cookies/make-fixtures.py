#!/usr/bin/env python3
"""Writes the cookie file fixtures byte by byte, independently of Qt.

A node is: cookie count, cookies (byte arrays), label count, labels (UTF-16 BE
strings), child count, children; every integer a big-endian 32-bit value.
"""
import struct


def u32(value):
    return struct.pack(">I", value)


def byte_array(data):
    return u32(len(data)) + data


def string(text):
    encoded = text.encode("utf-16-be")
    return u32(len(encoded)) + encoded


def node(cookies=(), children=()):
    out = u32(len(cookies)) + b"".join(byte_array(c) for c in cookies)
    out += u32(len(children)) + b"".join(string(label) for label, _ in children)
    out += u32(len(children)) + b"".join(child for _, child in children)
    return out


HEADER = struct.pack(">ii", 174, 1)

# .example.com and shop.example.com under com, kavra.org under org.
tree = node(children=[
    ("com", node(children=[
        ("example", node(
            cookies=[b"id=1; secure; HttpOnly; expires=Fri, 01-Jan-2100 00:00:00 GMT; "
                     b"domain=.example.com; path=/"],
            children=[("shop", node(cookies=[b"sid=abc; domain=shop.example.com; path=/a/"]))])),
    ])),
    ("org", node(children=[
        ("kavra", node(cookies=[b"pref=dark; expires=Sat, 01-Jan-2101 12:30:00 GMT; "
                                b"domain=kavra.org; path=/"])),
    ])),
])
with open("three-domains.cookies", "wb") as f:
    f.write(HEADER + tree)

# Names and values with zero bytes, for 127.0.0.1, one session cookie and
# two that last until 2100.
host = node(cookies=[
    b"plain=1; expires=Fri, 01-Jan-2100 00:00:00 GMT; domain=127.0.0.1; path=/",
    b"na\x00me=va\x00lue; expires=Fri, 01-Jan-2100 00:00:00 GMT; domain=127.0.0.1; path=/",
    b"session=yes; domain=127.0.0.1; path=/",
])
tree = node(children=[("1", node(children=[("0", node(children=[
    ("0", node(children=[("127", host)])),
]))]))])
with open("zero-bytes.cookies", "wb") as f:
    f.write(HEADER + tree)
