#!/usr/bin/env python3
"""Misbehaving HTTP peers for the plug-in's tests, chosen by the first path segment:

  /echo/...            200 with the request as received (request line, headers, body size)
  /send/N/HEX          200 with the bytes HEX, the first N in one piece and the rest 0.1 s later
  /chunks/HEX          200 with the bytes HEX in pieces of 3 bytes, 20 ms apart
  /status/404          404 with a small HTML page
  /hugebody/...        an endless body
  /hugeheaders/...     endless header lines
  /silent/...          reads the request, never answers
  /drip/...            a header, then one body byte a second
  /garbage/...         bytes that are not HTTP, then close
  /wrongkey/...        a handshake reply under another cipher key
  /longreply/...       a handshake reply of 13 cipher blocks (over 128 Base64 characters)
  /silentstat/...      a good handshake reply; the statistics request gets no answer
  /record/...          a good handshake reply; statistics texts are deciphered and kept
  /seen/TOKEN          JSON list of the requests whose path held TOKEN after the mode:
                       {"kind": "getkey" | "stat"}, with "text_hex" and "md5_ok" for /record

The port file gets "PORT REFUSED_PORT": the second port is bound but never listens.
"""

import argparse
import base64
import hashlib
import json
import os
import signal
import socket
import socketserver
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "statserver"))
import protocol  # noqa: E402

HANDSHAKE_MD5 = hashlib.md5(protocol.HANDSHAKE_TEXT).hexdigest()
MAX_HEAD = 64 * 1024
HOSTILE_CAP_S = 120  # no mode keeps a connection longer than this

_seen = {}
_seen_lock = threading.Lock()


def record(path, query, cipher=None):
    """Notes the request under every path segment after the mode; with a cipher, its text too."""
    tokens = [segment for segment in path.split("/") if segment][1:]
    values = protocol.query_values(query)
    entry = {"kind": "getkey" if values.get("md5") == HANDSHAKE_MD5 else "stat"}
    if cipher is not None and entry["kind"] == "stat":
        try:
            text, md5_ok = protocol.open_envelope(cipher, values.get("data", ""), values.get("md5", ""))
            entry.update(text_hex=text.hex(), md5_ok=md5_ok)
        except protocol.ProtocolError:
            entry.update(text_hex="", md5_ok=False)
    with _seen_lock:
        for token in tokens:
            _seen.setdefault(token, []).append(entry)
    return entry["kind"]


class Handler(socketserver.BaseRequestHandler):
    def setup(self):
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.request.settimeout(HOSTILE_CAP_S)

    def read_head(self):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = self.request.recv(4096)
            if not chunk or len(data) > MAX_HEAD:
                return None
            data += chunk
        head, _, rest = data.partition(b"\r\n\r\n")
        return head, rest

    def reply(self, status, body, content_type="text/plain"):
        head = ("HTTP/1.1 %s\r\nContent-Type: %s\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                % (status, content_type, len(body))).encode("ascii")
        self.request.sendall(head + body)

    def handle(self):
        try:
            got = self.read_head()
            if got is None:
                return
            head, rest = got
            request_line = head.split(b"\r\n", 1)[0].decode("latin-1")
            parts = request_line.split(" ")
            if len(parts) != 3:
                return
            url = urllib.parse.urlsplit(parts[1])
            segments = [s for s in url.path.split("/") if s]
            mode = segments[0] if segments else ""
            getattr(self, "mode_" + mode, self.mode_unknown)(head, rest, url, segments)
        except (OSError, ValueError):
            pass

    def mode_unknown(self, head, rest, url, segments):
        self.reply("404 Not Found", b"no such mode\n")

    def mode_echo(self, head, rest, url, segments):
        self.reply("200 OK", head + b"\r\n\r\nbody bytes: %d\r\n" % len(rest))

    def mode_send(self, head, rest, url, segments):
        first, body = int(segments[1]), bytes.fromhex(segments[2])
        self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                             % len(body) + body[:first])
        time.sleep(0.1)
        self.request.sendall(body[first:])

    def mode_chunks(self, head, rest, url, segments):
        body = bytes.fromhex(segments[1])
        self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                             % len(body))
        for i in range(0, len(body), 3):
            time.sleep(0.02)
            self.request.sendall(body[i:i + 3])

    def mode_status(self, head, rest, url, segments):
        self.reply("404 Not Found", b"<html><body><h1>404 Not Found</h1></body></html>\n", "text/html")

    def stream(self, first, piece):
        self.request.sendall(first)
        deadline = time.monotonic() + HOSTILE_CAP_S
        while time.monotonic() < deadline:
            self.request.sendall(piece)

    def mode_hugebody(self, head, rest, url, segments):
        record(url.path, url.query)
        self.stream(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", b"x" * 16384)

    def mode_hugeheaders(self, head, rest, url, segments):
        record(url.path, url.query)
        self.stream(b"HTTP/1.1 200 OK\r\n", b"X-Filler: " + b"y" * 1000 + b"\r\n")

    def wait_for_close(self):
        while self.request.recv(4096):
            pass

    def mode_silent(self, head, rest, url, segments):
        record(url.path, url.query)
        self.wait_for_close()

    def mode_drip(self, head, rest, url, segments):
        record(url.path, url.query)
        self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")
        for _ in range(HOSTILE_CAP_S):
            self.request.sendall(b"z")
            time.sleep(1)

    def mode_garbage(self, head, rest, url, segments):
        record(url.path, url.query)
        self.request.sendall(b"\x00\xff\xfe garbage that is no HTTP \x1b[0m\r\n\r\n" * 20)

    def answer_handshake(self, url, cipher, document=None):
        if record(url.path, url.query) != "getkey":
            return False
        if document is None:
            body = protocol.key_reply(cipher, "k-" + os.urandom(6).hex())
        else:
            body = base64.b64encode(cipher.encipher(document)).decode("ascii")
        self.reply("200 OK", body.encode("ascii"))
        return True

    def mode_record(self, head, rest, url, segments):
        if record(url.path, url.query, self.server.cipher) == "getkey":
            self.reply("200 OK", protocol.key_reply(self.server.cipher, "k-" + os.urandom(6).hex()).encode())
        else:
            self.reply("200 OK", b"ok\n")

    def mode_wrongkey(self, head, rest, url, segments):
        if not self.answer_handshake(url, protocol.make_cipher("another-key-16ch")):
            self.reply("200 OK", b"ok\n")

    def mode_longreply(self, head, rest, url, segments):
        # 100 bytes of JSON: 13 blocks, 140 Base64 characters, under the right key.
        document = json.dumps({"stat_key": "L" * 84}, separators=(",", ":")).encode()
        if not self.answer_handshake(url, self.server.cipher, document):
            self.reply("200 OK", b"ok\n")

    def mode_silentstat(self, head, rest, url, segments):
        if not self.answer_handshake(url, self.server.cipher):
            self.wait_for_close()

    def mode_seen(self, head, rest, url, segments):
        with _seen_lock:
            kinds = list(_seen.get(segments[1], [])) if len(segments) > 1 else []
        self.reply("200 OK", json.dumps(kinds).encode("ascii"), "application/json")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.cipher = protocol.make_cipher(os.environ.get("ZANDOR_STATS_KEY", "zandor-stats-key"))
    refused = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    refused.bind(("127.0.0.1", 0))  # bound and never listening: connections are refused
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    temporary = args.port_file + ".tmp"
    with open(temporary, "w", encoding="ascii") as f:
        f.write("%d %d\n" % (server.server_address[1], refused.getsockname()[1]))
    os.replace(temporary, args.port_file)
    try:
        server.serve_forever()
    finally:
        server.server_close()
        refused.close()


if __name__ == "__main__":
    main()
