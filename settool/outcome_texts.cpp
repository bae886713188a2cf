/*
 * Maps numbers and OIDs from an agent's answer to the words shown to the user, through three
 * constant tables. Error statuses index their table directly, while Report OIDs and type tags are
 * searched row by row. Each lookup returns a pointer to static text that the caller must not free,
 * and each has its own answer for an unlisted value: nullptr, the empty text or "<Unknown>".
 */
#include "settool/outcome_texts.h"

#include <cstddef>

namespace {

// The position is the error status, so rows must stay in order without gaps: entry 0 is status 0
// and entry 18 is inconsistentName.
const char* const kErrorStatusTexts[] = {
    "Success",
    "Response PDU Too Big (tooBig(1))",
    "Variable does not exist (noSuchName(2))",
    "Bad value (badValue(3))",
    "Read Only (readOnly(4))",
    "General Error (genErr(5))",
    "Cannot access variable (noAccess(6))",
    "Wrong Type (wrongType(7))",
    "Wrong Length (wrongLength(8))",
    "Wrong Encoding (wrongEncoding(9))",
    "Wrong Value (wrongValue(10))",
    "Creation Not Allowed (noCreation(11))",
    "Inconsistent Value (inconsistentValue(12))",
    "Resource Unavailable (resourceUnavailable(13))",
    "Commit Failed (commitFailed(14))",
    "Undo Failed (undoFailed(15))",
    "Authorization Error (authorizationError(16))",
    "Not Writable (notWritable(17))",
    "Inconsistent Name (inconsistentName(18))",
};

struct ReportReason {
  const char* oid;
  const char* text;
};

// Tried in this order; the counters an agent returns in a Report.
const ReportReason kReportReasons[] = {
    {snmp::kUnsupportedSecLevelsOid, "Unsupported SecurityLevel (SNMPv3)"},
    {snmp::kNotInTimeWindowsOid, "Message not in TimeWindow (SNMPv3)"},
    {snmp::kUnknownUserNamesOid, "Unknown SecurityName (SNMPv3)"},
    {snmp::kUnknownEngineIdsOid, "Unknown EngineID (SNMPv3)"},
    {snmp::kWrongDigestsOid, "Authentication failure (SNMPv3)"},
    {snmp::kDecryptionErrorsOid, "Decryption error (SNMPv3)"},
    {snmp::kUnknownSecurityModelsOid, "Unsupported Security Model (SNMPv3)"},
    {snmp::kInvalidMsgsOid, "Invalid Message (SNMPv3)"},
    {snmp::kUnknownPduHandlersOid, "Unknown pdu handlers (SNMPv3)"},
    {snmp::kUnavailableContextsOid, "Unavailable Context (SNMPv3)"},
    {snmp::kUnknownContextsOid, "Unknown Context (SNMPv3)"},
};

struct SyntaxNameRow {
  uint8_t syntax;
  const char* name;
};

// A tag must equal a row's value exactly; 0x45, for example, has no row and gives "<Unknown>".
const SyntaxNameRow kSyntaxNames[] = {
    {0x02, "Integer"},   {0x03, "Bits"},      {0x04, "OctetString"}, {0x05, "Null"},
    {0x06, "OID"},       {0x40, "IpAddress"}, {0x41, "Counter32"},   {0x42, "Gauge32"},
    {0x43, "TimeTicks"}, {0x44, "Opaque"},    {0x46, "Counter64"},
};

}  // namespace

const char* ErrorStatusText(int status) {
  // Counted from the table, here 19, so status 18 finds the last text and 19 gives nullptr.
  const int count = static_cast<int>(sizeof kErrorStatusTexts / sizeof kErrorStatusTexts[0]);
  return status >= 0 && status < count ? kErrorStatusTexts[status] : nullptr;
}

const char* ReportOidText(const Oid& oid) {
  for (const ReportReason& reason : kReportReasons) {
    if (oid == reason.oid) return reason.text;
  }
  return "";
}

const char* SyntaxName(uint8_t syntax) {
  for (const SyntaxNameRow& row : kSyntaxNames) {
    if (row.syntax == syntax) return row.name;
  }
  return "<Unknown>";
}
