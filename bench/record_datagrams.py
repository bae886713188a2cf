#!/usr/bin/python3
"""Records the datagrams one client run sends to the agent.

    record_datagrams.py AGENT_PORT OUT_DIR

A relay on 127.0.0.1: it prints the port it listens on (one line), forwards
every datagram from the client to the agent on 127.0.0.1:AGENT_PORT and each
answer back, writes the client's datagrams to OUT_DIR/01.bin, 02.bin ... in
the order they came, and exits when nothing has moved for two seconds after
the first datagram (or after ten seconds without any).
"""
import os
import select
import socket
import sys


def main():
    agent = ("127.0.0.1", int(sys.argv[1]))
    out_dir = sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    facing_client = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    facing_client.bind(("127.0.0.1", 0))
    facing_agent = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    facing_agent.bind(("127.0.0.1", 0))
    print(facing_client.getsockname()[1], flush=True)
    client = None
    count = 0
    while True:
        ready, _, _ = select.select([facing_client, facing_agent], [], [], 2 if count else 10)
        if not ready:
            return 0 if count else 1
        for sock in ready:
            data, source = sock.recvfrom(65536)
            if sock is facing_client:
                client = source
                count += 1
                with open(os.path.join(out_dir, "%02d.bin" % count), "wb") as f:
                    f.write(data)
                facing_agent.sendto(data, agent)
            elif source == agent and client is not None:
                facing_client.sendto(data, client)


if __name__ == "__main__":
    sys.exit(main())
