// Deadlines of many exchanges: earliest first, each one cancellable.
//
// A binary min-heap of (deadline, order of adding) with a slot per timer that
// knows the timer's place in the heap: adding, cancelling and taking the
// earliest are O(log n), finding the earliest deadline O(1). Timers with the
// same deadline come out in the order they were added. Times are the
// caller's (for example microseconds of a monotonic clock); the heap reads no
// clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fleet {

class TimerHeap {
 public:
  using TimerId = uint64_t;  // never 0, never reused while the heap lives
  static constexpr TimerId kNoTimer = 0;

  struct Expired {
    TimerId id = kNoTimer;
    int64_t deadline = 0;
    uint64_t payload = 0;  // what the caller asked to be told (an exchange's number)
  };

  TimerId Add(int64_t deadline, uint64_t payload);
  // False when the timer has fired or was cancelled already.
  bool Cancel(TimerId id);

  bool Empty() const { return m_heap.empty(); }
  size_t Size() const { return m_heap.size(); }
  // The earliest deadline; only when not Empty().
  int64_t EarliestDeadline() const { return m_heap.front().deadline; }
  // Takes the earliest timer when its deadline is at or before `now`.
  bool PopExpired(int64_t now, Expired& out);

 private:
  struct Entry {
    int64_t deadline;
    uint64_t order;  // ties: first added, first out
    uint32_t slot;
    uint64_t payload;
  };
  struct Slot {
    uint32_t generation = 0;
    size_t place = 0;  // index in m_heap while live
    bool live = false;
  };

  static TimerId MakeId(uint32_t slot, uint32_t generation);
  bool Earlier(size_t a, size_t b) const;
  void Swap(size_t a, size_t b);
  void SiftUp(size_t place);
  void SiftDown(size_t place);
  void RemoveAt(size_t place);
  uint32_t TakeSlot();

  std::vector<Entry> m_heap;
  std::vector<Slot> m_slots;
  std::vector<uint32_t> m_free_slots;
  uint64_t m_next_order = 0;
};

}  // namespace fleet
