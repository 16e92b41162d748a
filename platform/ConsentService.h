#pragma once
// The user-consent platform that must agree before ads are requested. Every completion carries
// an error text, empty on success. Main thread.
#include <functional>
#include <string>

namespace platform {

struct ConsentRequest {
  bool underAgeOfConsent = false;
  // Test mode: the platform treats the device as inside the EEA and as a test device.
  bool testMode = false;
  std::string testDeviceId;
};

class ConsentService {
 public:
  using Done = std::function<void(const std::string& error)>;
  virtual ~ConsentService() = default;

  virtual void RequestInfoUpdate(const ConsentRequest& request, Done onDone) = 0;
  // Loads and shows the consent form when the platform says one is required; otherwise done at once.
  virtual void LoadAndShowFormIfRequired(Done onDone) = 0;
  // Loads a form and shows it even when none is required (the player asked to see it again).
  virtual void LoadForm(Done onLoaded) = 0;
  virtual void ShowForm(Done onDismissed) = 0;
  virtual bool CanRequestAds() = 0;
  // Forgets the stored consent.
  virtual void Reset() = 0;
};

}  // namespace platform
