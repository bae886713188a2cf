"""The agent's half of the user-based security model for the hostile
responder: keys from passwords, HMAC-96 digests, AES-128 (CFB) and DES (CBC)
privacy. Written from the RFCs; checked against their published vectors
when the module is loaded."""

import hashlib
import hmac

from Cryptodome.Cipher import AES, DES

AUTH_HASHES = {"MD5": hashlib.md5, "SHA": hashlib.sha1}
DIGEST_LENGTH = 12
KEY_EXPANSION = 1048576


def password_to_key(password, hash_name):
    """Ku: the hash of a megabyte of the password repeated."""
    password = password.encode() if isinstance(password, str) else password
    repeated = password * (KEY_EXPANSION // len(password) + 1)
    return AUTH_HASHES[hash_name](repeated[:KEY_EXPANSION]).digest()


def localize(key, engine_id, hash_name):
    """Kul = H(Ku || engineID || Ku)."""
    return AUTH_HASHES[hash_name](key + engine_id + key).digest()


def localized_key(password, engine_id, hash_name):
    return localize(password_to_key(password, hash_name), engine_id, hash_name)


def digest(key, message, hash_name):
    """The first 12 octets of the HMAC over the message (digest field zeroed)."""
    return hmac.new(key, message, AUTH_HASHES[hash_name]).digest()[:DIGEST_LENGTH]


class Aes128:
    name = "AES"

    @staticmethod
    def encrypt(key, boots, time, salt, plaintext):
        iv = boots.to_bytes(4, "big") + time.to_bytes(4, "big") + salt
        return AES.new(key[:16], AES.MODE_CFB, iv=iv, segment_size=128).encrypt(plaintext)

    @staticmethod
    def decrypt(key, boots, time, salt, ciphertext):
        iv = boots.to_bytes(4, "big") + time.to_bytes(4, "big") + salt
        return AES.new(key[:16], AES.MODE_CFB, iv=iv, segment_size=128).decrypt(ciphertext)


class Des:
    name = "DES"

    @staticmethod
    def _cipher(key, salt):
        iv = bytes(a ^ b for a, b in zip(key[8:16], salt))
        return DES.new(key[:8], DES.MODE_CBC, iv=iv)

    @classmethod
    def encrypt(cls, key, boots, time, salt, plaintext):
        padded = plaintext + bytes(-len(plaintext) % 8)
        return cls._cipher(key, salt).encrypt(padded)

    @classmethod
    def decrypt(cls, key, boots, time, salt, ciphertext):
        return cls._cipher(key, salt).decrypt(ciphertext)


PRIVACY = {"AES": Aes128, "DES": Des}


def _check_known_answers():
    engine = bytes.fromhex("000000000000000000000002")
    vectors = {
        "MD5": ("9faf3283884e92834ebc9847d8edd963", "526f5eed9fcce26f8964c2930787d82b"),
        "SHA": ("9fb5cc0381497b3793528939ff788d5d79145211",
                "6695febc9288e36282235fc7151f128497b38f3f"),
    }
    for hash_name, (ku, kul) in vectors.items():
        master = password_to_key("maplesyrup", hash_name)
        if master.hex() != ku or localize(master, engine, hash_name).hex() != kul:
            raise SystemExit("USM key derivation does not match the published vectors")


_check_known_answers()
