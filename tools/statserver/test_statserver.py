"""Tests of the reference statistics server: its own Blowfish against published vectors and
OpenSSL, the protocol's parsing, and the HTTP service with a real SQLite store."""

import base64
import datetime
import json
import os
import shutil
import subprocess
import tempfile
import threading
import unittest
import urllib.error
import urllib.request

import blowfish
import protocol
import statserver
from store import Store

KEY = "k3y-for-tests-16"


class BlowfishTest(unittest.TestCase):
    def test_tables_are_the_published_digits_of_pi(self):
        # First and last words of the P-array and of each S-box in Schneier's paper.
        self.assertEqual(blowfish.INITIAL_P[0], 0x243F6A88)
        self.assertEqual(blowfish.INITIAL_P[17], 0x8979FB1B)
        cases = [(0, 0xD1310BA6, 0x6E85076A), (1, 0x4B7A70E9, 0xDB83ADF7),
                 (2, 0xE93D5A68, 0x406000E0), (3, 0x3A39CE37, 0x3AC372E6)]
        for box, first, last in cases:
            with self.subTest(box=box):
                self.assertEqual(blowfish.INITIAL_S[box][0], first)
                self.assertEqual(blowfish.INITIAL_S[box][255], last)

    def test_published_ecb_vectors(self):
        # Eric Young's test vectors for Blowfish-ECB (big-endian words).
        cases = [("0000000000000000", "0000000000000000", "4EF997456198DD78"),
                 ("FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"),
                 ("3000000000000000", "1000000000000001", "7D856F9A613063F2"),
                 ("1111111111111111", "1111111111111111", "2466DD878B963C9D"),
                 ("0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"),
                 ("FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"),
                 ("7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"),
                 ("F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C")]
        for key, plain, cipher in cases:
            with self.subTest(key=key):
                bf = blowfish.Blowfish(bytes.fromhex(key))
                self.assertEqual(bf.encrypt_block_be(bytes.fromhex(plain)).hex().upper(), cipher)
                self.assertEqual(bf.decrypt_block_be(bytes.fromhex(cipher)).hex().upper(), plain)

    @unittest.skipUnless(shutil.which("openssl"), "no openssl")
    def test_little_endian_ecb_matches_openssl_with_words_reversed(self):
        def swap(data):
            return b"".join(data[i:i + 4][::-1] for i in range(0, len(data), 4))

        key = KEY.encode()
        for plain in [b"action=getkey", b"16 bytes exactly", b"x" * 95, bytes(range(1, 33))]:
            with self.subTest(plain=plain):
                padded = plain + b"\0" * (-len(plain) % 8)
                openssl = subprocess.run(
                    ["openssl", "enc", "-bf-ecb", "-nopad", "-K", key.hex(),
                     "-provider", "legacy", "-provider", "default"],
                    input=swap(padded), capture_output=True, check=True).stdout
                ours = blowfish.Blowfish(key).encipher(plain)
                self.assertEqual(ours, swap(openssl))
                self.assertEqual(blowfish.Blowfish(key).decipher(ours), plain)

    def test_whole_blocks_get_no_padding_block_and_empty_gives_nothing(self):
        bf = blowfish.Blowfish(KEY.encode())
        self.assertEqual([len(bf.encipher(b"a" * n)) for n in (0, 1, 8, 9, 16)], [0, 8, 8, 16, 16])


class ProtocolTest(unittest.TestCase):
    def test_query_keeps_plus_and_reads_escapes(self):
        values = protocol.query_values("data=ab+/c%2B%2F%3D==&md5=0f&x")
        self.assertEqual(values, {"data": "ab+/c+/===", "md5": "0f"})

    def test_stat_text_fields_with_ampersand_and_equals_in_soft(self):
        text = (b"action=stat&verify=K1&type=2&env=0&soft=a&b=c&mac=x&softinstalltime=20240102030405"
                b"&systeminstalltime=20200101080000&mac=00-11-22-AA-BB-CC&diskid=WD 1"
                b"&channel=0&subchannel=0")
        fields = protocol.parse_stat_text(text)
        self.assertEqual(fields["verify"], b"K1")
        self.assertEqual(fields["type"], b"2")
        self.assertEqual(fields["soft"], b"a&b=c&mac=x")
        self.assertEqual(fields["mac"], b"00-11-22-AA-BB-CC")
        self.assertEqual(fields["diskid"], b"WD 1")
        self.assertEqual(fields["subchannel"], b"0")

    def test_texts_that_are_not_statistics_are_refused(self):
        for text in [b"action=getkey", b"action=stat&verify=K", b"",
                     b"action=stat&verify=K&type=1&env=0&soft=s&channel=0&subchannel=0"]:
            with self.subTest(text=text):
                with self.assertRaises(protocol.ProtocolError):
                    protocol.parse_stat_text(text)

    def test_cipher_key_must_be_16_printable_characters(self):
        for text in ["short", "x" * 17, "tab\there-16-char", "zandor-stats-ké1"]:
            with self.subTest(text=text):
                with self.assertRaises(ValueError):
                    protocol.check_cipher_key(text)
        self.assertEqual(protocol.check_cipher_key("zandor-stats-key"), b"zandor-stats-key")


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.cipher = protocol.make_cipher(KEY)
        self.store = Store(os.path.join(self.dir, "stats.sqlite3"))
        self.server = statserver.StatServer(("127.0.0.1", 0), self.cipher, self.store, "cp936", 3600,
                                            quiet=True)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.base = "http://127.0.0.1:%d" % self.server.server_address[1]

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        self.store.close()
        shutil.rmtree(self.dir)

    def request(self, path, method="POST", body=b""):
        req = urllib.request.Request(self.base + path, data=body if method == "POST" else None,
                                     method=method)
        try:
            with urllib.request.urlopen(req, timeout=10) as reply:
                return reply.status, reply.read()
        except urllib.error.HTTPError as error:
            return error.code, error.read()

    def post_text(self, text, escape=True, digest=None):
        data, md5 = protocol.seal(self.cipher, text)
        if escape:
            data = urllib.parse.quote(data, safe="")
        return self.request("/pic/stat.php?data=%s&md5=%s" % (data, digest or md5))

    def handshake(self):
        status, body = self.post_text(protocol.HANDSHAKE_TEXT, escape=False)
        self.assertEqual(status, 200)
        self.assertLessEqual(len(body), 128)
        document = json.loads(self.cipher.decipher(base64.b64decode(body)))
        return document["stat_key"]

    def stat_text(self, key, soft, type_code=1):
        return ("action=stat&verify=%s&type=%d&env=0&soft=%s&softinstalltime=20261222103000"
                "&systeminstalltime=20200101080000&mac=00-11-22-AA-BB-CC&diskid=WD-1"
                "&channel=0&subchannel=0" % (key, type_code, soft)).encode("cp936")

    def report(self, soft):
        status, body = self.request("/report.json?soft=" + urllib.parse.quote(soft), method="GET")
        self.assertEqual(status, 200)
        return json.loads(body)

    def test_upload_after_handshake_is_stored_with_all_checks_passed(self):
        soft = "Zandor 看图 1.0 & more=yes"
        status, body = self.post_text(self.stat_text(self.handshake(), soft, 3))
        self.assertEqual((status, body), (200, b"ok\n"))
        events = self.report(soft)["events"]
        self.assertEqual(len(events), 1)
        event = events[0]
        self.assertEqual((event["type"], event["soft"], event["mac"], event["diskid"]),
                         (3, soft, "00-11-22-AA-BB-CC", "WD-1"))
        self.assertEqual((event["md5_ok"], event["key_ok"], event["fields_ok"]), (1, 1, 1))

    def test_failed_checks_are_stored_and_refused(self):
        key = self.handshake()
        self.assertEqual(self.post_text(self.stat_text(key, "once"))[0], 200)
        cases = [
            ("key used twice", self.stat_text(key, "twice"), None, (1, 0, 1)),
            ("key never issued", self.stat_text("0123456789abcdef", "forged"), None, (1, 0, 1)),
            ("digest of another text", self.stat_text(self.handshake(), "digest"), "0" * 32, (0, 0, 1)),
            ("unknown type", self.stat_text(self.handshake(), "type9", 9), None, (1, 1, 0)),
        ]
        for name, text, digest, checks in cases:
            with self.subTest(name):
                status, _ = self.post_text(text, digest=digest)
                self.assertEqual(status, 400)
                soft = protocol.parse_stat_text(text)["soft"].decode()
                event = self.report(soft)["events"][0]
                self.assertEqual((event["md5_ok"], event["key_ok"], event["fields_ok"]), checks)

    def test_expired_key_is_refused(self):
        key = self.handshake()
        later = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(seconds=3601)
        self.assertFalse(self.store.use_key(key, 3600, now=later))
        self.assertTrue(self.store.use_key(key, 3600))

    def test_undecodable_requests_are_refused_without_a_key(self):
        for query in ["data=not*base64&md5=00", "data=QUJD&md5=00", "md5=00", ""]:
            with self.subTest(query=query):
                status, body = self.request("/pic/stat.php?" + query)
                self.assertEqual((status, body), (400, b"rejected\n"))

    def test_report_escapes_html_and_sql_stays_data(self):
        soft = "<script>alert(1)</script>'); DROP TABLE events; --"
        self.assertEqual(self.post_text(self.stat_text(self.handshake(), soft))[0], 200)
        status, page = self.request("/report", method="GET")
        self.assertEqual(status, 200)
        self.assertNotIn(b"<script>", page)
        self.assertIn(b"&lt;script&gt;alert(1)&lt;/script&gt;&#x27;); DROP TABLE events; --", page)
        self.assertEqual(self.report(soft)["events"][0]["soft"], soft)
        counts = {row["type"]: row["count"] for row in self.report(soft)["per_type"]}
        self.assertEqual(counts, {1: 1})

    def test_wrong_method_path_and_body(self):
        cases = [("/pic/stat.php?data=x&md5=y", "GET", b"", 405),
                 ("/other/stat.php", "POST", b"", 404),
                 ("/pic/stat.php?data=x&md5=y", "POST", b"x" * (64 * 1024 + 1), 413),
                 ("/report.json?limit=many", "GET", b"", 400)]
        for path, method, body, want in cases:
            with self.subTest(path=path, method=method):
                self.assertEqual(self.request(path, method, body)[0], want)

    def test_base_url_with_a_path_prefix_is_served(self):
        data, md5 = protocol.seal(self.cipher, protocol.HANDSHAKE_TEXT)
        status, _ = self.request("/stats/v1/pic/stat.php?data=%s&md5=%s" % (data, md5))
        self.assertEqual(status, 200)


if __name__ == "__main__":
    unittest.main()
