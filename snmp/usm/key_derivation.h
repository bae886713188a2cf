// Where turning passwords into keys runs: the hashing of a password takes
// milliseconds, so two of them run side by side, and a request derives them
// while its discovery travels. Every thread the engine starts is here.
#pragma once

#include <functional>
#include <thread>

#include "snmp/usm/usm_user.h"

namespace snmp {

// Runs `first` on this thread and `second` on a thread of its own, side by
// side; both have ended when it returns. Without a thread, one after the other.
void derive_side_by_side(const std::function<void()>& first, const std::function<void()>& second);

// Turns a user's passwords into keys (UsmUser::derive_master_keys) on a
// thread of its own while this thread sleeps in the wait for the network;
// waits for it when it goes out of scope. (Measured: started so, the two
// hashes mostly run side by side; hashed from the thread that also sends,
// they mostly take turns on one CPU.) Without a thread, or without a user,
// nothing runs: keys_for derives the keys at first use.
class KeysDerivedMeanwhile {
 public:
  explicit KeysDerivedMeanwhile(UsmUser* user);
  ~KeysDerivedMeanwhile();
  KeysDerivedMeanwhile(const KeysDerivedMeanwhile&) = delete;
  KeysDerivedMeanwhile& operator=(const KeysDerivedMeanwhile&) = delete;

 private:
  std::thread m_thread;
};

}  // namespace snmp
