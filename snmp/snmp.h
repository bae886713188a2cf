// The SNMP engine as a tool sees it: the value and address classes, the
// request and its bindings, the targets, the session with its synchronous
// requests, the SNMPv3 engine with its users, the protocol codes and every
// status code, the counters a Report names. The one header a tool includes.
#pragma once

#include "snmp/message/report_oids.h"
#include "snmp/message/v3mp.h"
#include "snmp/security_level.h"
#include "snmp/session/snmp_session.h"
#include "snmp/session/target.h"
#include "snmp/status.h"
#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/usm/priv/privacy_protocol.h"
#include "snmp/usm/usm.h"
#include "snmp/value/address.h"
#include "snmp/value/octet_str.h"
#include "snmp/value/oid.h"
#include "snmp/value/pdu.h"
#include "snmp/value/smi.h"
#include "snmp/value/vb.h"
