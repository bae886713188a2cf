/*
 * Prepares target lines on worker threads, with two queues under one mutex. The caller's Add puts
 * a job into the first queue and wakes a worker, which runs PrepareLine outside the lock and puts
 * the result into the second, from which Take hands it back without waiting for one. With several
 * workers, targets can come back in another order than they were added, so each carries the
 * sequence number given to Add.
 */
#include "fleet/line_preparer.h"

#include <chrono>

#include "fleet/fleet_line.h"
#include "fleet/line_words.h"
#include "framework/wipe_text.h"
#include "framework/exit_codes.h"

namespace fleet {
namespace {

const char* FaultText(LineFault fault) {
  switch (fault) {
    case LineFault::kNulByte:
      return "%Invalid target line: it holds a NUL byte.\n";
    case LineFault::kTooLong:
      return "%Invalid target line: longer than 65536 characters.\n";
    case LineFault::kNone:
      break;
  }
  return "";
}

std::unique_ptr<PreparedTarget> BadLine(std::unique_ptr<PreparedTarget> target, const char* text) {
  target->ready = false;
  target->exit_code = exit_code::kBadArguments;
  target->text = text;
  return target;
}

}  // namespace

std::unique_ptr<PreparedTarget> LinePreparer::PrepareLine(const std::vector<std::string>& base,
                                                          uint64_t sequence,
                                                          const TargetLine& line) {
  auto target = std::make_unique<PreparedTarget>();
  target->sequence = sequence;
  target->line = line.number;
  std::vector<std::string> words;
  const bool split = SplitLineWords(line.text, words) == SplitResult::kOk;
  if (!words.empty()) target->target = words.front();
  // After an unclosed quote no words are left, so the target is cut from the raw line up to the
  // first blank; with no blank, substr takes the whole line.
  if (!split) target->target = line.text.substr(0, line.text.find_first_of(" \t"));
  // Comes after the target is filled in, so that the outcome of a faulty line still names it.
  if (line.fault != LineFault::kNone) return BadLine(std::move(target), FaultText(line.fault));
  if (!split) {
    return BadLine(std::move(target), "%Invalid target line: a quote (\") is not closed.\n");
  }
  // From here on the line must have at least one word: front() and begin() + 1 both rely on it.
  std::vector<std::string> options(words.begin() + 1, words.end());
  CFleetLine checks;
  checks.Prepare(base, words.front(), options, *target);
  for (std::string& word : words) WipeText(word);
  for (std::string& word : options) WipeText(word);
  return target;
}

LinePreparer::LinePreparer(std::vector<std::string> base, size_t threads)
    : m_base(std::move(base)) {
  if (threads == 0) threads = 1;
  // m_threads is the last member declared, so the mutex, queues and flag exist before a worker
  // touches them.
  for (size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { Work(); });
}

LinePreparer::~LinePreparer() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_job_added.notify_all();
  // Workers read m_base without the lock, so it may be wiped only after the joins.
  for (std::thread& thread : m_threads) thread.join();
  for (std::string& word : m_base) WipeText(word);
}

void LinePreparer::Add(uint64_t sequence, TargetLine line) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(Job{sequence, std::move(line)});
  }
  ++m_pending;
  m_job_added.notify_one();
}

std::unique_ptr<PreparedTarget> LinePreparer::Take() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_ready.empty()) return nullptr;
  std::unique_ptr<PreparedTarget> target = std::move(m_ready.front());
  m_ready.pop_front();
  --m_pending;
  return target;
}

void LinePreparer::WaitReady(int milliseconds) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_target_ready.wait_for(lock, std::chrono::milliseconds(milliseconds),
                          [this] { return !m_ready.empty(); });
}

void LinePreparer::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_job_added.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
      // Stopping wins over queued jobs: those still waiting are dropped unprepared.
      if (m_stopping) return;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    std::unique_ptr<PreparedTarget> target = PrepareLine(m_base, job.sequence, job.line);
    WipeText(job.line.text);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_ready.push_back(std::move(target));
    }
    m_target_ready.notify_one();
  }
}

}  // namespace fleet
