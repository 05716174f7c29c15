#!/usr/bin/env python3
"""Seeds of PublisherReplyFuzz: one course of replies per file, as the publishers meet them.

Layout of an input: the publisher's index in the target's table, then per reply its state byte,
a flag byte (1: the publisher's current reply, else one of the login page's; 2: keep the state the
last reply left), the status as 16 bits little-endian, the address and the redirect target each
after a length byte, and the body after a 16-bit length."""
import os
import struct
import sys

DROPBOX, FACEBOOK, FLICKR, TUMBLR, TWITTER, GOOGLE = range(6)
CURRENT, KEEP = 1, 2


def reply(state, flags, status, body=b"", url=b"", redirect=b""):
    return (bytes([state, flags]) + struct.pack("<H", status) + bytes([len(url)]) + url
            + bytes([len(redirect)]) + redirect + struct.pack("<H", len(body)) + body)


def course(publisher, *replies):
    return bytes([publisher]) + b"".join(replies)


LOOPBACK = b"http://127.0.0.1:9/sign-in-with-dropbox/"
SUCCESS = b"https://www.fuzz.invalid/connect/login_success.html"
CALLBACK = b"http://127.0.0.1:9/sign-in-with-"
TOKEN = b"oauth_token=t3&oauth_token_secret=s3&oauth_callback_confirmed=true"
GOOGLE_REDIRECT = b"http://127.0.0.1:9/"
ATOM = b"xmlns='http://www.w3.org/2005/Atom' xmlns:gphoto='http://schemas.google.com/photos/2007'"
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
    "flickr-login": course(FLICKR, reply(2, CURRENT, 401, b"oauth_problem=token_rejected"),
                           reply(3, CURRENT, 200, TOKEN),
                           reply(4, 0, 302, url=b"https://w/services/oauth/authorize",
                                 redirect=CALLBACK + b"flickr/?oauth_token=t3&oauth_verifier=v3"),
                           reply(5, CURRENT, 200, TOKEN + b"&username=J\xc3\xbcrgen&user_nsid=1%40N0"),
                           reply(2, CURRENT, 200, b'{"user": {"username": {"_content": "J\\u00fc \\"x\\""}}, "stat": "ok"}')),
    "flickr-upload": course(FLICKR, reply(7, CURRENT, 200, b'<?xml version="1.0" encoding="utf-8" ?>\n'
                                                           b'<rsp stat="ok"><photoid>31415</photoid></rsp>'),
                            reply(7, CURRENT, 200, b'<rsp stat="fail"><err code="5" msg="Filetype was not recognised"/></rsp>'),
                            reply(7, CURRENT, 200, b"<rsp stat=\"ok\"><photoid>1</photo")),
    "tumblr-login": course(TUMBLR, reply(2, CURRENT, 401, b"{}"), reply(3, CURRENT, 200, TOKEN),
                           reply(4, 0, 302, redirect=CALLBACK + b"tumblr/?oauth_token=t3&oauth_verifier=v3"),
                           reply(5, CURRENT, 200, TOKEN),
                           reply(6, CURRENT, 200, b'{"meta": {"status": 200}, "response": {"user": {"name": "Bj\xc3\xb6rk", '
                                                  b'"blogs": [{"url": "https:\\/\\/b.example\\/", "title": "T\xc3\xbcr"}]}}}')),
    "tumblr-upload": course(TUMBLR, reply(8, CURRENT, 201, b'{"meta": {"status": 201}, "response": {"id": 12345}}'),
                            reply(8, CURRENT, 400, b'{"meta": {"status": 400}, "errors": ["x"]}')),
    "twitter-login": course(TWITTER, reply(2, CURRENT, 200, b'{"name": "Zo\xc3\xab", "screen_name": "zoe"}'),
                            reply(0, CURRENT | KEEP, 200, b'{"characters_reserved_per_media": 23, '
                                                          b'"photo_sizes": {"large": {"w": 2048, "h": 1024}}}'),
                            reply(4, CURRENT, 200, TOKEN),
                            reply(5, 0, 302, redirect=CALLBACK + b"twitter/?oauth_token=t3&denied=t3"),
                            reply(6, CURRENT, 200, TOKEN + b"&screen_name=zoe")),
    "twitter-upload": course(TWITTER, reply(8, CURRENT, 200, b'{"id_str": "9", "user": {"screen_name": "zoe"}, '
                                                             b'"entities": {"media": [{"expanded_url": "https://t/x"}]}}'),
                             reply(8, CURRENT, 403, b'{"errors": [{"code": 187}]}')),
    "google-login": course(GOOGLE, reply(2, CURRENT, 400, b'{"error": "invalid_grant"}'),
                           reply(3, 0, 302, redirect=GOOGLE_REDIRECT + b"?code=c-1%2B2&state=fuzz-state"),
                           reply(4, CURRENT, 200, b'{"access_token": "a", "refresh_token": "r", "expires_in": 3600}'),
                           reply(5, CURRENT, 200, b'{"id": "1098765", "name": "Zo\xc3\xab M\\u00fcller"}'),
                           reply(6, CURRENT, 200, b"<?xml version='1.0' encoding='UTF-8'?><feed " + ATOM + b"><title>Albums</title>"
                                 b"<entry><id>https://p/data/entry/api/user/1/albumid/5</id><title>\xc3\x9cber</title>"
                                 b"<gphoto:id>5</gphoto:id></entry><entry><id>https://p/data/entry/api/user/1/albumid/6</id>"
                                 b"<title>Drop Box</title><gphoto:id>6</gphoto:id><gphoto:albumType>InstantUpload"
                                 b"</gphoto:albumType></entry></feed>")),
    "google-albums": course(GOOGLE, reply(7, CURRENT, 201, b"<entry " + ATOM + b"><id>https://p/data/entry/api/user/1/albumid/7"
                                                           b"</id><title>NURVO Software</title><gphoto:id>7</gphoto:id></entry>"),
                            reply(9, CURRENT, 201, b"<entry " + ATOM + b"><id>https://p/data/entry/api/user/1/albumid/7/"
                                                   b"photoid/8</id></entry>"),
                            reply(6, CURRENT, 200, b"<feed " + ATOM + b"><entry><title>unclosed"),
                            reply(9, CURRENT, 201, b"<?xml version='1.0' encoding='ISO-8859-1'?><entry " + ATOM
                                  + b"><id>\xfc</id></entry>")),
}

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "replies")
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as seed:
        seed.write(data)
