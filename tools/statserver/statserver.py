#!/usr/bin/env python3
"""Reference statistics server for the ZandorSetup plug-in (Python 3 standard library only).

Answers the key handshake, checks and stores statistics requests in SQLite, and shows them
on /report (HTML) and /report.json. See README.md.
"""

import argparse
import html
import json
import os
import secrets
import signal
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import protocol
from store import Store

DEFAULT_KEY = "zandor-stats-key"
TYPE_NAMES = {1: "install", 2: "update", 3: "uninstall"}
MAX_BODY = 64 * 1024
REPORT_LIMIT_MAX = 1000


class StatServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, cipher, store, encoding, key_lifetime_s, quiet=False,
                 product_code=protocol.PRODUCT_CODE):
        super().__init__(address, StatHandler)
        self.request_path_suffix = "/%s/stat.php" % product_code
        self.cipher = cipher
        self.store = store
        self.encoding = encoding
        self.key_lifetime_s = key_lifetime_s
        self.quiet = quiet


class StatHandler(BaseHTTPRequestHandler):
    server_version = "ZandorStatServer/1.0"
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        if not self.server.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), format % args))

    def log_request(self, code="-", size="-"):
        # The path only: the query carries enciphered request texts, of no use in a log.
        path = urllib.parse.urlsplit(self.path).path
        self.log_message("%s %s %s", self.command, path, code)

    def _send(self, status, body, content_type="text/plain; charset=utf-8", extra=()):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def _discard_body(self):
        length = self.headers.get("Content-Length", "0")
        if not length.isdigit() or int(length) > MAX_BODY:
            self.close_connection = True
            return False
        self.rfile.read(int(length))
        return True

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        if not url.path.endswith(self.server.request_path_suffix):
            self._discard_body()
            return self._send(404, "not found\n")
        if not self._discard_body():
            return self._send(413, "body too large\n")
        self._statistics(url.query)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path.endswith(self.server.request_path_suffix):
            return self._send(405, "use POST\n", extra=[("Allow", "POST")])
        if url.path in ("/report", "/report.json"):
            return self._report(url)
        if url.path == "/":
            return self._send(302, "", extra=[("Location", "/report")])
        self._send(404, "not found\n")

    do_HEAD = do_GET

    def _statistics(self, query):
        values = protocol.query_values(query)
        client = self.client_address[0]
        try:
            plaintext, md5_ok = protocol.open_envelope(self.server.cipher, values.get("data", ""),
                                                       values.get("md5", ""))
        except protocol.ProtocolError:
            plaintext, md5_ok = None, False
        if plaintext == protocol.HANDSHAKE_TEXT and md5_ok:
            stat_key = secrets.token_hex(8)
            self.server.store.issue_key(stat_key, client)
            return self._send(200, protocol.key_reply(self.server.cipher, stat_key))
        self._store_event(plaintext, md5_ok, client)

    def _store_event(self, plaintext, md5_ok, client):
        event = {"client": client, "md5_ok": int(md5_ok), "key_ok": 0, "fields_ok": 0}
        fields = None
        if plaintext is not None:
            try:
                fields = protocol.parse_stat_text(plaintext)
            except protocol.ProtocolError:
                fields = None
        if fields is not None:
            encoding = self.server.encoding
            for name in ("soft", "softinstalltime", "systeminstalltime", "mac", "diskid", "channel",
                         "subchannel"):
                event[name] = fields[name].decode(encoding, errors="replace")
            type_text = fields["type"].decode("ascii", errors="replace")
            event["type"] = int(type_text) if type_text in ("1", "2", "3") else None
            event["fields_ok"] = int(event["type"] is not None and fields["env"] == b"0")
            # Only a text whose digest matched may spend a key.
            if md5_ok:
                verify = fields["verify"].decode("ascii", errors="replace")
                event["key_ok"] = int(self.server.store.use_key(verify, self.server.key_lifetime_s))
        self.server.store.add_event(event)
        accepted = event["md5_ok"] and event["key_ok"] and event["fields_ok"]
        self._send(200 if accepted else 400, "ok\n" if accepted else "rejected\n")

    def _report(self, url):
        params = urllib.parse.parse_qs(url.query)
        soft = params.get("soft", [None])[0]
        try:
            limit = max(1, min(REPORT_LIMIT_MAX, int(params.get("limit", ["50"])[0])))
        except ValueError:
            return self._send(400, "limit must be a number\n")
        report = self.server.store.report(soft=soft, limit=limit)
        if url.path == "/report.json":
            return self._send(200, json.dumps(report, indent=1, ensure_ascii=False) + "\n",
                              "application/json; charset=utf-8")
        self._send(200, render_report(report), "text/html; charset=utf-8",
                   extra=[("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'")])


def render_report(report):
    e = lambda value: html.escape("" if value is None else str(value), quote=True)
    type_name = lambda t: TYPE_NAMES.get(t, "unknown")
    rows = []
    rows.append("<!DOCTYPE html><html><head><meta charset='utf-8'>"
                "<title>Zandor statistics</title><style>"
                "body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:2em}"
                "td,th{border:1px solid #bbb;padding:.25em .6em;text-align:left}"
                "th{background:#eee}.bad{color:#a00}</style></head><body>")
    rows.append("<h1>Zandor statistics</h1><h2>Events per type</h2>"
                "<table><tr><th>type</th><th>events</th></tr>")
    for row in report["per_type"]:
        rows.append("<tr><td>%s (%s)</td><td>%s</td></tr>"
                    % (e(type_name(row["type"])), e(row["type"]), e(row["count"])))
    rows.append("<tr><td class='bad'>rejected</td><td>%s</td></tr></table>" % e(report["rejected"]))
    rows.append("<h2>Events per day (UTC)</h2><table><tr><th>day</th><th>type</th><th>events</th></tr>")
    for row in report["per_day"]:
        rows.append("<tr><td>%s</td><td>%s</td><td>%s</td></tr>"
                    % (e(row["day"]), e(type_name(row["type"])), e(row["count"])))
    rows.append("</table><h2>Latest events</h2><table><tr>")
    columns = ("received_at", "client", "type", "soft", "softinstalltime", "systeminstalltime", "mac",
               "diskid", "channel", "subchannel", "checks")
    rows.append("".join("<th>%s</th>" % e(c) for c in columns) + "</tr>")
    for event in report["events"]:
        failed = [name for name, column in (("md5", "md5_ok"), ("key", "key_ok"), ("fields", "fields_ok"))
                  if not event[column]]
        checks = "passed" if not failed else "failed: " + ", ".join(failed)
        cells = [event["received_at"], event["client"],
                 type_name(event["type"]) if event["type"] else "", event["soft"],
                 event["softinstalltime"], event["systeminstalltime"], event["mac"], event["diskid"],
                 event["channel"], event["subchannel"]]
        rows.append("<tr>" + "".join("<td>%s</td>" % e(c) for c in cells)
                    + "<td class='%s'>%s</td></tr>" % ("" if not failed else "bad", e(checks)))
    rows.append("</table></body></html>\n")
    return "".join(rows)


def read_key(args):
    if args.key_file:
        with open(args.key_file, encoding="ascii") as f:
            return f.read().rstrip("\r\n"), "file " + args.key_file
    if os.environ.get("ZANDOR_STATS_KEY"):
        return os.environ["ZANDOR_STATS_KEY"], "environment variable ZANDOR_STATS_KEY"
    return DEFAULT_KEY, "the public default; set ZANDOR_STATS_KEY or --key-file for real use"


def write_port_file(path, port):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="ascii") as f:
        f.write("%d\n" % port)
    os.replace(temporary, path)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8765, help="port (default 8765; 0 picks a free one)")
    parser.add_argument("--db", default="statserver.sqlite3", help="SQLite database file")
    parser.add_argument("--key-file", help="file holding the 16-character cipher key")
    parser.add_argument("--encoding", default="cp936",
                        help="ANSI code page of the installers' machines (default cp936)")
    parser.add_argument("--key-lifetime", type=int, default=3600,
                        help="seconds an issued statistics key stays valid (default 3600)")
    parser.add_argument("--port-file", help="write the port here once listening")
    parser.add_argument("--quiet", action="store_true", help="no request log")
    parser.add_argument("--product-code", default=protocol.PRODUCT_CODE,
                        help="first path segment of the requests (default %s)" % protocol.PRODUCT_CODE)
    args = parser.parse_args(argv)

    key_text, key_source = read_key(args)
    try:
        cipher = protocol.make_cipher(key_text)
    except ValueError as error:
        parser.error(str(error))
    try:
        "".encode(args.encoding)  # an unknown encoding fails here, not on the first request
    except LookupError:
        parser.error("unknown encoding %s" % args.encoding)

    store = Store(args.db)
    server = StatServer((args.host, args.port), cipher, store, args.encoding, args.key_lifetime,
                        quiet=args.quiet, product_code=args.product_code)
    port = server.server_address[1]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    # The key itself is never printed, only where it came from.
    print("statserver: listening on http://%s:%d, database %s, cipher key from %s"
          % (args.host, port, args.db, key_source), file=sys.stderr, flush=True)
    print("statserver: report at http://%s:%d/report" % (args.host, port), file=sys.stderr, flush=True)
    if args.port_file:
        write_port_file(args.port_file, port)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
        store.close()


if __name__ == "__main__":
    main()
