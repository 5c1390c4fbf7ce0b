"""Blowfish (Schneier, 1993) with its initial tables computed from pi at import time.

The statistics protocol uses it in ECB mode with zero padding and little-endian block
words; the published test vectors use big-endian words, which the *_be methods keep.
"""

import struct

ROUNDS = 16
BLOCK_SIZE = 8
_P_WORDS = ROUNDS + 2
_S_WORDS = 4 * 256
_MASK = 0xFFFFFFFF


def _arctan_inverse(x, one):
    """arctan(1/x) scaled by `one`, by its alternating series."""
    total = term = one // x
    x_squared = x * x
    n = 1
    sign = -1
    while term:
        term //= x_squared
        n += 2
        total += sign * (term // n)
        sign = -sign
    return total


def pi_fraction_words(count):
    """The first `count` 32-bit words of pi's fractional part (Machin's formula)."""
    guard = 64
    bits = 32 * count + guard
    one = 1 << bits
    pi = 16 * _arctan_inverse(5, one) - 4 * _arctan_inverse(239, one)
    fraction = (pi - (3 << bits)) >> guard
    return [(fraction >> (32 * (count - 1 - i))) & _MASK for i in range(count)]


_PI = pi_fraction_words(_P_WORDS + _S_WORDS)
INITIAL_P = tuple(_PI[:_P_WORDS])
INITIAL_S = tuple(tuple(_PI[_P_WORDS + 256 * box:_P_WORDS + 256 * (box + 1)]) for box in range(4))


class Blowfish:
    def __init__(self, key):
        if not 1 <= len(key) <= 56:
            raise ValueError("a Blowfish key has 1 to 56 bytes")
        self._p = list(INITIAL_P)
        self._s = [list(box) for box in INITIAL_S]
        # Key bytes four at a time, most significant first, cycling through the key.
        position = 0
        for i in range(_P_WORDS):
            word = 0
            for _ in range(4):
                word = (word << 8) | key[position]
                position = (position + 1) % len(key)
            self._p[i] ^= word
        left = right = 0
        for i in range(0, _P_WORDS, 2):
            left, right = self.encrypt_words(left, right)
            self._p[i], self._p[i + 1] = left, right
        for box in self._s:
            for i in range(0, 256, 2):
                left, right = self.encrypt_words(left, right)
                box[i], box[i + 1] = left, right

    def _f(self, x):
        s = self._s
        h = (s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) & _MASK
        return ((h ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF]) & _MASK

    def encrypt_words(self, left, right):
        p = self._p
        for i in range(ROUNDS):
            left ^= p[i]
            right ^= self._f(left)
            left, right = right, left
        left, right = right, left
        return left ^ p[ROUNDS + 1], right ^ p[ROUNDS]

    def decrypt_words(self, left, right):
        p = self._p
        for i in range(ROUNDS + 1, 1, -1):
            left ^= p[i]
            right ^= self._f(left)
            left, right = right, left
        left, right = right, left
        return left ^ p[0], right ^ p[1]

    def encrypt_block_be(self, block):
        return struct.pack(">2I", *self.encrypt_words(*struct.unpack(">2I", block)))

    def decrypt_block_be(self, block):
        return struct.pack(">2I", *self.decrypt_words(*struct.unpack(">2I", block)))

    def encipher(self, data):
        """ECB with little-endian words; zero-padded to whole blocks, nothing for empty data."""
        data = bytes(data) + b"\0" * (-len(data) % BLOCK_SIZE)
        out = bytearray()
        for i in range(0, len(data), BLOCK_SIZE):
            out += struct.pack("<2I", *self.encrypt_words(*struct.unpack_from("<2I", data, i)))
        return bytes(out)

    def decipher(self, data):
        """The plaintext up to its first zero byte; the data must be whole blocks."""
        if len(data) % BLOCK_SIZE:
            raise ValueError("ciphertext is not a whole number of blocks")
        out = bytearray()
        for i in range(0, len(data), BLOCK_SIZE):
            out += struct.pack("<2I", *self.decrypt_words(*struct.unpack_from("<2I", data, i)))
        end = out.find(0)
        return bytes(out if end < 0 else out[:end])
