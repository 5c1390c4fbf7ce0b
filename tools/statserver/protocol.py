"""The statistics protocol as the plug-in speaks it: envelope, key reply, statistics text."""

import base64
import binascii
import hashlib
import json
import urllib.parse

from blowfish import Blowfish

PRODUCT_CODE = "pic"
REQUEST_PATH_SUFFIX = "/%s/stat.php" % PRODUCT_CODE
HANDSHAKE_TEXT = b"action=getkey"
KEY_LENGTH = 16

# Field names of the statistics text in the order the plug-in writes them.
STAT_FIELDS = ("verify", "type", "env", "soft", "softinstalltime", "systeminstalltime", "mac",
               "diskid", "channel", "subchannel")


class ProtocolError(ValueError):
    pass


def check_cipher_key(text):
    """The shared key as bytes: exactly 16 printable ASCII characters."""
    if len(text) != KEY_LENGTH or not all(0x20 <= ord(c) <= 0x7E for c in text):
        raise ValueError("the cipher key must be exactly 16 printable ASCII characters")
    return text.encode("ascii")


def make_cipher(key_text):
    return Blowfish(check_cipher_key(key_text))


def md5_hex(data):
    return hashlib.md5(data).hexdigest()


def query_values(query):
    """name -> value of a query; "+" stays "+", since the handshake's Base64 is not escaped."""
    values = {}
    for part in query.split("&"):
        name, sep, value = part.partition("=")
        if sep:
            values.setdefault(urllib.parse.unquote(name), urllib.parse.unquote(value))
    return values


def open_envelope(cipher, data, digest):
    """(plaintext, digest matches) of a request's `data` and `md5` values."""
    try:
        ciphertext = base64.b64decode(data.encode("ascii"), validate=True)
        plaintext = cipher.decipher(ciphertext)
    except (binascii.Error, UnicodeEncodeError, ValueError) as error:
        raise ProtocolError("data is not an enciphered text") from error
    return plaintext, md5_hex(plaintext) == digest.lower() and len(digest) == 32


def seal(cipher, plaintext):
    """The data and md5 values of a request text, as the plug-in builds them."""
    return base64.b64encode(cipher.encipher(plaintext)).decode("ascii"), md5_hex(plaintext)


def key_reply(cipher, stat_key):
    """The handshake reply body: Base64 of the enciphered {"stat_key": ...}."""
    document = json.dumps({"stat_key": stat_key}, separators=(",", ":")).encode("utf-8")
    return base64.b64encode(cipher.encipher(document)).decode("ascii")


def parse_stat_text(text):
    """The fields of "action=stat&verify=...&subchannel=..." as bytes.

    Values are not escaped, so `soft` may hold "&" and "=": the fields before it are read
    from the front, those after it from the back.
    """
    prefix = b"action=stat&verify="
    if not text.startswith(prefix):
        raise ProtocolError("not a statistics text")
    fields = {}
    rest = text[len(prefix):]
    for name, following in (("verify", b"&type="), ("type", b"&env="), ("env", b"&soft=")):
        value, sep, rest = rest.partition(following)
        if not sep:
            raise ProtocolError("field %s missing" % following.decode())
        fields[name] = value
    tail_names = ("softinstalltime", "systeminstalltime", "mac", "diskid", "channel", "subchannel")
    tail = {}
    for name in reversed(tail_names):
        marker = b"&" + name.encode() + b"="
        at = rest.rfind(marker)
        if at < 0:
            raise ProtocolError("field %s missing" % name)
        tail[name] = rest[at + len(marker):]
        rest = rest[:at]
    fields["soft"] = rest
    fields.update(tail)
    return fields
