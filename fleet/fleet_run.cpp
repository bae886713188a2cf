/*
 * Runs one SET for each target line and turns the outcomes into output lines, a summary and an
 * exit code. RunFleet checks the command line and opens the input; FleetRun::Run then loops,
 * reading lines, having threads prepare them, admitting them to the exchange loop and stepping it.
 * Results come back through Record on the thread that runs the loop, in the order targets end, and
 * go to m_output under the sequence number given at reading. Each number must be delivered or
 * skipped, or the results after it would wait.
 */
#include "fleet/fleet_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "fleet/exchange_loop.h"
#include "fleet/fleet_line.h"
#include "fleet/fleet_options.h"
#include "fleet/line_preparer.h"
#include "fleet/ordered_output.h"
#include "fleet/result_lines.h"
#include "fleet/run_tally.h"
#include "fleet/target_file_reader.h"
#include "framework/lower_ascii.h"
#include "framework/wipe_text.h"
#include "platform/file_access.h"
#include "platform/socket_layer.h"
#include "snmp/snmp.h"

namespace fleet {
namespace {

constexpr size_t kPreparingThreads = 8;
constexpr int64_t kProgressEvery = 250000;  // microseconds
constexpr int64_t kLongestWait = 50000;

// Results wait for the slowest target before them: room for many windows of
// targets in flight keeps the others going meanwhile.
size_t OutputWindow(size_t in_flight) { return in_flight * 64 < 16384 ? 16384 : in_flight * 64; }

// The final line feed adds no empty entry, while a blank line in the middle is kept as one.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

// Whether a line gives a community or a password.
bool HoldsSecret(const std::string& text) {
  std::string lower = LowerAscii(text);
  bool holds = false;
  // Sets a flag instead of returning, so the lowered copy, which may hold a password, is wiped on
  // each path.
  for (const char* option : {"-c:", "-aw:", "-pw:", "/c:", "/aw:", "/pw:"}) {
    if (lower.find(option) != std::string::npos) holds = true;
  }
  WipeText(lower);
  return holds;
}

class FleetRun {
 public:
  explicit FleetRun(const FleetOptions& options)
      : m_options(options),
        m_output(OutputWindow(options.in_flight), [this](const std::string& text) { Write(text); }),
        m_progress(!options.quiet && platform::StandardErrorIsTerminal()) {}

  int Run(std::istream& input, v3MP& engine);

 private:
  void Write(const std::string& text) {
    fwrite(text.data(), 1, text.size(), stdout);
    fputc('\n', stdout);
  }
  void Record(FinishedTarget& finished);
  void ReadLines(TargetFileReader& reader, LinePreparer& preparer);
  void ShowProgress(bool last);

  const FleetOptions& m_options;
  OrderedOutput m_output;
  RunTally m_tally;
  bool m_progress;
  bool m_input_done = false;
  bool m_warned_secrets = false;
  bool m_file_open_to_others = false;
  uint64_t m_next_sequence = 0;
  int64_t m_started = 0;
  int64_t m_last_progress = 0;
};

void FleetRun::Record(FinishedTarget& finished) {
  const PreparedTarget& target = *finished.target;
  TargetResult result;
  result.line = target.line;
  result.target = target.target;
  result.exit_code = finished.exit_code;
  result.outcome_lines = SplitLines(finished.text);
  result.microseconds = finished.microseconds;
  m_tally.Count(KindOfExit(finished.exit_code, !target.ready));
  // The target is already in the tally. Skip gives up its sequence, so that the results after it
  // need not wait for it.
  if (m_options.quiet && finished.exit_code == 0) {
    m_output.Skip(target.sequence);
    return;
  }
  if (!target.ready && !m_options.json && !result.outcome_lines.empty()) {
    result.outcome_lines.front() =
        "line " + std::to_string(target.line) + ": " + result.outcome_lines.front();
  }
  m_output.Deliver(target.sequence, m_options.json ? JsonLine(result) : TextLine(result));
}

// Lines go to the preparing threads while the output window has room for them.
void FleetRun::ReadLines(TargetFileReader& reader, LinePreparer& preparer) {
  const size_t ahead = m_options.in_flight * 2 + 64;
  // Two limits hold: 576 lines in preparation for 256 targets in flight, and no sequence beyond
  // the output window. With a window of 16384 and 100 next to be written, 16483 is the last one
  // handed out.
  while (!m_input_done && preparer.Pending() < ahead &&
         m_next_sequence < m_output.NextToWrite() + m_output.Window()) {
    TargetLine line;
    if (!reader.Next(line)) {
      m_input_done = true;
      return;
    }
    if (m_file_open_to_others && !m_warned_secrets && HoldsSecret(line.text)) {
      m_warned_secrets = true;
      fprintf(stderr,
              "%%Warning: the target file %s holds passwords or communities and other users "
              "may read it.\n",
              m_options.hosts.c_str());
    }
    preparer.Add(m_next_sequence++, std::move(line));
  }
}

void FleetRun::ShowProgress(bool last) {
  if (!m_progress) return;
  const int64_t now = ExchangeLoop::Now();
  if (!last && now - m_last_progress < kProgressEvery) return;
  m_last_progress = now;
  fprintf(stderr, "\r%s\033[K", ProgressLine(m_tally, 0, now - m_started).c_str());
  // The last call draws and then erases the line, so the summary starts on an empty one.
  if (last) fputs("\r\033[K", stderr);
  fflush(stderr);
}

int FleetRun::Run(std::istream& input, v3MP& engine) {
  m_started = ExchangeLoop::Now();
  m_file_open_to_others = m_options.hosts != "-" && platform::FileReadableByOthers(m_options.hosts);
  TargetFileReader reader(input);
  LinePreparer preparer(m_options.base, kPreparingThreads);
  ExchangeLoop loop(
      m_options.in_flight, m_options.rate, [&engine] { return engine.next_salt(); },
      [this](FinishedTarget& finished) { Record(finished); });
  for (;;) {
    ReadLines(reader, preparer);
    int64_t now = ExchangeLoop::Now();
    // A refused line ends inside Admit and frees its slot at once, so one pass can take more lines
    // than there are free slots.
    while (loop.HasRoom() && loop.PaceAllows(now)) {
      std::unique_ptr<PreparedTarget> target = preparer.Take();
      if (!target) break;
      loop.Admit(std::move(target), now);
    }
    if (m_input_done && preparer.Pending() == 0 && loop.InFlight() == 0) break;
    int64_t wait = kLongestWait;
    const bool waiting_for_lines = preparer.Pending() > 0 && loop.HasRoom();
    // With nothing in flight, no datagram or timer can end a wait in Step. The thread waits for a
    // prepared line instead, or sleeps until the pace allows one, for at most 50 ms at a time.
    if (waiting_for_lines && loop.InFlight() == 0) {
      if (loop.PaceAllows(now)) {
        preparer.WaitReady(static_cast<int>(kLongestWait / 1000));
      } else {
        const int64_t pause = std::min(loop.NextStartAt(now) - now, kLongestWait);
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
      }
      continue;
    }
    // A line becoming ready does not wake Step, so while lines are in preparation it waits at most
    // 1 ms, or until the pace allows a start.
    if (waiting_for_lines) wait = loop.PaceAllows(now) ? 1000 : loop.NextStartAt(now) - now;
    loop.Step(wait);
    ShowProgress(false);
  }
  ShowProgress(true);
  const int64_t elapsed = ExchangeLoop::Now() - m_started;
  if (reader.ReadFailed()) {
    printf("%%Failed to read the target file (-hosts) to its end: %s\n", m_options.hosts.c_str());
  }
  fflush(stdout);
  // With -json the summary goes to stderr, apart from the result lines on stdout.
  FILE* summary = m_options.json ? stderr : stdout;
  fprintf(summary, "%s\n", SummaryLine(m_tally, elapsed).c_str());
  fflush(summary);
  // An input read only in part counts as a failure, even when each target read from it succeeded.
  const bool all_confirmed = m_tally.Failed() == 0 && !reader.ReadFailed();
  return all_confirmed ? kExitAllConfirmed : kExitSomeFailed;
}

}  // namespace

int RunFleet(int argc, const char* const* argv) {
  FleetOptions options;
  std::string error;
  if (!ParseFleetOptions(argc, argv, options, error)) {
    fputs(error.c_str(), stdout);
    return kExitBadCommandLine;
  }
  if (platform::StartSocketLayer() != 0) {
    printf("%%Failed to initialize Windows Sockets\n");
    return kExitBadCommandLine;
  }
  // Keeps this value unless the run is reached, so each earlier failure returns it.
  int result = kExitBadCommandLine;
  {
    // The inner block destroys the run and the engine before the socket layer is stopped.
    CFleetLine command_line;
    const bool valid = command_line.CheckCommandLine(options.base);
    std::unique_ptr<std::istream> input = valid ? OpenTargetStream(options.hosts) : nullptr;
    snmp::Status engine_status = snmp::Status::kSuccess;
    std::unique_ptr<v3MP> engine;
    // A bad command line needs no message here: CheckCommandLine has printed its own.
    if (valid && input == nullptr) {
      printf("%%Invalid parameter: target file (-hosts). Cannot open %s\n", options.hosts.c_str());
    } else if (valid) {
      engine = std::make_unique<v3MP>(OctetStr("Varpoke"), 0, engine_status);
      if (engine_status != snmp::Status::kSuccess) {
        printf("%%Protocol initialization failed\n");
      } else {
        FleetRun run(options);
        result = run.Run(*input, *engine);
      }
    }
  }
  fflush(stdout);
  platform::StopSocketLayer();
  return result;
}

}  // namespace fleet
