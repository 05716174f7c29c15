#!/usr/bin/env python3
"""Seeds of PublisherReplyFuzz: one course of replies per file, as the publishers meet them.

Layout of an input: the publisher's index in the target's table, then per reply its state byte,
a flag byte (1: the publisher's current reply, else one of the login page's; 2: keep the state the
last reply left), the status as 16 bits little-endian, the address and the redirect target each
after a length byte, and the body after a 16-bit length."""
import os
import struct
import sys

DROPBOX, FACEBOOK = 0, 1
CURRENT, KEEP = 1, 2


def reply(state, flags, status, body=b"", url=b"", redirect=b""):
    return (bytes([state, flags]) + struct.pack("<H", status) + bytes([len(url)]) + url
            + bytes([len(redirect)]) + redirect + struct.pack("<H", len(body)) + body)


def course(publisher, *replies):
    return bytes([publisher]) + b"".join(replies)


LOOPBACK = b"http://127.0.0.1:9/sign-in-with-dropbox/"
SUCCESS = b"https://www.fuzz.invalid/connect/login_success.html"
SEEDS = {
    "dropbox-login": course(DROPBOX, reply(4, 0, 302, redirect=LOOPBACK + b"#access_token=t1&state=fuzz-state"),
                            reply(0, CURRENT | KEEP, 200, b'{"name": {"display_name": "A\\u00e9"}}'),
                            reply(0, CURRENT | KEEP, 200, b'{"entries": [{".tag": "folder", "path_display": "/a/b"}], '
                                                          b'"has_more": true, "cursor": "c"}'),
                            reply(0, CURRENT | KEEP, 200, b'{"entries": [], "has_more": false}')),
    "dropbox-denied": course(DROPBOX, reply(4, 0, 302, redirect=LOOPBACK + b"#error=x&error_description=no&state=fuzz-state")),
    "dropbox-upload": course(DROPBOX, reply(5, CURRENT, 200, b'{"path_display": "/New"}'),
                             reply(0, CURRENT | KEEP, 200, b'{"session_id": "s"}'),
                             reply(0, CURRENT | KEEP, 200, b'{"path_display": "/New/Image.jpeg"}'),
                             reply(0, CURRENT | KEEP, 409, b'{"error": {}}')),
    "dropbox-errors": course(DROPBOX, reply(2, CURRENT, 401, b"{}"), reply(3, CURRENT, 200, b'{"error": 1, "error_summary": "x"}'),
                             reply(9, CURRENT, 200, b""), reply(10, CURRENT, 200, b"{}")),
    "facebook-login": course(FACEBOOK, reply(4, 0, 302, redirect=SUCCESS + b"#access_token=t2&state=fuzz-state"),
                             reply(2, CURRENT, 200, b'{"name": "B", "id": "1"}'),
                             reply(0, CURRENT | KEEP, 200, b'{"data": [{"permission": "public_profile", "status": "granted"}, '
                                                           b'{"permission": "publish_actions", "status": "granted"}, '
                                                           b'{"permission": "user_photos", "status": "granted"}, '
                                                           b'{"permission": "manage_pages", "status": "granted"}, '
                                                           b'{"permission": "publish_pages", "status": "granted"}]}'),
                             reply(0, CURRENT | KEEP, 200, b'{"data": [{"can_upload": true, "id": "a", "name": "N", "type": "x"}]}',
                                   url=b"https://g/v2.9/me/albums"),
                             reply(0, CURRENT | KEEP, 200, b'{"data": [{"name": "P", "id": "p", "access_token": "t", '
                                                           b'"perms": ["CREATE_CONTENT"]}]}'),
                             reply(0, CURRENT | KEEP, 200, b'{"data": []}', url=b"https://g/v2.9/p/albums?fields=x")),
    "facebook-permissions": course(FACEBOOK, reply(3, CURRENT, 403, b'{"error": {"code": 200}}'),
                                   reply(5, CURRENT, 403, b'{"error": {"code": 10}}')),
    "facebook-upload": course(FACEBOOK, reply(8, CURRENT, 200, b'{"id": "n"}'), reply(10, CURRENT, 200, b'{"id": "p"}'),
                              reply(10, CURRENT, 200, b"x")),
    "facebook-denied": course(FACEBOOK, reply(4, 0, 200, url=SUCCESS + b"?error=access_denied&state=fuzz-state")),
}

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "replies")
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as seed:
        seed.write(data)
