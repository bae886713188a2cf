// varpoke against answers as real devices write them (device_answers.py):
// lenient BER, types the engine does not model, error-status values beyond
// RFC 3416's table, Reports with unknown types or line breaks. Each gives
// exactly its outcome lines and exit code; none is taken for a time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/hostile_run.h"
#include "hostile/hostile_responder.h"
#include "support/process_runner.h"

namespace {

using hostile::Version;
using Lines = std::vector<std::string>;

struct DeviceCase {
  const char* scenario;
  Version version;
  Lines lines;
  int exit_code;
};

// GoogleTest prints the parameter with this operator when a case fails; without it the struct
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const DeviceCase& c) { return out << c.scenario; }

class DeviceAnswer : public ::testing::TestWithParam<DeviceCase> {};

// The responder must be up before varpoke runs, since its port goes into the arguments. The
// outcome lines are compared as a whole, so an extra line fails the case just as a missing one
// does.
TEST_P(DeviceAnswer, GivesItsOutcome) {
  const DeviceCase& c = GetParam();
  hostile::Responder responder(c.scenario);
  ASSERT_TRUE(responder.ok()) << responder.failure();
  const test_support::ProcessResult run =
      test_support::RunVarpoke(hostile::varpoke_arguments(c.version, responder.port(), 2));
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(hostile::outcome_lines(run.output), c.lines) << run.output;
  EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
}

// Drops the seven characters of "device_" and adds the version: "device_value_opaque" over SNMPv3
// becomes "value_opaque_v3". The suffix keeps names unique, as GoogleTest requires, when one
// scenario runs for both versions. A scenario name shorter than seven characters would make
// substr() throw.
std::string case_name(const ::testing::TestParamInfo<DeviceCase>& info) {
  return std::string(info.param.scenario).substr(7) +
         (info.param.version == Version::kV3 ? "_v3" : "_v2c");
}

const Lines kOk = {"OK"};
const char* const kValues[] = {
    "device_value_integer_redundant_octet",
    "device_value_integer_of_five_octets",
    "device_value_gauge_top_bit_no_zero",
    "device_value_counter_redundant_zeros",
    "device_value_timeticks_top_bit",
    "device_value_counter64",
    "device_value_opaque",
    "device_value_nsap_address",
    "device_value_uinteger32",
    "device_value_unknown_application_tag",
    "device_value_unknown_context_tag",
    "device_value_octets_in_long_form",
    "device_lengths_in_long_form",
    "device_redundant_header_integers",
};

// Pairs each scenario with v2c and SNMPv3, so the 14 names give 28 cases, each expecting "OK" and
// exit code 0.
std::vector<DeviceCase> every_value_for_both_versions() {
  std::vector<DeviceCase> cases;
  for (const char* scenario : kValues) {
    cases.push_back({scenario, Version::kV2c, kOk, 0});
    cases.push_back({scenario, Version::kV3, kOk, 0});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Accepted, DeviceAnswer,
                         ::testing::ValuesIn(every_value_for_both_versions()), case_name);

// The status follows this prefix as a signed decimal number, so a status of -1 must end the line
// as "code=-1".
const char kCode[] = "%Failed to set value to SNMP variable, code=";
const DeviceCase kErrorStatuses[] = {
    {"device_error_status_19", Version::kV2c, {std::string(kCode) + "19"}, 3},
    {"device_error_status_19", Version::kV3, {std::string(kCode) + "19"}, 3},
    {"device_error_status_4096", Version::kV2c, {std::string(kCode) + "4096"}, 3},
    {"device_error_status_minus_1", Version::kV2c, {std::string(kCode) + "-1"}, 3},
    {"device_error_status_minus_1", Version::kV3, {std::string(kCode) + "-1"}, 3},
};
INSTANTIATE_TEST_SUITE_P(ErrorStatus, DeviceAnswer, ::testing::ValuesIn(kErrorStatuses), case_name);

const char kUnknownUser[] =
    "%Received a report pdu from remote host: Unknown SecurityName (SNMPv3)";
const char kUnknownUserOid[] = "OID=1.3.6.1.6.3.15.1.1.3.0";
// Reports exist only in SNMPv3, hence no v2c cases. The text with line breaks is expected as
// hexadecimal octets on one line, so it cannot add outcome lines of its own. 2147483649 is 2^31 +
// 1: taken as a signed 32-bit number it would print as -2147483647.
const DeviceCase kReports[] = {
    {"device_report_unknown_type",
     Version::kV3,
     {kUnknownUser, kUnknownUserOid, "Type=<Unknown>", "Value=07"},
     3},
    {"device_report_text_with_line_breaks",
     Version::kV3,
     {kUnknownUser, kUnknownUserOid, "Type=OctetString", "Value=37 0D 0A 4F 4B 0D 0A"},
     3},
    {"device_report_counter_top_bit",
     Version::kV3,
     {kUnknownUser, kUnknownUserOid, "Type=Counter32", "Value=2147483649"},
     3},
};
INSTANTIATE_TEST_SUITE_P(Report, DeviceAnswer, ::testing::ValuesIn(kReports), case_name);

}  // namespace
