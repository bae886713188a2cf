/*
 * Keeps a private copy of the command line for the parser and blanks secret values in the original
 * strings. The constructor copies first, then makes two passes over argv: one for values joined by
 * a colon, one for values in an argument of their own. The destructor wipes the copies, so
 * pointers from argv() must not outlive the object.
 */
#include "framework/secret_arguments.h"

#include <cstring>

#include "framework/detached_values.h"
#include "framework/lower_ascii.h"
#include "platform/process.h"
#include "platform/secure_memory.h"

namespace {

// Where the secret value of an argument starts, or nullptr when it has none.
char* SecretValue(char* argument, const char* const* secret_names) {
  if (argument[0] != '-' && argument[0] != '/') return nullptr;
  char* colon = std::strchr(argument, ':');
  if (colon == nullptr) return nullptr;
  // For "-c:public" the colon is at index 2, so the name length is 1 and the result points at
  // "public".
  const size_t name_length = static_cast<size_t>(colon - argument - 1);
  for (const char* const* name = secret_names; *name != nullptr; ++name) {
    if (std::strlen(*name) != name_length) continue;
    bool same = true;
    for (size_t i = 0; same && i < name_length; ++i)
      same = LowerAscii(argument[1 + i]) == (*name)[i];
    if (same) return colon + 1;
  }
  return nullptr;
}

}  // namespace

CSecretArguments::CSecretArguments(int argc, char** argv, const char* const* secret_names) {
  m_copies.reserve(static_cast<size_t>(argc));
  for (int index = 0; index < argc; ++index) m_copies.emplace_back(argv[index]);
  // Pointers are taken once m_copies holds all its strings; a later reallocation could move short
  // strings and leave the pointers dangling.
  for (const std::string& copy : m_copies) m_pointers.push_back(copy.c_str());
  m_pointers.push_back(nullptr);
  for (int index = 1; index < argc; ++index) {
    char* value = SecretValue(argv[index], secret_names);
    if (value != nullptr) platform::HideArgumentText(value, std::strlen(value));
  }
  // "-c public": the value typed after a blank is as secret as "-c:public".
  const auto is_secret = [secret_names](const std::string& name) {
    for (const char* const* secret = secret_names; *secret != nullptr; ++secret) {
      if (name == *secret) return true;
    }
    return false;
  };
  for (const DetachedValue& detached : FindDetachedValues(argc, argv, is_secret)) {
    char* value = argv[detached.value_index];
    platform::HideArgumentText(value, std::strlen(value));
  }
}

CSecretArguments::~CSecretArguments() {
  for (std::string& copy : m_copies) platform::SecureZero(&copy[0], copy.size());
}
