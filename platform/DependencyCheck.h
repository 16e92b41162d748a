#pragma once
// The analytics backend's check of what it needs on the device, asked once at start-up before
// anything is sent. A check only: nothing is repaired. The answer may arrive on another thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

// "Available", "UnavailableMissing", ...
std::string_view DependencyStatusName(DependencyStatus status);
// The status of that name; nullopt for any other text.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

class DependencyCheck {
 public:
  virtual ~DependencyCheck() = default;

  virtual void CheckDependencies(std::function<void(DependencyStatus)> onDone) = 0;
};

// The stand-in: answers the status it was given (the services file's "firebase" section), at once.
class LocalDependencyCheck : public DependencyCheck {
 public:
  explicit LocalDependencyCheck(DependencyStatus status = DependencyStatus::Available) : status_(status) {}
  void CheckDependencies(std::function<void(DependencyStatus)> onDone) override {
    if (onDone) onDone(status_);
  }

 private:
  DependencyStatus status_;
};

}  // namespace platform
