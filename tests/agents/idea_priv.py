#!/usr/bin/python3
"""IDEA privacy for pysnmp's USM, as the test agents' peers speak it.

The scheme has no RFC; it follows DES privacy (RFC 3414 8.1.1) with IDEA in CFB mode:
  key  = octets 0-15 of the localised privacy key
  salt = engineBoots (4 octets, big-endian) || a local 32-bit counter (big-endian),
         sent as msgPrivacyParameters
  IV   = octets 8-15 of the localised privacy key XOR salt
  CFB with 64-bit feedback, no padding: a last partial block uses the leading octets
  of its keystream block.

Run directly, it checks the block cipher and the privacy scheme against known answers
and exits 0 when both match.
"""

import random
import sys

MODULUS = 0x10001  # multiplication is modulo 2^16 + 1, with 0 standing for 2^16
MASK16 = 0xFFFF


def _multiply(a, b):
    a = a or 0x10000
    b = b or 0x10000
    return (a * b % MODULUS) & MASK16


def expand_key(key):
    """The 52 16-bit encryption subkeys of a 16-octet key."""
    if len(key) != 16:
        raise ValueError("IDEA takes a 16-octet key")
    bits = int.from_bytes(key, "big")
    subkeys = []
    while len(subkeys) < 52:
        subkeys.extend((bits >> (112 - 16 * i)) & MASK16 for i in range(8))
        bits = ((bits << 25) | (bits >> 103)) & ((1 << 128) - 1)
    return subkeys[:52]


def encrypt_block(subkeys, block):
    """One 8-octet block through the eight rounds and the output transformation."""
    x1, x2, x3, x4 = (int.from_bytes(block[i:i + 2], "big") for i in range(0, 8, 2))
    for round_index in range(8):
        k = subkeys[6 * round_index:6 * round_index + 6]
        x1 = _multiply(x1, k[0])
        x2 = (x2 + k[1]) & MASK16
        x3 = (x3 + k[2]) & MASK16
        x4 = _multiply(x4, k[3])
        t0 = _multiply(x1 ^ x3, k[4])
        t1 = _multiply(((x2 ^ x4) + t0) & MASK16, k[5])
        t0 = (t0 + t1) & MASK16
        x1, x2, x3, x4 = x1 ^ t1, x3 ^ t1, x2 ^ t0, x4 ^ t0
    k = subkeys[48:52]
    words = (_multiply(x1, k[0]), (x3 + k[1]) & MASK16, (x2 + k[2]) & MASK16,
             _multiply(x4, k[3]))
    return b"".join(word.to_bytes(2, "big") for word in words)


def _cfb(key, iv, data, decrypting):
    subkeys = expand_key(key)
    feedback = bytes(iv)
    out = bytearray()
    for start in range(0, len(data), 8):
        chunk = data[start:start + 8]
        keystream = encrypt_block(subkeys, feedback)
        produced = bytes(a ^ b for a, b in zip(chunk, keystream))
        out += produced
        feedback = chunk if decrypting else produced
    return bytes(out)


def cfb64_encrypt(key, iv, plaintext):
    return _cfb(key, iv, plaintext, decrypting=False)


def cfb64_decrypt(key, iv, ciphertext):
    return _cfb(key, iv, ciphertext, decrypting=True)


def privacy_iv(localized_key, salt):
    return bytes(a ^ b for a, b in zip(localized_key[8:16], salt))


def make_salt(engine_boots, counter):
    return (engine_boots & 0xFFFFFFFF).to_bytes(4, "big") + (counter & 0xFFFFFFFF).to_bytes(4, "big")


# Known answers: the classic block vector and one privacy exchange (MD5, "maplesyrup",
# engine ID 000000000000000000000002, boots 1, counter 0x01020304).
BLOCK_VECTOR = ("00010002000300040005000600070008", "0000000100020003", "11fbed2b01986de5")
PRIVACY_VECTOR = {
    "localized_key": "526f5eed9fcce26f8964c2930787d82b",
    "salt": "0000000101020304",
    "iv": "8964c2920685db2f",
    "plaintext": b"abcdefghijklmnopqrstu",
    "ciphertext": "f95c67c2561637e37c2691ab6e1ebea1333055193c",
}


def self_check():
    """A list of failures; empty when the cipher and the scheme give the known answers."""
    failures = []
    key, plain, cipher = (bytes.fromhex(text) for text in BLOCK_VECTOR)
    got = encrypt_block(expand_key(key), plain)
    if got != cipher:
        failures.append("block: %s, expected %s" % (got.hex(), cipher.hex()))
    vector = PRIVACY_VECTOR
    localized = bytes.fromhex(vector["localized_key"])
    iv = privacy_iv(localized, bytes.fromhex(vector["salt"]))
    if iv.hex() != vector["iv"]:
        failures.append("IV: %s, expected %s" % (iv.hex(), vector["iv"]))
    got = cfb64_encrypt(localized[:16], iv, vector["plaintext"])
    if got.hex() != vector["ciphertext"]:
        failures.append("privacy: %s, expected %s" % (got.hex(), vector["ciphertext"]))
    if cfb64_decrypt(localized[:16], iv, got) != vector["plaintext"]:
        failures.append("privacy: decryption does not give the plaintext back")
    return failures


# pysnmp's identifier for the protocol. No registry assigns one to IDEA privacy, so this
# one is local to the tests (under the experimental enterprise subtree).
IDEA_PRIV_PROTOCOL = (1, 3, 6, 1, 4, 1, 8072, 9999, 2, 9)


def make_service():
    """The privacy service object pysnmp's USM calls (imports pysnmp only when needed)."""
    from pyasn1.type import univ
    from pysnmp.proto import errind, error
    from pysnmp.proto.secmod.rfc3414.priv import des

    class IdeaPrivacy(des.Des):
        """DES privacy's key handling (hash and localise, 16 octets), IDEA CFB-64 cipher."""
        serviceID = IDEA_PRIV_PROTOCOL
        keySize = 16

        def __init__(self):
            self._counter = random.randrange(0, 0x100000000)

        def _next_salt(self, engine_boots):
            salt = make_salt(int(engine_boots), self._counter)
            self._counter = (self._counter + 1) & 0xFFFFFFFF
            return salt

        def encryptData(self, encryptKey, privParameters, dataToEncrypt):
            engine_boots, _engine_time, _ = privParameters
            key = encryptKey.asOctets()
            salt = self._next_salt(engine_boots)
            ciphertext = cfb64_encrypt(key[:16], privacy_iv(key, salt), bytes(dataToEncrypt))
            return univ.OctetString(ciphertext), univ.OctetString(salt)

        def decryptData(self, decryptKey, privParameters, encryptedData):
            _engine_boots, _engine_time, salt = privParameters
            salt = bytes(salt)
            if len(salt) != 8:
                raise error.StatusInformation(errorIndication=errind.decryptionError)
            key = decryptKey.asOctets()
            return cfb64_decrypt(key[:16], privacy_iv(key, salt), bytes(encryptedData))

    return IdeaPrivacy()


def register():
    """Makes IDEA_PRIV_PROTOCOL known to pysnmp (before any engine is created): to its USM,
    which encrypts and decrypts, and to its configuration, which localises user keys."""
    from pysnmp.entity import config
    from pysnmp.proto.secmod.rfc3414.service import SnmpUSMSecurityModel
    service = make_service()
    SnmpUSMSecurityModel.privServices[service.serviceID] = service
    config.privServices[service.serviceID] = service
    return service.serviceID


if __name__ == "__main__":
    problems = self_check()
    for problem in problems:
        print("IDEA known answer failed: " + problem)
    if not problems:
        print("IDEA known answers: block and privacy match")
    sys.exit(1 if problems else 0)
