#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/ from the tests' vectors. Key replies are made
with OpenSSL's Blowfish, as tests/stats/gen_vectors.py does, never with the code under test.
Files it does not name (the found-* inputs kept from long runs) are left as they are."""
import base64
import pathlib
import subprocess

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"
DEFAULT_KEY = b"zandor-stats-key"


# OpenSSL's block words are big-endian, the server's little-endian.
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


def reply(doc):
    return base64.b64encode(bf_ecb(DEFAULT_KEY, doc))


def bound(n):  # the Base64 target's first two bytes
    return bytes([n & 0xFF, n >> 8])


def wide(unit):  # one UTF-16 unit in the targets' byte form
    return b"\xff" + unit.to_bytes(2, "little")


STAT_DOCS = {
    "string": b'{"stat_key":"abc123"}',
    "integer": b'{"stat_key":12345}',
    "real": b'{"stat_key":0.1}',
    "boolean": b'{"stat_key":true}',
    "empty": b'{"stat_key":""}',
    "null": b'{"stat_key":null}',
    "array": b'{"stat_key":[1]}',
    "comment": b'/*c*/ {"stat_key":"k"}',
    "longest": b'{"stat_key":"' + b"x" * 81 + b'"}',
}

SEEDS = {
    "number_rule": {
        "hex": b"0x1F", "octal": b"0778", "decimal-08": b"08", "negative": b"-12",
        "wraps": b"4294967297", "min": b"-2147483648", "hex-wraps": b"0x100000001",
        "fullwidth-digit": wide(0xFF11) + b"2",
    },
    "text": {
        "cjk-and-astral": "Zandor安装程序 \U0001F600 卸载".encode(),
        "overlong": b"\xc0\xaf", "surrogate": b"\xed\xa0\x80", "truncated": b"\xe4\xb8",
        "past-max": b"\xf4\x90\x80\x80",
        "boundaries": b"\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
        "utf16-lone-surrogate": "a".encode("utf-16-le") + b"\x00\xd8" + "b".encode("utf-16-le"),
        "utf16-pair": "\U0001F600".encode("utf-16-le"),
    },
    "base64": {
        "rfc": bound(100) + b"Zm9vYmFy", "padded": bound(100) + b"Zm9vYg==",
        "line-end": bound(100) + b"Zm9v\r\n", "unpadded": bound(100) + b"Zm8",
        "stray-bits": bound(100) + b"Zh==", "misplaced-pad": bound(100) + b"Zm9=v",
        "at-bound": bound(96) + b"A" * 128, "unbounded": bound(0xFFFF) + b"+/+/",
    },
    "reply_text": {
        "escapes": rb"\u0041\U00e9\u4E2D", "escaped-backslash": rb"\\u0041",
        "bad-digit": rb"\u12G4", "cut": rb"ab\u12", "zero": rb"\u0000",
        "surrogates": rb"\ud83d\ude00", "wide-units": wide(0x4E2D) + rb"\u" + wide(0xFF10) + b"041",
        "reply": reply(STAT_DOCS["string"]),
    },
    "key_reply": {name: reply(doc) for name, doc in STAT_DOCS.items()},
    "key_reply_plain": {
        **{name: doc for name, doc in STAT_DOCS.items() if name != "longest"},
        "escapes": b'{"stat_key":"\\u4e2d\\ud83d\\ude00\\"\\/"}',
        "big-number": b'{"stat_key":18446744073709551616}',
        "nested": b'{"a":[{"b":[1,2]}],"stat_key":"s-1"}\r\n',
    },
    "envelope": {
        "handshake": b"\x00action=getkey",
        "stat-request": b"\x01action=getkey\x1fhttp://stats.test\x1fK\x1fa&b=c\x1f20240102030405"
                        b"\x1f20200101080000\x1f00-11-22-AA-BB-CC\x1fWD-123",
        "test-key": b"\x82k3y-for-tests-16action=getkey",
        "zero-byte": b"\x00ab\x00cd\x1f\x1fver\x00ify",
        "whole-blocks": b"\x0016 bytes exactly",
        "long-soft": b"\x00x\x1fhttp://s\x1fk\x1f" + b"s" * 900,
    },
}

# The reply of 104 ciphertext bytes, one block past what a key reply may carry.
SEEDS["key_reply"]["too-long"] = reply(b'{"stat_key":"' + b"x" * 82 + b'"}')
SEEDS["key_reply"]["line-end"] = reply(STAT_DOCS["string"]) + b"\r\n"

for target, seeds in SEEDS.items():
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        assert len(data) < 4096, (target, name)
        (folder / name).write_bytes(data)
