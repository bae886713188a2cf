// The command line with its secrets taken out of sight: the tool reads a
// copy, and the values of secret options (passwords, communities) are
// overwritten in the process's own arguments, which process lists show. The
// copy is wiped when it goes.
#pragma once

#include <string>
#include <vector>

class CSecretArguments {
 public:
  // `secret_names`: lower-case option names whose values are secret, ending
  // with nullptr. An argument is one of them as the parser reads it: a "-" or
  // "/", the name in any case, ":" and the value. Written without ":" and
  // followed by an argument that is no option ("-c public"), that next
  // argument is taken for its value and hidden too.
  CSecretArguments(int argc, char** argv, const char* const* secret_names);
  ~CSecretArguments();
  CSecretArguments(const CSecretArguments&) = delete;
  CSecretArguments& operator=(const CSecretArguments&) = delete;

  const char* const* argv() const { return m_pointers.data(); }

 private:
  std::vector<std::string> m_copies;
  std::vector<const char*> m_pointers;
};
