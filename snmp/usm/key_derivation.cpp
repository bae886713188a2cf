/*
 * Runs password hashing on helper threads and copes when the system grants none: the
 * std::system_error is swallowed, and a std::thread left unjoinable marks the failure.
 */
#include "snmp/usm/key_derivation.h"

#include <system_error>

namespace snmp {

void derive_side_by_side(const std::function<void()>& first, const std::function<void()>& second) {
  std::thread beside;
  try {
    beside = std::thread(second);
  } catch (const std::system_error&) {
  }
  first();
  if (beside.joinable()) {
    beside.join();
  } else {
    second();
  }
}

KeysDerivedMeanwhile::KeysDerivedMeanwhile(UsmUser* user) {
  if (user == nullptr) return;
  try {
    m_thread = std::thread([user] { user->derive_master_keys(); });
  } catch (const std::system_error&) {
  }
}

// The thread holds only a raw pointer to the user, so the user must outlive this object.
KeysDerivedMeanwhile::~KeysDerivedMeanwhile() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace snmp
