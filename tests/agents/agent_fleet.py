#!/usr/bin/python3
"""A fleet of throwaway targets on loopback addresses of their own, for the
fleet mode's tests and benchmark.

Started as
  agent_fleet.py --dir DIR --ready-file FILE [--agents N] [--silent M]
                 [--relays K --delay-ms D] [--first-address 127.0.0.2]
                 [--lifetime SECONDS]
it starts, each on an address of its own (127.0.0.2 and up; Linux routes all
of 127/8 to the loopback interface) and one shared high port:
  - N Net-SNMP snmpd agents, each with its own engine ID, the v2c community
    COMMUNITY (read and write), two SNMPv3 users with SHA and AES-128 and ten
    writable objects (OBJECTS.1.0 to OBJECTS.10.0; 1-8 OCTET STRING, 9
    INTEGER, 10 Gauge32);
  - M silent targets: a bound socket that reads and drops every datagram;
  - K delaying relays, relay j in front of agent j: each datagram to the relay
    reaches the agent D milliseconds later, and each answer its sender D
    milliseconds after the agent sent it.
Configuration, state and logs stay in DIR (the caller's temporary directory).
When every agent answers a v2c GET, the listing is written to FILE, one item
a line, words separated by one blank (written to a side file and renamed, so
that FILE appears complete):
  port P
  community COMMUNITY
  objects OID                  (the prefix of the ten objects)
  user NAME AUTH PRIV AUTH_PASSWORD PRIV_PASSWORD
  agent ADDRESS ENGINE_ID_HEX
  silent ADDRESS
  relay ADDRESS AGENT_ADDRESS DELAY_MS
It runs until SIGTERM or SIGINT, or at most --lifetime seconds (default 600),
then stops every agent and exits. Only loopback addresses are used; the
machine's own snmpd is never touched.
"""

import argparse
import heapq
import ipaddress
import os
import random
import selectors
import signal
import socket
import subprocess
import sys
import time

COMMUNITY = "fleet-rw"
USERS = [
    {"name": "fleet_a", "auth": "SHA", "priv": "AES",
     "auth_password": "fleet-auth-a", "priv_password": "fleet-priv-a"},
    {"name": "fleet_b", "auth": "SHA", "priv": "AES",
     "auth_password": "fleet-auth-b", "priv_password": "fleet-priv-b"},
]
OBJECTS = "1.3.6.1.4.1.8072.9999.2"
OBJECT_TYPES = ["octet_str"] * 8 + ["integer", "unsigned"]
OBJECT_START = {"octet_str": '"initial"', "integer": "0", "unsigned": "0"}


def engine_id(index):
    """80001f88 04 + "fleet-NNNN": a text engine ID unlike every other agent's."""
    return "80001f8804" + ("fleet-%04d" % index).encode().hex()


def configuration(index):
    # Requests may come from any loopback address; the agent listens on its own only.
    lines = ["rwcommunity %s 127.0.0.0/8" % COMMUNITY,
             "exactEngineID 0x" + engine_id(index),
             "dontLogTCPWrappersConnects yes"]
    for user in USERS:
        lines.append('createUser %s %s "%s" %s "%s"' % (
            user["name"], user["auth"], user["auth_password"], user["priv"],
            user["priv_password"]))
        lines.append("rwuser -s usm %s priv" % user["name"])
    for number, kind in enumerate(OBJECT_TYPES, start=1):
        lines.append("override -rw .%s.%d.0 %s %s" % (OBJECTS, number, kind,
                                                      OBJECT_START[kind]))
    return "\n".join(lines) + "\n"


def addresses(first, count):
    start = ipaddress.IPv4Address(first)
    result = [str(start + offset) for offset in range(count)]
    for address in result:
        if not ipaddress.IPv4Address(address) in ipaddress.IPv4Network("127.0.0.0/8"):
            raise SystemExit("agent_fleet: %s is not a loopback address" % address)
    return result


def free_port(all_addresses):
    """A high port free on every one of the addresses at this moment."""
    for _ in range(50):
        port = random.randint(20000, 60000)
        taken = []
        try:
            for address in all_addresses:
                probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                taken.append(probe)
                probe.bind((address, port))
            return port
        except OSError:
            continue
        finally:
            for probe in taken:
                probe.close()
    raise SystemExit("agent_fleet: no port free on every address")


def get_request(community, request_id):
    """A v2c GetRequest for sysUpTime.0, encoded by hand (short lengths only)."""
    varbind = bytes.fromhex("300c06082b060102010103000500")
    pdu_body = (bytes([0x02, 0x04]) + request_id.to_bytes(4, "big") +
                bytes.fromhex("020100020100") + bytes([0x30, len(varbind)]) + varbind)
    pdu = bytes([0xA0, len(pdu_body)]) + pdu_body
    name = community.encode()
    body = bytes.fromhex("020101") + bytes([0x04, len(name)]) + name + pdu
    return bytes([0x30, len(body)]) + body


def wait_until_answering(agent_addresses, port, deadline):
    """Asks every agent until each has answered; the addresses still silent."""
    waiting = set(agent_addresses)
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    probe.bind(("127.0.0.1", 0))
    probe.settimeout(0.1)
    request = get_request(COMMUNITY, 1)
    while waiting and time.monotonic() < deadline:
        for address in waiting:
            probe.sendto(request, (address, port))
        end_of_round = time.monotonic() + 0.3
        while time.monotonic() < end_of_round:
            try:
                _, source = probe.recvfrom(4096)
            except socket.timeout:
                continue
            waiting.discard(source[0])
    probe.close()
    return waiting


class Relay:
    """Datagrams to `listen` reach `agent` `delay` seconds later, and the
    answers go back to their sender as late."""

    def __init__(self, selector, listen, agent, delay):
        self.selector = selector
        self.agent = agent
        self.delay = delay
        self.front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.front.bind(listen)
        self.front.setblocking(False)
        self.upstream = {}  # sender -> the relay's socket towards the agent
        selector.register(self.front, selectors.EVENT_READ, self.from_client)

    def upstream_for(self, client):
        if client not in self.upstream:
            towards = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            towards.bind((self.front.getsockname()[0], 0))
            towards.setblocking(False)
            self.upstream[client] = towards
            self.selector.register(towards, selectors.EVENT_READ,
                                   lambda sock, pending, client=client:
                                   self.from_agent(sock, pending, client))
        return self.upstream[client]

    def from_client(self, sock, pending):
        data, client = sock.recvfrom(65535)
        towards = self.upstream_for(client)
        heapq.heappush(pending, (time.monotonic() + self.delay, id(data),
                                 towards, data, self.agent))

    def from_agent(self, sock, pending, client):
        data, _ = sock.recvfrom(65535)
        heapq.heappush(pending, (time.monotonic() + self.delay, id(data),
                                 self.front, data, client))


def drop_everything(sock, _pending):
    sock.recvfrom(65535)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--ready-file", required=True)
    parser.add_argument("--agents", type=int, default=10)
    parser.add_argument("--silent", type=int, default=0)
    parser.add_argument("--relays", type=int, default=0)
    parser.add_argument("--delay-ms", type=int, default=500)
    parser.add_argument("--first-address", default="127.0.0.2")
    parser.add_argument("--lifetime", type=float, default=600)
    options = parser.parse_args()
    if options.relays > options.agents:
        raise SystemExit("agent_fleet: more relays than agents")
    stop_at = time.monotonic() + options.lifetime
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    signal.signal(signal.SIGINT, lambda *_: stopping.append(True))

    every = addresses(options.first_address,
                      options.agents + options.silent + options.relays)
    agent_addresses = every[:options.agents]
    silent_addresses = every[options.agents:options.agents + options.silent]
    relay_addresses = every[options.agents + options.silent:]
    port = free_port(every)

    agents = []
    snmpd = "/usr/sbin/snmpd" if os.access("/usr/sbin/snmpd", os.X_OK) else "snmpd"
    for index, address in enumerate(agent_addresses):
        home = os.path.join(options.dir, "agent-%04d" % index)
        os.makedirs(os.path.join(home, "persist"), exist_ok=True)
        config = os.path.join(home, "snmpd.conf")
        with open(config, "w") as out:
            out.write(configuration(index))
        environment = dict(os.environ, SNMP_PERSISTENT_DIR=os.path.join(home, "persist"),
                           MIBS="", MIBDIRS=home)
        agents.append(subprocess.Popen(
            [snmpd, "-f", "-C", "-c", config, "--persistentDir=" + os.path.join(home, "persist"),
             "-p", os.path.join(home, "snmpd.pid"), "-Lf", os.path.join(home, "snmpd.log"),
             "-I", "-smux",
             "udp:%s:%d" % (address, port)],
            env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))

    selector = selectors.DefaultSelector()
    silent = []
    for address in silent_addresses:
        quiet = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        quiet.bind((address, port))
        quiet.setblocking(False)
        selector.register(quiet, selectors.EVENT_READ, drop_everything)
        silent.append(quiet)
    relays = [Relay(selector, (address, port), (agent_addresses[index], port),
                    options.delay_ms / 1000.0)
              for index, address in enumerate(relay_addresses)]

    try:
        still_silent = wait_until_answering(agent_addresses, port,
                                            min(stop_at, time.monotonic() + 60))
        if still_silent:
            sys.stderr.write("agent_fleet: no answer from %s\n" % " ".join(sorted(still_silent)))
            return 1
        listing = ["port %d" % port, "community " + COMMUNITY, "objects " + OBJECTS]
        listing += ["user %(name)s %(auth)s %(priv)s %(auth_password)s %(priv_password)s" % user
                    for user in USERS]
        listing += ["agent %s %s" % (address, engine_id(index))
                    for index, address in enumerate(agent_addresses)]
        listing += ["silent " + address for address in silent_addresses]
        listing += ["relay %s %s %d" % (address, agent_addresses[index], options.delay_ms)
                    for index, address in enumerate(relay_addresses)]
        with open(options.ready_file + ".part", "w") as out:
            out.write("\n".join(listing) + "\n")
        os.rename(options.ready_file + ".part", options.ready_file)

        pending = []  # (when, tie, socket, datagram, to)
        while not stopping and time.monotonic() < stop_at:
            wait = 0.5 if not pending else max(0.0, pending[0][0] - time.monotonic())
            for key, _ in selector.select(timeout=min(wait, 0.5)):
                try:
                    key.data(key.fileobj, pending)
                except OSError:
                    pass
            now = time.monotonic()
            while pending and pending[0][0] <= now:
                _, _, sock, data, to = heapq.heappop(pending)
                try:
                    sock.sendto(data, to)
                except OSError:
                    pass
        return 0
    finally:
        for agent in agents:
            agent.terminate()
        for agent in agents:
            try:
                agent.wait(timeout=5)
            except subprocess.TimeoutExpired:
                agent.kill()
                agent.wait()


if __name__ == "__main__":
    sys.exit(main())
