/*
 * Keeps two arrays in step: the heap orders the timers, and each slot records where its timer
 * stands in the heap, so Cancel gets from id to slot to place without a search. Once added, an
 * entry changes place only through Swap, which updates both slots. Cancel and PopExpired both end
 * in RemoveAt, which frees the slot for a later Add.
 */
#include "fleet/timer_heap.h"

#include <utility>

namespace fleet {

// The slot in the low half, its generation (from 1) in the high half: an id
// of a timer gone stays stale after its slot is used again.
TimerHeap::TimerId TimerHeap::MakeId(uint32_t slot, uint32_t generation) {
  return (static_cast<uint64_t>(generation) << 32) | slot;
}

uint32_t TimerHeap::TakeSlot() {
  if (!m_free_slots.empty()) {
    const uint32_t slot = m_free_slots.back();
    m_free_slots.pop_back();
    return slot;
  }
  m_slots.emplace_back();
  return static_cast<uint32_t>(m_slots.size() - 1);
}

TimerHeap::TimerId TimerHeap::Add(int64_t deadline, uint64_t payload) {
  const uint32_t slot = TakeSlot();
  // Taken only after TakeSlot, which may grow m_slots and move its records.
  Slot& record = m_slots[slot];
  ++record.generation;
  if (record.generation == 0) ++record.generation;  // 0 would make a kNoTimer id
  record.live = true;
  record.place = m_heap.size();
  m_heap.push_back(Entry{deadline, m_next_order++, slot, payload});
  SiftUp(record.place);
  return MakeId(slot, record.generation);
}

bool TimerHeap::Cancel(TimerId id) {
  const uint64_t slot = id & 0xFFFFFFFFu;
  const uint32_t generation = static_cast<uint32_t>(id >> 32);
  if (id == kNoTimer || slot >= m_slots.size()) return false;
  const Slot& record = m_slots[slot];
  // The live flag refuses an id whose slot is free but not yet reused, since the generation rises
  // only in Add.
  if (!record.live || record.generation != generation) return false;
  RemoveAt(record.place);
  return true;
}

bool TimerHeap::PopExpired(int64_t now, Expired& out) {
  if (m_heap.empty() || m_heap.front().deadline > now) return false;
  const Entry& earliest = m_heap.front();
  // Copied out before RemoveAt, which overwrites the front entry and clears the slot's live flag.
  out = Expired{MakeId(earliest.slot, m_slots[earliest.slot].generation), earliest.deadline,
                earliest.payload};
  RemoveAt(0);
  return true;
}

void TimerHeap::RemoveAt(size_t place) {
  const uint32_t slot = m_heap[place].slot;
  m_slots[slot].live = false;
  m_free_slots.push_back(slot);
  const size_t last = m_heap.size() - 1;
  if (place != last) Swap(place, last);
  m_heap.pop_back();
  // The entry brought in from the end may belong higher or lower, so both directions are tried; at
  // most one moves it. If the removed entry was itself the last, nothing needs sifting.
  if (place < m_heap.size()) {
    SiftUp(place);
    SiftDown(place);
  }
}

bool TimerHeap::Earlier(size_t a, size_t b) const {
  if (m_heap[a].deadline != m_heap[b].deadline) return m_heap[a].deadline < m_heap[b].deadline;
  return m_heap[a].order < m_heap[b].order;
}

void TimerHeap::Swap(size_t a, size_t b) {
  std::swap(m_heap[a], m_heap[b]);
  m_slots[m_heap[a].slot].place = a;
  m_slots[m_heap[b].slot].place = b;
}

void TimerHeap::SiftUp(size_t place) {
  while (place > 0) {
    const size_t parent = (place - 1) / 2;
    if (!Earlier(place, parent)) return;
    Swap(place, parent);
    place = parent;
  }
}

void TimerHeap::SiftDown(size_t place) {
  for (;;) {
    const size_t left = 2 * place + 1;
    const size_t right = left + 1;
    size_t earliest = place;
    if (left < m_heap.size() && Earlier(left, earliest)) earliest = left;
    if (right < m_heap.size() && Earlier(right, earliest)) earliest = right;
    if (earliest == place) return;
    Swap(place, earliest);
    place = earliest;
  }
}

}  // namespace fleet
