"""BER for the hostile responder: just enough to read a manager's SET and to
write answers - well-formed ones and every kind of broken one."""

SEQUENCE = 0x30
INTEGER = 0x02
OCTET_STRING = 0x04
NULL = 0x05
OBJECT_IDENTIFIER = 0x06
COUNTER32 = 0x41

GET = 0xA0
RESPONSE = 0xA2
SET = 0xA3
REPORT = 0xA8


def encode_length(length):
    if length < 0x80:
        return bytes([length])
    octets = length.to_bytes((length.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(octets)]) + octets


def tlv(tag, content):
    return bytes([tag]) + encode_length(len(content)) + content


def integer(value, tag=INTEGER):
    size = 1
    while not -(1 << (8 * size - 1)) <= value < (1 << (8 * size - 1)):
        size += 1
    return tlv(tag, value.to_bytes(size, "big", signed=True))


def unsigned(value, tag):
    return tlv(tag, value.to_bytes((value.bit_length() + 8) // 8, "big"))


def octets(data, tag=OCTET_STRING):
    return tlv(tag, bytes(data))


def null():
    return tlv(NULL, b"")


def base128(number):
    groups = [number & 0x7F]
    number >>= 7
    while number:
        groups.append(0x80 | (number & 0x7F))
        number >>= 7
    return bytes(reversed(groups))


def oid(dotted):
    ids = [int(part) for part in dotted.strip(".").split(".")]
    content = base128(ids[0] * 40 + ids[1]) + b"".join(base128(i) for i in ids[2:])
    return tlv(OBJECT_IDENTIFIER, content)


def sequence(*items, tag=SEQUENCE):
    return tlv(tag, b"".join(items))


class Element:
    """One decoded element: its tag and where its content lies in `data`."""

    def __init__(self, data, tag, start, end):
        self.data, self.tag, self.start, self.end = data, tag, start, end

    @property
    def content(self):
        return self.data[self.start:self.end]

    @property
    def whole(self):
        """The element's own encoding, header included."""
        return self.data[self.header_start:self.end]

    def children(self):
        return list(read_elements(self.data, self.start, self.end))

    def as_int(self):
        return int.from_bytes(self.content, "big", signed=True)

    def as_oid(self):
        ids, number = [], 0
        for octet in self.content:
            number = number << 7 | (octet & 0x7F)
            if not octet & 0x80:
                ids.append(number)
                number = 0
        first = min(ids[0] // 40, 2)
        return ".".join(str(i) for i in [first, ids[0] - 40 * first] + ids[1:])


def read_element(data, position, end):
    """The element at `position`; raises ValueError when it is malformed."""
    if end - position < 2:
        raise ValueError("truncated header")
    tag, first = data[position], data[position + 1]
    cursor = position + 2
    if first < 0x80:
        length = first
    else:
        count = first & 0x7F
        if count == 0 or count > 4 or cursor + count > end:
            raise ValueError("bad length")
        length = int.from_bytes(data[cursor:cursor + count], "big")
        cursor += count
    if cursor + length > end:
        raise ValueError("length past the end")
    element = Element(data, tag, cursor, cursor + length)
    element.header_start = position
    return element


def read_elements(data, start, end):
    position = start
    while position < end:
        element = read_element(data, position, end)
        yield element
        position = element.end


def decode(data):
    """The one element that makes up `data` (trailing octets are an error)."""
    element = read_element(data, 0, len(data))
    if element.end != len(data):
        raise ValueError("trailing octets")
    return element
