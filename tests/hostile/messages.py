"""SNMP messages for the hostile responder: reading a manager's v1/v2c or v3
request (digest checked, ScopedPDU decrypted) and writing answers with any
field set as a scenario wants."""

import usm
import wire
from wire import integer, octets, sequence

AUTH_FLAG, PRIV_FLAG, REPORTABLE_FLAG = 0x01, 0x02, 0x04
USM_MODEL = 3
MAX_SIZE = 65507

UNKNOWN_USER_NAMES = "1.3.6.1.6.3.15.1.1.3.0"
UNKNOWN_ENGINE_IDS = "1.3.6.1.6.3.15.1.1.4.0"
NOT_IN_TIME_WINDOWS = "1.3.6.1.6.3.15.1.1.2.0"
WRONG_DIGESTS = "1.3.6.1.6.3.15.1.1.5.0"
DECRYPTION_ERRORS = "1.3.6.1.6.3.15.1.1.6.0"


class User:
    """A USM user with its keys localised for the agent's engine."""

    def __init__(self, name, auth, auth_password, priv, priv_password, engine_id):
        self.name = name.encode()
        self.auth = auth
        self.privacy = usm.PRIVACY[priv]
        self.auth_key = usm.localized_key(auth_password, engine_id, auth)
        self.priv_key = usm.localized_key(priv_password, engine_id, auth)


class Request:
    """What a manager sent. v3 fields stay None for v1/v2c and vice versa."""

    version = community = None
    msg_id = flags = engine_id = user = None
    boots = time = 0
    digest_ok = readable = False
    pdu_type = request_id = None
    bindings = ()

    @property
    def discovery(self):
        return self.version == 3 and not self.engine_id and not self.flags & AUTH_FLAG


def read_pdu(request, pdu):
    request.pdu_type = pdu.tag
    fields = pdu.children()
    request.request_id = fields[0].as_int()
    request.bindings = [binding.whole for binding in fields[3].children()]
    request.readable = True


def read_request(data, user):
    top = wire.decode(data).children()
    request = Request()
    request.version = top[0].as_int()
    if request.version in (0, 1):
        request.community = top[1].content
        read_pdu(request, top[2])
        return request
    header = top[1].children()
    request.msg_id = header[0].as_int()
    request.flags = header[2].content[0]
    security = wire.read_element(data, top[2].start, top[2].end).children()
    request.engine_id = security[0].content
    request.boots, request.time = security[1].as_int(), security[2].as_int()
    request.user = security[3].content
    auth = security[4]
    msg_data = top[3].content
    if request.flags & AUTH_FLAG:
        zeroed = data[:auth.start] + bytes(usm.DIGEST_LENGTH) + data[auth.end:]
        request.digest_ok = usm.digest(user.auth_key, zeroed, user.auth) == auth.content
        if not request.digest_ok:
            return request
    if request.flags & PRIV_FLAG:
        msg_data = user.privacy.decrypt(user.priv_key, request.boots, request.time,
                                        security[5].content, msg_data)
    try:
        scoped = wire.read_element(msg_data, 0, len(msg_data)).children()
        read_pdu(request, scoped[2])
    except (ValueError, IndexError):
        pass  # undecryptable: readable stays False
    return request


def pdu(pdu_type, request_id, bindings, error_status=0, error_index=0):
    return sequence(integer(request_id), integer(error_status), integer(error_index),
                    sequence(*bindings), tag=pdu_type)


def counter_binding(dotted, count):
    return sequence(wire.oid(dotted), wire.unsigned(count, wire.COUNTER32))


def community_message(version, community, pdu_bytes):
    return sequence(integer(version), octets(community), pdu_bytes)


def _auth_offset(message):
    security = wire.decode(message).children()[2]
    fields = wire.read_element(message, security.start, security.end).children()
    return fields[4].start


def v3_message(msg_id, flags, engine_id, boots, time, user, scoped_pdu, salt=b"",
               keys=None, priv_key=None, corrupt_digest=False):
    """A whole v3 message; signed and encrypted with `keys` as `flags` say.
    `priv_key` replaces the user's privacy key (to encrypt with a wrong one)."""
    msg_data = scoped_pdu
    privacy_parameters = b""
    if flags & PRIV_FLAG:
        privacy_parameters = salt
        msg_data = keys.privacy.encrypt(priv_key or keys.priv_key, boots, time, salt, scoped_pdu)
        msg_data = octets(msg_data)
    signed = bool(flags & AUTH_FLAG)
    security = sequence(octets(engine_id), integer(boots), integer(time), octets(user),
                        octets(bytes(usm.DIGEST_LENGTH) if signed else b""),
                        octets(privacy_parameters))
    message = sequence(integer(3),
                       sequence(integer(msg_id), integer(MAX_SIZE), octets(bytes([flags])),
                                integer(USM_MODEL)),
                       octets(security), msg_data)
    if not signed:
        return message
    offset = _auth_offset(message)
    mac = usm.digest(keys.auth_key, message, keys.auth)
    if corrupt_digest:
        mac = bytes([mac[0] ^ 0x01]) + mac[1:]
    return message[:offset] + mac + message[offset + usm.DIGEST_LENGTH:]


def scoped(context_engine_id, pdu_bytes, context_name=b""):
    return sequence(octets(context_engine_id), octets(context_name), pdu_bytes)
