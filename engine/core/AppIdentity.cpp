/*
 * Holds the one identity of the process behind a mutex. Set fills empty fields from a
 * default-built AppIdentity and then replaces the stored value, while Current hands out a copy, so
 * a caller never reads a field during a change. Each instance builds its variable names from its
 * own prefix.
 */
#include "engine/core/AppIdentity.h"

#include <cstdlib>
#include <mutex>

namespace eng {
namespace {

struct IdentityState {
  std::mutex mutex;  // web workers and tools may ask for paths, and so the identity, from other threads
  AppIdentity identity;
};

IdentityState& State() {
  static IdentityState state;
  return state;
}

void KeepDefaultWhenEmpty(std::string& field, const std::string& fallback) {
  if (field.empty()) field = fallback;
}

}  // namespace

std::string AppIdentity::EnvName(std::string_view suffix) const { return envPrefix + "_" + std::string(suffix); }

std::string AppIdentity::EnvValue(std::string_view suffix) const {
  const char* value = std::getenv(EnvName(suffix).c_str());
  return value ? std::string(value) : std::string();
}

AppIdentity AppIdentity::Current() {
  std::lock_guard lock(State().mutex);
  return State().identity;
}

void AppIdentity::Set(AppIdentity identity) {
  const AppIdentity neutral;
  KeepDefaultWhenEmpty(identity.name, neutral.name);
  KeepDefaultWhenEmpty(identity.title, neutral.title);
  KeepDefaultWhenEmpty(identity.envPrefix, neutral.envPrefix);
  KeepDefaultWhenEmpty(identity.dataFolderName, neutral.dataFolderName);
  // Locked only after the fallbacks are filled in, so readers wait just for the move.
  std::lock_guard lock(State().mutex);
  State().identity = std::move(identity);
}

}  // namespace eng
