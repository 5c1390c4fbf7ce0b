#!/usr/bin/env python3
"""Prints the stats tests' reference vectors from OpenSSL, hashlib, base64 and urllib only."""
import base64
import hashlib
import subprocess
import urllib.parse

TEST_KEY = b"k3y-for-tests-16"


# OpenSSL's block words are big-endian, ours little-endian.
def swap_words(data):
    return b"".join(data[i:i + 4][::-1] for i in range(0, len(data), 4))


def bf_ecb(key, plain):
    padded = plain + b"\0" * (-len(plain) % 8)
    if not padded:
        return b""
    out = subprocess.run(
        ["openssl", "enc", "-bf-ecb", "-nopad", "-K", key.hex(),
         "-provider", "legacy", "-provider", "default"],
        input=swap_words(padded), capture_output=True, check=True).stdout
    return swap_words(out)


def c_bytes(data):
    return '"' + "".join("\\x%02x" % b for b in data) + '"'


def c_text(data):
    return '"' + data.decode().replace("\\", "\\\\").replace('"', '\\"') + '"'


print("// Blowfish blocks: key, plain, cipher")
for key, plain in [(bytes(16), bytes(8)), (b"\xff" * 16, b"\xff" * 8),
                   (bytes.fromhex("0123456789abcdeff0e1d2c3b4a59687"), bytes.fromhex("fedcba9876543210")),
                   (TEST_KEY, b"Zandor!!")]:
    print("{%s, %s, %s}," % (c_bytes(key), c_bytes(plain), c_bytes(bf_ecb(key, plain))))

print("// Encipher under TEST_KEY: plain, cipher")
for plain in [b"", b"action=getkey", b"12345678", b"abcdefghijklmnopq"]:
    print("{%s, %s}," % (c_text(plain), c_bytes(bf_ecb(TEST_KEY, plain))))

print("// Envelopes under TEST_KEY: text, md5, data (Base64), data (escaped)")
for text in [b"action=getkey",
             b"action=stat&verify=K&type=1&env=0&soft=a&b=c&softinstalltime=20240102030405"
             b"&systeminstalltime=20200101080000&mac=00-11-22-AA-BB-CC&diskid=WD-123"
             b"&channel=0&subchannel=0"]:
    data = base64.b64encode(bf_ecb(TEST_KEY, text)).decode()
    print('{"%s", "%s", "%s", "%s"},' % (text.decode(), hashlib.md5(text).hexdigest(), data,
                                          urllib.parse.quote(data, safe="")))

print("// Key replies under TEST_KEY: JSON plaintext, reply (Base64)")
for doc in [b'{"stat_key":"abc123"}', b'{"stat_key":12345}', b'{"stat_key":-7}',
            b'{"stat_key":0.1}', b'{"stat_key":true}', b'{"stat_key":false}',
            b'{"stat_key":""}', b'{"stat_key":null}', b'{"stat_key":[1]}',
            b'{"stat_key":{"a":1}}', b'{"other":"x"}', b'["stat_key"]', b'"stat_key"',
            b'/*c*/ {"stat_key":"k"}', b'{"stat_key":"k"', b'{"stat_key":1e21}',
            b'{"stat_key":18446744073709551615}',
            b'{"stat_key":"' + b"x" * 81 + b'"}', b'{"stat_key":"' + b"x" * 82 + b'"}']:
    print('{%s, "%s"},' % (c_text(doc), base64.b64encode(bf_ecb(TEST_KEY, doc)).decode()))

print("// MD5 (hashlib): length of 'a' * n, digest")
for n in [55, 56, 63, 64, 65, 1000]:
    print("{%d, \"%s\"}," % (n, hashlib.md5(b"a" * n).hexdigest()))
