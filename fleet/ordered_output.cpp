/*
 * Keeps early results in a ring until their turn; each stored result sets off writing from m_next
 * up to the first gap. Skipped targets take the same path, since a missing number would hold back
 * everything after it.
 */
#include "fleet/ordered_output.h"

#include <utility>

namespace fleet {

OrderedOutput::OrderedOutput(size_t window, Sink sink)
    : m_slots(window == 0 ? 1 : window), m_sink(std::move(sink)) {}

bool OrderedOutput::Deliver(uint64_t sequence, std::string text) {
  return Store(sequence, true, std::move(text));
}

bool OrderedOutput::Skip(uint64_t sequence) { return Store(sequence, false, std::string()); }

bool OrderedOutput::Store(uint64_t sequence, bool write, std::string text) {
  // With window 4 and m_next 10, 13 fits, but 14 would share slot 2 with 10.
  if (sequence < m_next || sequence - m_next >= m_slots.size()) return false;
  Slot& slot = SlotOf(sequence);
  if (slot.done) return false;
  slot.done = true;
  slot.write = write;
  slot.text = std::move(text);
  ++m_waiting;
  WriteWhatIsReady();
  return true;
}

void OrderedOutput::WriteWhatIsReady() {
  for (;;) {
    Slot& slot = SlotOf(m_next);
    if (!slot.done) return;
    if (slot.write) m_sink(slot.text);
    slot = Slot{};
    --m_waiting;
    ++m_next;
  }
}

}  // namespace fleet
