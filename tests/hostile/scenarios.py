"""What the hostile responder sends back. Each scenario gets the responder,
the manager's request (v1/v2c, or a v3 SET that passed the digest and
decrypted) and how many such requests came before, and returns what to
send: datagrams from the agent's port, Other(datagram) from another port,
Pause(seconds). A scenario may also answer discovery its own way."""

import os

import wire
from messages import AUTH_FLAG, NOT_IN_TIME_WINDOWS, PRIV_FLAG, UNKNOWN_ENGINE_IDS


class Other:
    def __init__(self, datagram):
        self.datagram = datagram


class Pause:
    def __init__(self, seconds):
        self.seconds = seconds


def honest_discovery(responder, request):
    return [responder.discovery_report(request)]


SCENARIOS = {}


def scenario(name, discovery=honest_discovery):
    def register(answer):
        SCENARIOS[name] = (answer, discovery)
        return answer
    return register


# --- broken encodings of an answer -------------------------------------------

def truncations(datagram):
    return [datagram[:len(datagram) // 2], datagram[:-1], datagram[:2]]


def claims_past_end(datagram):
    """The outer length says 7 octets more than the datagram holds; and the
    same for the last element inside."""
    outer = wire.decode(datagram)
    content = outer.content
    longer_outer = bytes([datagram[0]]) + wire.encode_length(len(content) + 7) + content
    last = outer.children()[-1]
    inner = (datagram[:last.header_start] + bytes([last.tag]) +
             wire.encode_length(len(last.content) + 7) + last.content)
    return [longer_outer, inner]


def huge_lengths(datagram):
    """Length fields of 2^31 - 1 and 2^32 - 1 octets over a small content,
    and a five-octet length field."""
    content = wire.decode(datagram).content
    return [bytes([0x30, 0x84, 0x7F, 0xFF, 0xFF, 0xFF]) + content,
            bytes([0x30, 0x84, 0xFF, 0xFF, 0xFF, 0xFF]) + content,
            bytes([0x30, 0x85, 0x00, 0x00, 0x00, 0x00, len(content)]) + content,
            bytes([0x30, 0x80]) + content + b"\x00\x00"]


def nested(levels, core=b""):
    for _ in range(levels):
        core = wire.tlv(0x30, core)
    return core


def deep_nestings(responder, request):
    """Sequences inside sequences: as the whole datagram, around a real
    answer, and as the value of the answer's binding."""
    deep_binding = wire.sequence(wire.oid("1.3.6.1.2.1.1.5.0"), nested(2000))
    return [nested(12000), nested(500, responder.answer(request)),
            responder.answer(request, bindings=[deep_binding])]


def junk_pool(responder, request):
    """Datagrams that no manager may take as the answer."""
    honest = responder.answer(request)
    pool = [os.urandom(length) for length in (1, 2, 17, 64, 300, 1400)]
    pool += truncations(honest) + claims_past_end(honest) + huge_lengths(honest)
    pool += [nested(300), request.raw, b"\x30\x00", b""]
    pool.append(responder.answer(request, request_id=request.request_id ^ 0x5A5A))
    if request.version == 3:
        pool.append(responder.answer(request, corrupt_digest=True))
        pool.append(responder.answer(request, msg_id=request.msg_id ^ 0x5A5A))
        pool.append(responder.answer(request, flags=0))
    else:
        pool.append(responder.answer(request, community=b"not-the-community"))
    return pool


# --- scenarios for every version ----------------------------------------------

@scenario("honest")
def _(responder, request, index):
    return [responder.answer(request)]


@scenario("other_port")
def _(responder, request, index):
    return [Other(responder.answer(request))]


@scenario("wrong_request_id_then_right")
def _(responder, request, index):
    return [responder.answer(request, request_id=request.request_id + 1, error_status=17),
            responder.answer(request, request_id=0, error_status=17),
            Pause(0.05), responder.answer(request)]


@scenario("echo")
def _(responder, request, index):
    return [request.raw]


@scenario("truncated")
def _(responder, request, index):
    return truncations(responder.answer(request))


@scenario("truncated_then_right")
def _(responder, request, index):
    return truncations(responder.answer(request)) + [Pause(0.05), responder.answer(request)]


@scenario("length_past_end_then_right")
def _(responder, request, index):
    return claims_past_end(responder.answer(request)) + [Pause(0.05), responder.answer(request)]


@scenario("huge_length_then_right")
def _(responder, request, index):
    return huge_lengths(responder.answer(request)) + [Pause(0.05), responder.answer(request)]


@scenario("deep_nesting_then_right")
def _(responder, request, index):
    return deep_nestings(responder, request) + [Pause(0.05), responder.answer(request)]


@scenario("duplicates")
def _(responder, request, index):
    return [responder.answer(request)] * 3


@scenario("refusal_then_duplicate_success")
def _(responder, request, index):
    return [responder.answer(request, error_status=17), responder.answer(request)]


@scenario("flood")
def _(responder, request, index):
    responder.flood(junk_pool(responder, request))
    return []


@scenario("flood_then_right")
def _(responder, request, index):
    responder.flood(junk_pool(responder, request))
    return [Pause(0.3), responder.answer(request)]


# --- v1/v2c only ------------------------------------------------------------------

@scenario("wrong_community_then_right")
def _(responder, request, index):
    return [responder.answer(request, community=b"other", error_status=17),
            responder.answer(request, version=1 - request.version, error_status=17),
            Pause(0.05), responder.answer(request)]


# --- v3 only ------------------------------------------------------------------------

@scenario("wrong_msg_id_then_right")
def _(responder, request, index):
    return [responder.answer(request, msg_id=request.msg_id + 1, error_status=17),
            Pause(0.05), responder.answer(request)]


@scenario("bad_digest")
def _(responder, request, index):
    return [responder.answer(request, corrupt_digest=True)]


@scenario("bad_digest_then_right")
def _(responder, request, index):
    return [responder.answer(request, corrupt_digest=True, error_status=17),
            Pause(0.05), responder.answer(request)]


@scenario("stale_time")
def _(responder, request, index):
    return [responder.answer(request, time=responder.engine_time() - 1000)]


@scenario("old_boots")
def _(responder, request, index):
    return [responder.answer(request, boots=responder.boots - 1)]


@scenario("wrong_priv_key")
def _(responder, request, index):
    return [responder.answer(request, priv_key=responder.wrong_priv_key)]


@scenario("unauthenticated_response")
def _(responder, request, index):
    return [responder.answer(request, flags=0)]


@scenario("unencrypted_response")
def _(responder, request, index):
    return [responder.answer(request, flags=AUTH_FLAG)]


@scenario("unauthenticated_time_window_report")
def _(responder, request, index):
    return [responder.report(request, NOT_IN_TIME_WINDOWS, boots=responder.boots + 3, when=1)]


@scenario("unauthenticated_time_window_report_then_right")
def _(responder, request, index):
    return [responder.report(request, NOT_IN_TIME_WINDOWS, boots=responder.boots + 3, when=1),
            Pause(0.05), responder.answer(request)]


def _far_off_discovery(responder, request):
    """Discovery that claims a clock 10 000 s ahead and other boots: whoever
    answers it (unauthenticated) must not set the clock of the SET."""
    return [responder.report(request, UNKNOWN_ENGINE_IDS, boots=responder.boots + 3,
                             when=responder.engine_time() + 10000)]


@scenario("reboot_after_the_resync", discovery=_far_off_discovery)
def _(responder, request, index):
    if index == 0:  # the agent rebooted after the resend reached it: one resync is all
        responder.boots += 1
        responder.time_base = 0
        return [responder.report(request, NOT_IN_TIME_WINDOWS, flags=AUTH_FLAG)]
    return [responder.answer(request)]


@scenario("far_off_discovery_clock", discovery=_far_off_discovery)
def _(responder, request, index):
    return [responder.answer(request)]


@scenario("unauthenticated_report_of_another_kind_then_right")
def _(responder, request, index):
    """An unauthenticated Report that an agent able to authenticate never
    sends (unknown context): forged, it must not end the wait."""
    return [responder.report(request, "1.3.6.1.6.3.12.1.5.0"), Pause(0.05),
            responder.answer(request)]


@scenario("time_window_reports_forever")
def _(responder, request, index):
    return [responder.report(request, NOT_IN_TIME_WINDOWS, flags=AUTH_FLAG)]


@scenario("discovery_without_engine_id",
          discovery=lambda responder, request: [responder.discovery_report(request, b"")])
def _(responder, request, index):
    return [responder.answer(request)]


@scenario("discovery_from_other_port",
          discovery=lambda responder, request: [Other(responder.discovery_report(request))])
def _(responder, request, index):
    return [responder.answer(request)]


@scenario("encrypted_flag_without_auth")
def _(responder, request, index):
    return [responder.answer(request, flags=PRIV_FLAG)]

