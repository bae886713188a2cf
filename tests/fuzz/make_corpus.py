#!/usr/bin/python3
"""Writes the seed inputs of the fuzz targets into tests/fuzz/corpus/.

The messages come from the hostile responder's own BER and USM code, so the
seeds of the v3 target are answers that a real agent with the target's
fixed user would send: they pass the digest and decrypt. Run it again after
changing the targets' fixed requests or keys:

  /usr/bin/python3 tests/fuzz/make_corpus.py
"""

import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "hostile"))

import messages  # noqa: E402
import wire  # noqa: E402
from messages import AUTH_FLAG, NOT_IN_TIME_WINDOWS, PRIV_FLAG, UNKNOWN_ENGINE_IDS  # noqa: E402
from wire import integer, octets, sequence, unsigned  # noqa: E402

SYS_NAME = "1.3.6.1.2.1.1.5.0"

# The fixed request and users of fuzz_v3_response.cpp.
V3_ENGINE_ID = bytes.fromhex("80001f8880aabbccddeeff0011")
V3_MSG_ID, V3_REQUEST_ID = 0x1234, 0x5678
V3_BOOTS, V3_TIME = 7, 1005
V3_USERS = {0: ("MD5", "DES"), 1: ("SHA", "AES"), 7: ("SHA", "DES")}  # control bits 0-2
CLOCK_KNOWN, DISCOVERY, SEALED, MAY_RESYNC = 0x08, 0x10, 0x20, 0x40

# The pending requests of fuzz_community_response.cpp, by first octet.
COMMUNITY_REQUESTS = [(0, b"public", 0x1234), (1, b"writeme", 7), (1, b"", -2147483648),
                      (0, b"c\x00m\xff", 2147483647)]


def every_value_type():
    return [
        sequence(wire.oid(SYS_NAME), octets(b"lab router")),
        sequence(wire.oid("1.3.6.1.4.1.8072.9999.1.1"), integer(-2147483648)),
        sequence(wire.oid("1.3.6.1.4.1.8072.9999.1.2"), unsigned(4294967295, 0x42)),
        sequence(wire.oid("1.3.6.1.2.1.1.3.0"), unsigned(123456, 0x43)),
        sequence(wire.oid("1.3.6.1.2.1.2.2.1.10.1"), unsigned(7, 0x41)),
        sequence(wire.oid("1.3.6.1.2.1.31.1.1.1.6.1"), unsigned((1 << 64) - 1, 0x46)),
        sequence(wire.oid("1.3.6.1.4.1.8072.9999.1.3"), wire.oid("2.999.4294967295.0")),
        sequence(wire.oid("1.3.6.1.4.1.8072.9999.1.4"), octets(b"\x7f\x00\x00\x01", 0x40)),
        sequence(wire.oid("1.3.6.1.4.1.1.1"), octets(b"\x01\x02", 0x44)),
        sequence(wire.oid("1.3.6.1.4.1.1.2"), wire.null()),
        sequence(wire.oid("1.3.6.1.4.1.1.3"), wire.tlv(0x80, b"")),
        sequence(wire.oid("1.3.6.1.4.1.1.4"), wire.tlv(0x81, b"")),
        sequence(wire.oid("1.3.6.1.4.1.1.5"), wire.tlv(0x82, b"")),
    ]


def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as seed:
        seed.write(data)


def ber_seeds():
    bindings = every_value_type()
    write("fuzz_ber", "v2c_response_every_type",
          messages.community_message(1, b"public", messages.pdu(wire.RESPONSE, 77, bindings)))
    write("fuzz_ber", "v1_set", messages.community_message(
        0, b"writeme", messages.pdu(wire.SET, -1, bindings[:1])))
    long_form = b"\x30\x82\x00\x0f" + integer(1) + b"\x04\x81\x03abc" + b"\xa2\x05\x02\x01\x00"
    write("fuzz_ber", "long_form_lengths", long_form)
    scoped = messages.scoped(V3_ENGINE_ID, messages.pdu(wire.REPORT, 9, bindings[:2]), b"ctx")
    write("fuzz_ber", "v3_plaintext_report", messages.v3_message(
        3, 0x04, V3_ENGINE_ID, 7, 1000, b"user", scoped))
    write("fuzz_ber", "scoped_pdu_padded", scoped + b"\x00" * 7)


def community_seeds():
    for index, (version, community, request_id) in enumerate(COMMUNITY_REQUESTS):
        for status in (0, 17):
            body = messages.pdu(wire.RESPONSE, request_id, every_value_type()[:3], status)
            write("fuzz_community_response", "answer_%d_status_%d" % (index, status),
                  bytes([index]) + messages.community_message(version, community, body))
    report = messages.pdu(wire.REPORT, 7, [messages.counter_binding(NOT_IN_TIME_WINDOWS, 1)])
    write("fuzz_community_response", "report", b"\x01" + messages.community_message(
        1, b"writeme", report))


def v3_answer(control, user, pdu_type, bindings, flags, time=V3_TIME, error_status=0):
    body = messages.pdu(pdu_type, V3_REQUEST_ID, bindings, error_status)
    return bytes([control]) + messages.v3_message(
        V3_MSG_ID, flags, V3_ENGINE_ID, V3_BOOTS, time, b"fuzzer",
        messages.scoped(V3_ENGINE_ID, body), salt=bytes.fromhex("0001020304050607"), keys=user)


def v3_seeds():
    for index, (auth, priv) in V3_USERS.items():
        user = messages.User("fuzzer", auth, "fuzz-auth-password", priv, "fuzz-priv-password",
                             V3_ENGINE_ID)
        name = "%s_%s" % (auth.lower(), priv.lower())
        answer = every_value_type()[:4]
        write("fuzz_v3_response", name + "_response", v3_answer(
            index | CLOCK_KNOWN, user, wire.RESPONSE, answer, AUTH_FLAG | PRIV_FLAG))
        write("fuzz_v3_response", name + "_response_clock_unknown", v3_answer(
            index, user, wire.RESPONSE, answer, AUTH_FLAG | PRIV_FLAG, error_status=17))
        write("fuzz_v3_response", name + "_time_window_report", v3_answer(
            index | CLOCK_KNOWN | MAY_RESYNC, user, wire.REPORT,
            [messages.counter_binding(NOT_IN_TIME_WINDOWS, 3)], AUTH_FLAG, time=90000))
    discovery = messages.v3_message(
        V3_MSG_ID, 0, V3_ENGINE_ID, 7, 1000, b"", messages.scoped(V3_ENGINE_ID, messages.pdu(
            wire.REPORT, V3_REQUEST_ID, [messages.counter_binding(UNKNOWN_ENGINE_IDS, 1)])))
    write("fuzz_v3_response", "discovery_report", bytes([DISCOVERY]) + discovery)
    # Sealed inputs: msgFlags, boots, time, then the plaintext ScopedPDU.
    clock = V3_BOOTS.to_bytes(4, "big") + V3_TIME.to_bytes(4, "big")
    for index, (pdu_type, binding) in enumerate([
            (wire.RESPONSE, every_value_type()), 
            (wire.REPORT, [messages.counter_binding(NOT_IN_TIME_WINDOWS, 1)])]):
        scoped = messages.scoped(V3_ENGINE_ID, messages.pdu(pdu_type, V3_REQUEST_ID, binding))
        write("fuzz_v3_response", "sealed_%d" % index,
              bytes([1 | SEALED | CLOCK_KNOWN | MAY_RESYNC, AUTH_FLAG | PRIV_FLAG]) + clock + scoped)


def command_line_seeds():
    lines = {
        "v1": ["-r:10.0.0.1", "-t:10", "-c:ops_wr12", "-o:.1.3.6.1.2.1.1.5.0", "-val:router"],
        "quiet_port": ["-r:localhost", "-q", "-p:10161", "-o:.1.3.6.1.2.1.1.4.0", "-val:Admin"],
        "v3": ["-r:::1", "-v:3", "-sn:SomeName", "-ap:MD5", "-aw:TheKeyPhrase", "-pp:DES",
               "-pw:MyCipherWord", "-o:.1.3.6.1.2.1.11.30.0", "-val:1", "-tp:int"],
        "engine_ids": ["/R:[::1]:161", "-v:2c", "-ei:80 00 1f 88", "-ce:a1b2c3", "-cn:ctx",
                       "-o:1.3.6.1", "-val:a1B2", "-tp:HEX", "-x:1", "--r:1", "-:1", "r:1"],
        "retries": ["-r:127.0.0.1", "-rt:10", "-t:1", "-o:1.3.6.1", "-val:x", "-RT:0", "/rt:3"],
        "help": ["-?"],
        "rejected": ["-p:0161", "-o:abc", "-q:", "-r:", "-val", "-tp:string"],
    }
    for name, arguments in lines.items():
        write("fuzz_command_line", name, "\n".join(arguments).encode())


if __name__ == "__main__":
    ber_seeds()
    community_seeds()
    v3_seeds()
    command_line_seeds()
