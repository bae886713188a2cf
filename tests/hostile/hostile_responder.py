#!/usr/bin/python3
"""A hostile SNMP responder on 127.0.0.1 for varpoke's tests.

It answers a manager's v1/v2c SET, or its v3 discovery and authPriv SET, the
way the scenario named on the command line says: honestly, or with answers
from another port, wrong ids, broken encodings, bad digests, stale clocks,
wrong keys, forged reports, floods of junk or duplicates. It prints "ready"
once it listens and one line "request N HEX" for every datagram it gets,
before answering it.

  hostile_responder.py --port 16100 --scenario wrong_request_id_then_right
"""

import argparse
import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import messages  # noqa: E402
from messages import AUTH_FLAG, PRIV_FLAG  # noqa: E402
from scenarios import SCENARIOS, Other, Pause  # noqa: E402
import device_answers  # noqa: E402,F401  (registers its scenarios)


class Responder:
    def __init__(self, options):
        self.socket = self._bind(options.port)
        self.other_socket = self._bind(0)
        self.engine_id = bytes.fromhex(options.engine_id)
        self.community = options.community.encode()
        self.user = messages.User(options.user, options.auth, options.auth_password,
                                  options.priv, options.priv_password, self.engine_id)
        self.wrong_priv_key = messages.usm.localized_key("not-the-priv-password",
                                                         self.engine_id, options.auth)
        self.boots = 5
        self.started = time.monotonic()
        self.time_base = 4000
        self.salt = int.from_bytes(os.urandom(8), "big")
        self.answer_for, self.discovery_for = SCENARIOS[options.scenario]
        self.flood_seconds = options.flood_seconds
        self.flood_rate = options.flood_rate
        self.answered = 0  # requests other than discovery
        self.client = None

    @staticmethod
    def _bind(port):
        endpoint = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        endpoint.bind(("127.0.0.1", port))
        return endpoint

    def engine_time(self):
        return int(time.monotonic() - self.started) + self.time_base

    def in_time_window(self, request):
        return request.boots == self.boots and abs(request.time - self.engine_time()) <= 150

    def next_salt(self):
        self.salt = (self.salt + 1) % (1 << 64)
        return self.salt.to_bytes(8, "big")

    # --- answers -------------------------------------------------------------

    def answer(self, request, **changes):
        """The honest answer to `request`, with any field changed."""
        request_id = changes.get("request_id", request.request_id)
        bindings = changes.get("bindings", request.bindings)
        body = messages.pdu(changes.get("pdu_type", messages.wire.RESPONSE), request_id, bindings,
                            changes.get("error_status", 0))
        if request.version != 3:
            return messages.community_message(changes.get("version", request.version),
                                              changes.get("community", request.community), body)
        flags = changes.get("flags", request.flags & (AUTH_FLAG | PRIV_FLAG))
        return messages.v3_message(
            changes.get("msg_id", request.msg_id), flags, self.engine_id,
            changes.get("boots", self.boots), changes.get("time", self.engine_time()),
            self.user.name, messages.scoped(self.engine_id, body), salt=self.next_salt(),
            keys=self.user, priv_key=changes.get("priv_key"),
            corrupt_digest=changes.get("corrupt_digest", False))

    def report(self, request, counter_oid, flags=0, engine_id=None, boots=None, when=None):
        """A Report naming one statistics counter; signed when flags say so."""
        engine_id = self.engine_id if engine_id is None else engine_id
        body = messages.pdu(messages.wire.REPORT, request.request_id or 0,
                            [messages.counter_binding(counter_oid, 1)])
        return messages.v3_message(
            request.msg_id, flags, engine_id, self.boots if boots is None else boots,
            self.engine_time() if when is None else when,
            self.user.name if flags else b"", messages.scoped(engine_id, body), keys=self.user)

    def discovery_report(self, request, engine_id=None):
        return self.report(request, messages.UNKNOWN_ENGINE_IDS, engine_id=engine_id)

    # --- the loop ------------------------------------------------------------

    def serve(self):
        print("ready", flush=True)
        index = 0
        while True:
            data, self.client = self.socket.recvfrom(65535)
            print("request %d %s" % (index, data.hex()), flush=True)
            index += 1
            try:
                request = messages.read_request(data, self.user)
            except (ValueError, IndexError):
                continue  # not something a manager sends
            request.raw = data
            self.send_all(self.respond(request))

    def respond(self, request):
        if request.discovery:
            return self.discovery_for(self, request)
        if request.version == 3 and not request.digest_ok:
            return [self.report(request, messages.WRONG_DIGESTS)]
        if request.version == 3 and not self.in_time_window(request):
            # As an agent does (RFC 3414 3.2 step 7): the right clock, signed.
            return [self.report(request, messages.NOT_IN_TIME_WINDOWS, flags=AUTH_FLAG)]
        if request.version == 3 and not request.readable:
            return [self.report(request, messages.DECRYPTION_ERRORS)]
        sends = self.answer_for(self, request, self.answered)
        self.answered += 1
        return sends

    def send_all(self, sends):
        for send in sends:
            if isinstance(send, Pause):
                time.sleep(send.seconds)
            elif isinstance(send, Other):
                self.other_socket.sendto(send.datagram, self.client)
            else:
                self.socket.sendto(send, self.client)

    def flood(self, pool):
        """Sends the junk in `pool` round and round, in the background."""
        def run():
            start = time.monotonic()
            sent = 0
            while time.monotonic() < start + self.flood_seconds:
                endpoint = self.other_socket if sent % 7 == 6 else self.socket
                try:
                    endpoint.sendto(pool[sent % len(pool)], self.client)
                except OSError:
                    pass  # the manager's socket is gone or full
                sent += 1
                ahead = start + sent / self.flood_rate - time.monotonic()
                if ahead > 0.001:
                    time.sleep(ahead)
        threading.Thread(target=run, daemon=True).start()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--scenario", choices=sorted(SCENARIOS), default="honest")
    parser.add_argument("--community", default="hostile-rw")
    parser.add_argument("--user", default="hostile")
    parser.add_argument("--auth", choices=["MD5", "SHA"], default="SHA")
    parser.add_argument("--auth-password", default="hostile-auth-pass")
    parser.add_argument("--priv", choices=["AES", "DES"], default="AES")
    parser.add_argument("--priv-password", default="hostile-priv-pass")
    parser.add_argument("--engine-id", default="80001f8804686f7374696c65")
    parser.add_argument("--flood-seconds", type=float, default=30.0)
    parser.add_argument("--flood-rate", type=float, default=2000.0, help="datagrams per second")
    Responder(parser.parse_args()).serve()


if __name__ == "__main__":
    main()
