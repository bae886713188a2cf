#!/usr/bin/python3
"""Typed writable objects for the test snmpd, served through its pass_persist hook.

One object per value type under the subtree given on the command line:
  .1 INTEGER, .2 Unsigned32/Gauge32, .3 OBJECT IDENTIFIER, .4 IpAddress, .5 OCTET STRING,
  .6 TimeTicks.
A SET of the matching type is stored (in memory and in the state file, so a restarted
script keeps the values) and returned by later GETs; any other type is refused with
wrongType.

Usage: snmpd_extension.py SUBTREE STATE_FILE
"""

import io
import json
import os
import sys

# column -> (type word in GET answers, type words accepted in a SET, initial value)
OBJECTS = {
    1: ("integer", ("integer",), "0"),
    2: ("gauge", ("gauge",), "0"),
    3: ("objectid", ("objectid",), ".1.3.6.1"),
    4: ("ipaddress", ("ipaddress",), "0.0.0.0"),
    5: ("octet", ("string", "octet"), ""),  # kept as hex octets, lossless for any bytes
    6: ("timeticks", ("timeticks",), "0"),
}


def parse_oid(text):
    return tuple(int(part) for part in text.strip().strip(".").split(".") if part)


def oid_text(numbers):
    return "." + ".".join(str(n) for n in numbers)


def unquote(text):
    """The value part of a SET line; snmpd quotes strings and OIDs without escaping them."""
    text = text.strip("\n")
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        return text[1:-1]
    return text


def as_unsigned32(text):
    """snmpd passes Gauge32 values through a signed conversion: 4294967295 comes as -1."""
    return str(int(text) % (1 << 32))


def octets_as_hex(type_word, value):
    if type_word == "octet":
        return " ".join(value.split()).lower()
    return " ".join("%02x" % byte for byte in value.encode("latin-1"))


class Store:
    def __init__(self, subtree, state_file):
        self.subtree = subtree
        self.state_file = state_file
        self.values = {column: spec[2] for column, spec in OBJECTS.items()}
        if os.path.exists(state_file):
            with open(state_file) as stored:
                self.values.update({int(k): v for k, v in json.load(stored).items()})

    def save(self):
        temporary = self.state_file + ".new"
        with open(temporary, "w") as stored:
            json.dump(self.values, stored)
        os.replace(temporary, self.state_file)

    def column_of(self, oid):
        """The column of an exact instance (SUBTREE.column or SUBTREE.column.0), else None."""
        size = len(self.subtree)
        if oid[:size] != self.subtree or len(oid) not in (size + 1, size + 2):
            return None
        if len(oid) == size + 2 and oid[-1] != 0:
            return None
        return oid[size] if oid[size] in OBJECTS else None

    def answer(self, oid, column):
        return [oid_text(oid), OBJECTS[column][0], self.values[column]]

    def get(self, oid):
        column = self.column_of(oid)
        return self.answer(oid, column) if column else ["NONE"]

    def get_next(self, oid):
        for column in sorted(OBJECTS):
            instance = self.subtree + (column,)
            if instance > oid:
                return self.answer(instance, column)
        return ["NONE"]

    def set(self, oid, typed_value):
        column = self.column_of(oid)
        if column is None:
            return ["not-writable"]
        type_word, _, value = typed_value.partition(" ")
        if type_word not in OBJECTS[column][1]:
            return ["wrong-type"]
        value = unquote(value)
        try:
            if OBJECTS[column][0] == "octet":
                value = octets_as_hex(type_word, value)
            elif OBJECTS[column][0] in ("gauge", "timeticks"):
                value = as_unsigned32(value)
        except ValueError:
            return ["wrong-value"]
        self.values[column] = value
        self.save()
        return ["DONE"]


def read_line():
    """The next non-empty line; None at the end of input."""
    while True:
        line = sys.stdin.readline()
        if not line:
            return None
        if line.strip():
            return line.rstrip("\n")


def serve(store):
    while True:
        command = read_line()
        if command is None:
            return
        command = command.strip()
        if command == "PING":
            reply = ["PONG"]
        elif command in ("get", "getnext", "set"):
            oid = parse_oid(read_line() or "")
            if command == "get":
                reply = store.get(oid)
            elif command == "getnext":
                reply = store.get_next(oid)
            else:
                reply = store.set(oid, read_line() or "")
        else:
            reply = ["NONE"]
        sys.stdout.write("\n".join(reply) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    # Octets above 0x7f must pass unchanged, whatever the locale says.
    sys.stdin = io.TextIOWrapper(sys.stdin.buffer, encoding="latin-1")
    serve(Store(parse_oid(sys.argv[1]), sys.argv[2]))
