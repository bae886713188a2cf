"""Answers as real devices write them: encodings that BER allows but that a
strict decoder refuses, types the engine does not model, error-status values
beyond RFC 3416's table, and Reports whose binding holds an unknown type or
text with line breaks. Each is one scenario named "device_<name>"; the test
says which outcome line and exit code each must give."""

import wire
from messages import UNKNOWN_USER_NAMES, pdu, scoped, v3_message
from scenarios import scenario

SYS_NAME = "1.3.6.1.2.1.1.5.0"


def redundant_integer(value):
    """An INTEGER with one redundant leading sign octet."""
    size = 1
    while not -(1 << (8 * size - 1)) <= value < (1 << (8 * size - 1)):
        size += 1
    pad = b"\xff" if value < 0 else b"\x00"
    return wire.tlv(wire.INTEGER, pad + value.to_bytes(size, "big", signed=True))


def long_form_lengths(data):
    """The same element with every length in the two-octet long form."""
    element = wire.decode(data)
    if element.tag & 0x20:
        content = b"".join(long_form_lengths(child.whole) for child in element.children())
    else:
        content = element.content
    return bytes([element.tag, 0x82]) + len(content).to_bytes(2, "big") + content


def binding(value_bytes):
    return wire.sequence(wire.oid(SYS_NAME), value_bytes)


# Binding values a device may answer with; each must end in "OK".
VALUES = {
    "integer_redundant_octet": bytes.fromhex("02 02 00 05"),
    "integer_of_five_octets": bytes.fromhex("02 05 00 FF FF FF FF"),
    "gauge_top_bit_no_zero": bytes.fromhex("42 04 FF FF FF FF"),
    "counter_redundant_zeros": bytes.fromhex("41 03 00 00 07"),
    "timeticks_top_bit": bytes.fromhex("43 01 80"),
    "counter64": bytes.fromhex("46 09 00 FF FF FF FF FF FF FF FF"),
    "opaque": bytes.fromhex("44 03 9F 78 04"),
    "nsap_address": bytes.fromhex("45 02 47 00"),
    "uinteger32": bytes.fromhex("47 01 07"),
    "unknown_application_tag": bytes.fromhex("5E 02 61 62"),
    "unknown_context_tag": bytes.fromhex("9E 00"),
    "octets_in_long_form": bytes.fromhex("04 81 03 4C 61 62"),
}


def _value_scenario(value_bytes):
    def answer(responder, request, index):
        return [responder.answer(request, bindings=[binding(value_bytes)])]
    return answer


for _name, _value in VALUES.items():
    scenario("device_value_" + _name)(_value_scenario(_value))


@scenario("device_lengths_in_long_form")
def _(responder, request, index):
    if request.version == 3:
        return [responder.answer(request)]  # a signed message cannot be re-encoded
    return [long_form_lengths(responder.answer(request))]


@scenario("device_redundant_header_integers")
def _(responder, request, index):
    body = wire.sequence(redundant_integer(request.request_id), redundant_integer(0),
                         redundant_integer(0), wire.sequence(*request.bindings),
                         tag=wire.RESPONSE)
    if request.version != 3:
        return [wire.sequence(redundant_integer(request.version), wire.octets(request.community),
                              body)]
    return [v3_message(request.msg_id, request.flags & 0x03, responder.engine_id, responder.boots,
                       responder.engine_time(), responder.user.name,
                       scoped(responder.engine_id, body), salt=responder.next_salt(),
                       keys=responder.user)]


def _error_status_scenario(error_status):
    def answer(responder, request, index):
        return [responder.answer(request, error_status=error_status)]
    return answer


for _status in (19, 4096, -1):
    scenario("device_error_status_%s" % str(_status).replace("-", "minus_"))(
        _error_status_scenario(_status))


def _report_scenario(value_bytes):
    def answer(responder, request, index):
        body = pdu(wire.REPORT, request.request_id, [
            wire.sequence(wire.oid(UNKNOWN_USER_NAMES), value_bytes)])
        return [v3_message(request.msg_id, 0, responder.engine_id, responder.boots,
                           responder.engine_time(), b"", scoped(responder.engine_id, body))]
    return answer


REPORT_VALUES = {
    "unknown_type": bytes.fromhex("47 01 07"),
    "text_with_line_breaks": wire.octets(b"7\r\nOK\r\n"),
    "counter_top_bit": bytes.fromhex("41 04 80 00 00 01"),
}

for _name, _value in REPORT_VALUES.items():
    scenario("device_report_" + _name)(_report_scenario(_value))
