// Target lines made ready on a few threads of their own, so that looking up
// the names of thousands of targets never waits for one name at a time: each
// thread cuts a line into words, runs the SET tool's checks (which resolve
// the target's name) and hands back the prepared target.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fleet/prepared_target.h"
#include "fleet/target_file_reader.h"

namespace fleet {

class LinePreparer {
 public:
  // `base` is the command line's SET options; `threads` of at least 1.
  LinePreparer(std::vector<std::string> base, size_t threads);
  ~LinePreparer();
  LinePreparer(const LinePreparer&) = delete;
  LinePreparer& operator=(const LinePreparer&) = delete;

  // A line to prepare, as target number `sequence`.
  void Add(uint64_t sequence, TargetLine line);
  // A prepared target, when one is ready; null otherwise.
  std::unique_ptr<PreparedTarget> Take();
  // Waits at most `milliseconds` for a prepared target to be ready.
  void WaitReady(int milliseconds);
  // Lines added and not yet taken back.
  size_t Pending() const { return m_pending; }

  // One line on the caller's thread.
  static std::unique_ptr<PreparedTarget> PrepareLine(const std::vector<std::string>& base,
                                                     uint64_t sequence, const TargetLine& line);

 private:
  struct Job {
    uint64_t sequence;
    TargetLine line;
  };
  void Work();

  std::vector<std::string> m_base;
  std::mutex m_mutex;
  std::condition_variable m_job_added;
  std::condition_variable m_target_ready;
  std::deque<Job> m_jobs;
  std::deque<std::unique_ptr<PreparedTarget>> m_ready;
  bool m_stopping = false;
  size_t m_pending = 0;  // the caller's thread only
  std::vector<std::thread> m_threads;
};

}  // namespace fleet
