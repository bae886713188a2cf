// Results in file order: targets finish in any order, each tagged with its
// sequence number (0 for the first target of the file, then 1, 2 ...); a
// result is written as soon as every earlier one has been, so the output reads
// as the file does.
//
// At most `window` results wait at any time: a sequence number at or beyond
// NextToWrite() + window is refused, so memory stays bounded by the window of
// targets in flight (the caller starts target n only when n < NextToWrite()
// + window).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fleet {

class OrderedOutput {
 public:
  using Sink = std::function<void(const std::string& text)>;

  // `window` of at least 1; `sink` receives each text in order.
  OrderedOutput(size_t window, Sink sink);

  // The result of target `sequence`; false (and nothing kept) when it is
  // outside the window or was delivered before.
  bool Deliver(uint64_t sequence, std::string text);
  // Target `sequence` is done with nothing to write (a success under -q).
  bool Skip(uint64_t sequence);

  uint64_t NextToWrite() const { return m_next; }
  size_t Waiting() const { return m_waiting; }
  size_t Window() const { return m_slots.size(); }

 private:
  struct Slot {
    bool done = false;
    bool write = false;  // false: done with nothing to write
    std::string text;
  };

  bool Store(uint64_t sequence, bool write, std::string text);
  void WriteWhatIsReady();
  Slot& SlotOf(uint64_t sequence) { return m_slots[sequence % m_slots.size()]; }

  std::vector<Slot> m_slots;  // a ring: sequence n lives at n % window
  Sink m_sink;
  uint64_t m_next = 0;
  size_t m_waiting = 0;
};

}  // namespace fleet
