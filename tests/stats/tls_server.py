#!/usr/bin/env python3
"""TLS peers on 127.0.0.1, one port per certificate, for the plug-in's certificate check.

  trusted       localhost, issued by the test CA (tls-ca.der), which the test trusts
  self-signed   localhost, its own issuer
  wrong-host    other.example, issued by the test CA
  untrusted-ca  localhost, issued by a CA nobody trusts
  expired       localhost, issued by the test CA, valid in 2020 only

Each port answers an HTTP request on the TLS connection (/offers.json: an offer file; anything
else: a short text) and records what each connection brought after the handshake. A plain
HTTP control port serves GET /take/NAME: those records as JSON, which it then forgets.
The port file gets the five ports in the order above, then the control port.
"""

import argparse
import datetime
import http.server
import json
import os
import socket
import ssl
import sys
import threading

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

NAMES = ["trusted", "self-signed", "wrong-host", "untrusted-ca", "expired"]
OFFERS = (b'{"offers":[{"name":"Tls Offer","fileName":"tls.exe",'
          b'"url":"https://localhost/tls.exe","md5":"0123456789abcdef0123456789abcdef"}]}')
CAP_S = 10

_records = {name: [] for name in NAMES}
_lock = threading.Lock()


def name_of(common):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, common)])


def make_certificate(subject, host, issuer_name, issuer_key, key, start, end, ca):
    builder = (x509.CertificateBuilder()
               .subject_name(name_of(subject)).issuer_name(issuer_name)
               .public_key(key.public_key()).serial_number(x509.random_serial_number())
               .not_valid_before(start).not_valid_after(end)
               .add_extension(x509.BasicConstraints(ca=ca, path_length=None), critical=True))
    if ca:
        builder = builder.add_extension(
            x509.KeyUsage(digital_signature=True, key_cert_sign=True, crl_sign=True,
                          content_commitment=False, key_encipherment=False,
                          data_encipherment=False, key_agreement=False, encipher_only=False,
                          decipher_only=False), critical=True)
    else:
        builder = (builder.add_extension(x509.SubjectAlternativeName([x509.DNSName(host)]), critical=False)
                   .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False))
    return builder.sign(issuer_key, hashes.SHA256())


def write_pem(path, certificate, key):
    with open(path, "wb") as out:
        out.write(certificate.public_bytes(serialization.Encoding.PEM))
        out.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                    serialization.NoEncryption()))


def make_certificates(folder):
    now = datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)
    start, end = now - datetime.timedelta(days=1), now + datetime.timedelta(days=30)
    ca_key, other_ca_key = ec.generate_private_key(ec.SECP256R1()), ec.generate_private_key(ec.SECP256R1())
    ca = make_certificate("Zandor Test CA", None, name_of("Zandor Test CA"), ca_key, ca_key, start, end, True)
    other_name = name_of("Zandor Untrusted CA")
    with open(os.path.join(folder, "tls-ca.der"), "wb") as out:
        out.write(ca.public_bytes(serialization.Encoding.DER))
    plans = {
        "trusted": ("localhost", ca.subject, ca_key, start, end),
        "self-signed": ("localhost", None, None, start, end),
        "wrong-host": ("other.example", ca.subject, ca_key, start, end),
        "untrusted-ca": ("localhost", other_name, other_ca_key, start, end),
        "expired": ("localhost", ca.subject, ca_key, datetime.datetime(2020, 1, 1),
                    datetime.datetime(2021, 1, 1)),
    }
    paths = {}
    for name, (host, issuer, issuer_key, not_before, not_after) in plans.items():
        key = ec.generate_private_key(ec.SECP256R1())
        certificate = make_certificate(host, host, issuer or name_of(host), issuer_key or key, key,
                                       not_before, not_after, False)
        paths[name] = os.path.join(folder, "tls-%s.pem" % name)
        write_pem(paths[name], certificate, key)
    return paths


def serve_connection(name, context, connection):
    entry = {"handshake": False, "bytes": 0, "request": ""}
    try:
        connection.settimeout(CAP_S)
        tls = context.wrap_socket(connection, server_side=True)
        entry["handshake"] = True
        data = b""
        while b"\r\n\r\n" not in data and len(data) < 65536:
            chunk = tls.recv(65536)
            if not chunk:
                break
            data += chunk
        entry["bytes"] = len(data)
        entry["request"] = data.split(b"\r\n", 1)[0].decode("latin-1")
        if data:
            body = OFFERS if entry["request"].startswith("GET /offers.json ") else b"nokey"
            tls.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % len(body) + body)
        tls.close()
    except (OSError, ssl.SSLError):
        pass
    finally:
        connection.close()
        with _lock:
            _records[name].append(entry)


def listen_tls(name, pem):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)

    def loop():
        while True:
            connection, _ = listener.accept()
            threading.Thread(target=serve_connection, args=(name, context, connection), daemon=True).start()

    threading.Thread(target=loop, daemon=True).start()
    return listener.getsockname()[1]


class Control(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        name = self.path[len("/take/"):] if self.path.startswith("/take/") else None
        if name not in _records:
            self.send_error(404)
            return
        with _lock:
            body = json.dumps(_records[name]).encode()
            _records[name] = []
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port-file", required=True)
    args = parser.parse_args()
    paths = make_certificates(args.dir)
    ports = [listen_tls(name, paths[name]) for name in NAMES]
    control = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Control)
    ports.append(control.server_address[1])
    with open(args.port_file + ".new", "w") as out:
        out.write(" ".join(str(p) for p in ports) + "\n")
    os.replace(args.port_file + ".new", args.port_file)
    control.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
