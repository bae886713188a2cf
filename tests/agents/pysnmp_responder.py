#!/usr/bin/python3
"""A pysnmp command responder for the protocols the test snmpd lacks.

v3 users (auth password varpoke-auth-pass, privacy password varpoke-priv-pass):
  md5_3des, sha_3des  3DES-EDE (localising key extension)
  md5_idea, sha_idea  IDEA (idea_priv.py)
  noauth              noAuthNoPriv
  sha_aes             SHA + AES-128
v1/v2c: community varpoke-rw reads and writes.
Every user may also address the context "varpoke-ctx", which shows the same objects.
sysName.0 (and sysContact.0, sysLocation.0) are writable OCTET STRINGs (a SET of another type
gets wrongType); sysDescr.0 is not writable.

Usage: pysnmp_responder.py PORT [ENGINE_ID_HEX]
Listens on 127.0.0.1:PORT and [::1]:PORT; prints "READY PORT" on stdout once it serves.
Before that it checks its privacy protocols against known answers and exits 2 on a mismatch;
it exits 3 when it cannot listen on the port.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import idea_priv  # noqa: E402  (registers with pysnmp before any engine exists)

IDEA_PROTOCOL = idea_priv.register()

from pyasn1.type import univ  # noqa: E402
from pysnmp.carrier.asyncore.dgram import udp, udp6  # noqa: E402
from pysnmp.carrier.error import CarrierError  # noqa: E402
from pysnmp.entity import config, engine  # noqa: E402
from pysnmp.entity.rfc3413 import cmdrsp, context  # noqa: E402
from pysnmp.proto.secmod.eso.priv import des3  # noqa: E402

AUTH_PASSWORD = "varpoke-auth-pass"
PRIV_PASSWORD = "varpoke-priv-pass"
COMMUNITY = "varpoke-rw"
CONTEXT = "varpoke-ctx"
DEFAULT_ENGINE_ID = "8000000004766172706f6b652d7079736e6d70"  # "varpoke-pysnmp"

MD5 = config.usmHMACMD5AuthProtocol
SHA = config.usmHMACSHAAuthProtocol
USERS = [
    # name, auth protocol, priv protocol, the least security level it may use
    ("md5_3des", MD5, config.usm3DESEDEPrivProtocol, "authPriv"),
    ("sha_3des", SHA, config.usm3DESEDEPrivProtocol, "authPriv"),
    ("md5_idea", MD5, IDEA_PROTOCOL, "authPriv"),
    ("sha_idea", SHA, IDEA_PROTOCOL, "authPriv"),
    ("noauth", config.usmNoAuthProtocol, config.usmNoPrivProtocol, "noAuthNoPriv"),
    ("sha_aes", SHA, config.usmAesCfb128Protocol, "authPriv"),
]

# 3DES keys with the localising extension, password "maplesyrup", engine 000000000000000000000002.
LOCALISING_VECTORS = [
    (MD5, "526f5eed9fcce26f8964c2930787d82b79eff44a90650ee0a3a40abfac5acc12"),
    (SHA, "6695febc9288e36282235fc7151f128497b38f3f9b8b6d78936ba6e7d19dfd9c"),
]


def self_check():
    problems = ["IDEA " + problem for problem in idea_priv.self_check()]
    service = des3.Des3()
    engine_id = univ.OctetString(hexValue="000000000000000000000002")
    for auth, expected in LOCALISING_VECTORS:
        ku = service.hashPassphrase(auth, univ.OctetString("maplesyrup"))
        got = bytes(service.localizeKey(auth, ku, engine_id)).hex()
        if got != expected:
            problems.append("3DES key %s, expected %s" % (got, expected))
    return problems


def add_users(snmp_engine):
    config.addV1System(snmp_engine, "community-rw", COMMUNITY)
    for model in (1, 2):
        config.addVacmUser(snmp_engine, model, "community-rw", "noAuthNoPriv",
                           (1, 3, 6), (1, 3, 6), contextName=b"")
    config.addVacmView(snmp_engine, "everything", "included", (1, 3, 6), "")
    for name, auth, priv, level in USERS:
        config.addV3User(snmp_engine, name,
                         auth, AUTH_PASSWORD if auth != config.usmNoAuthProtocol else None,
                         priv, PRIV_PASSWORD if priv != config.usmNoPrivProtocol else None)
        group = "group-" + name
        config.addVacmGroup(snmp_engine, group, 3, name)
        # A context prefix of "" matches every context name: "" and CONTEXT alike.
        config.addVacmAccess(snmp_engine, group, "", 3, level, "prefix",
                             "everything", "everything", "everything")


SYSTEM_GROUP = (1, 3, 6, 1, 2, 1, 1)


def refuse_other_types(snmp_engine):
    """pysnmp converts whatever a SET brings into the object's type (INTEGER 1 into the
    string "1"); a real agent answers wrongType. Makes the system group's objects strict."""
    from pysnmp.smi import error as smi_error
    mib_builder = snmp_engine.msgAndPduDsp.mibInstrumController.mibBuilder
    scalar_instance, = mib_builder.importSymbols("SNMPv2-SMI", "MibScalarInstance")
    lenient_write_test = scalar_instance.writeTest

    def strict_write_test(self, name, val, idx, acInfo):
        tag_set = getattr(val, "tagSet", None)
        if (name == self.name and tuple(name[:len(SYSTEM_GROUP)]) == SYSTEM_GROUP
                and tag_set is not None and tag_set != self.syntax.tagSet):
            raise smi_error.WrongTypeError(idx=idx, name=name)
        return lenient_write_test(self, name, val, idx, acInfo)

    scalar_instance.writeTest = strict_write_test


def open_transports(snmp_engine, port):
    config.addTransport(snmp_engine, udp.domainName,
                        udp.UdpTransport().openServerMode(("127.0.0.1", port)))
    config.addTransport(snmp_engine, udp6.domainName,
                        udp6.Udp6Transport().openServerMode(("::1", port)))


def main():
    if len(sys.argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    port = int(sys.argv[1])
    engine_id = sys.argv[2] if len(sys.argv) == 3 else DEFAULT_ENGINE_ID
    problems = self_check()
    if problems:
        for problem in problems:
            print("self-check failed: " + problem, flush=True)
        return 2
    snmp_engine = engine.SnmpEngine(snmpEngineID=univ.OctetString(hexValue=engine_id))
    try:
        open_transports(snmp_engine, port)
    except CarrierError as why:
        print("cannot listen on port %d: %s" % (port, why), flush=True)
        return 3
    add_users(snmp_engine)
    refuse_other_types(snmp_engine)
    snmp_context = context.SnmpContext(snmp_engine)
    snmp_context.registerContextName(CONTEXT, snmp_engine.msgAndPduDsp.mibInstrumController)
    config.addContext(snmp_engine, CONTEXT)
    for responder in (cmdrsp.GetCommandResponder, cmdrsp.NextCommandResponder,
                      cmdrsp.BulkCommandResponder, cmdrsp.SetCommandResponder):
        responder(snmp_engine, snmp_context)
    snmp_engine.transportDispatcher.jobStarted(1)
    print("READY %d" % port, flush=True)
    try:
        snmp_engine.transportDispatcher.runDispatcher()
    finally:
        snmp_engine.transportDispatcher.closeDispatcher()
    return 0


if __name__ == "__main__":
    sys.exit(main())
