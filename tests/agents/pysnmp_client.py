#!/usr/bin/python3
"""pysnmp's command generator as an independent peer for the test agents.

Usage:
  pysnmp_client.py HOST PORT SECURITY get OID
  pysnmp_client.py HOST PORT SECURITY set OID TYPE VALUE

HOST is 127.0.0.1 or ::1. SECURITY is either "v1:COMMUNITY", "v2c:COMMUNITY" or
"v3:USER:AUTH:PRIV[:CONTEXT]" with AUTH in none, MD5, SHA and PRIV in none, DES, 3DES, AES,
AES192, AES256 (hashing key extension), AES192C, AES256C, IDEA; v3 users use
the test passwords. TYPE is one of s (OCTET STRING), x (hex octets), i (INTEGER),
u (Unsigned32), a (IpAddress), o (OBJECT IDENTIFIER).

Prints "OID = VALUE" for the answer and exits 0; prints the error and exits 1 otherwise.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import idea_priv  # noqa: E402

IDEA_PROTOCOL = idea_priv.register()

from pysnmp.carrier.asyncore.dgram import udp, udp6  # noqa: E402
from pysnmp.entity import config, engine  # noqa: E402
from pysnmp.entity.rfc3413 import cmdgen  # noqa: E402
from pysnmp.proto import rfc1902  # noqa: E402

AUTH_PASSWORD = "varpoke-auth-pass"
PRIV_PASSWORD = "varpoke-priv-pass"
# Hundredths of a second. Loopback loses nothing, so there are no retries; the wait is long
# because a loaded machine (parallel tests, sanitizer builds) can hold this process or the
# agent off the CPU for seconds. Only the cases where an agent rightly stays silent wait it out.
TIMEOUT = 800

AUTH_PROTOCOLS = {
    "none": config.usmNoAuthProtocol,
    "MD5": config.usmHMACMD5AuthProtocol,
    "SHA": config.usmHMACSHAAuthProtocol,
}
PRIV_PROTOCOLS = {
    "none": config.usmNoPrivProtocol,
    "DES": config.usmDESPrivProtocol,
    "3DES": config.usm3DESEDEPrivProtocol,
    "AES": config.usmAesCfb128Protocol,
    "AES192": config.usmAesBlumenthalCfb192Protocol,
    "AES256": config.usmAesBlumenthalCfb256Protocol,
    "AES192C": config.usmAesCfb192Protocol,
    "AES256C": config.usmAesCfb256Protocol,
    "IDEA": IDEA_PROTOCOL,
}
# The value goes out with exactly the type asked for (no conversion through MIB files).
VALUE_TYPES = {
    "s": lambda text: rfc1902.OctetString(text),
    "x": lambda text: rfc1902.OctetString(hexValue=text.replace(" ", "")),
    "i": lambda text: rfc1902.Integer32(int(text)),
    "u": lambda text: rfc1902.Unsigned32(int(text)),
    "a": lambda text: rfc1902.IpAddress(text),
    "o": lambda text: rfc1902.ObjectName(text),
}


def configure_security(snmp_engine, text):
    """Sets up the target parameters "params" for the SECURITY argument; the context name."""
    parts = text.split(":")
    if parts[0] in ("v1", "v2c") and len(parts) == 2:
        config.addV1System(snmp_engine, "peer", parts[1])
        config.addTargetParams(snmp_engine, "params", "peer", "noAuthNoPriv",
                               mpModel=0 if parts[0] == "v1" else 1)
        return ""
    if parts[0] == "v3" and len(parts) in (4, 5):
        user, auth, priv = parts[1:4]
        config.addV3User(snmp_engine, user,
                         AUTH_PROTOCOLS[auth], AUTH_PASSWORD if auth != "none" else None,
                         PRIV_PROTOCOLS[priv], PRIV_PASSWORD if priv != "none" else None)
        level = "noAuthNoPriv" if auth == "none" else "authNoPriv" if priv == "none" else "authPriv"
        config.addTargetParams(snmp_engine, "params", user, level)
        return parts[4] if len(parts) == 5 else ""
    raise ValueError("bad security argument: " + text)


def configure_target(snmp_engine, host, port):
    domain, transport = (udp6.domainName, udp6.Udp6Transport) if ":" in host else \
        (udp.domainName, udp.UdpTransport)
    config.addTransport(snmp_engine, domain, transport().openClientMode())
    config.addTargetAddr(snmp_engine, "target", domain, (host, port), "params",
                         timeout=TIMEOUT, retryCount=0)


def main(argv):
    if len(argv) < 5 or argv[3] not in ("get", "set") or (argv[3] == "set" and len(argv) != 7):
        sys.stderr.write(__doc__)
        return 2
    host, port, command, oid = argv[0], int(argv[1]), argv[3], rfc1902.ObjectName(argv[4])
    snmp_engine = engine.SnmpEngine()
    context_name = configure_security(snmp_engine, argv[2])
    configure_target(snmp_engine, host, port)
    outcome = []

    def on_answer(_engine, _handle, error_indication, error_status, error_index, bindings, _ctx):
        outcome.append((error_indication, error_status, error_index, bindings))

    if command == "set":
        cmdgen.SetCommandGenerator().sendVarBinds(
            snmp_engine, "target", None, context_name,
            [(oid, VALUE_TYPES[argv[5]](argv[6]))], on_answer)
    else:
        cmdgen.GetCommandGenerator().sendVarBinds(
            snmp_engine, "target", None, context_name, [(oid, None)], on_answer)
    snmp_engine.transportDispatcher.runDispatcher()
    error_indication, error_status, error_index, bindings = outcome[0]
    if error_indication:
        print("error: %s" % error_indication)
        return 1
    if error_status:
        print("error-status: %s at %s" % (error_status.prettyPrint(), error_index))
        return 1
    for name, value in bindings:
        print("%s = %s" % (name.prettyPrint(), value.prettyPrint()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
