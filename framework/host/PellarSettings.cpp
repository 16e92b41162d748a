/*
 * Loads the settings asset into fields and guards the debug switches, which touch the instance
 * only once an asset is loaded.
 */
#include "framework/host/PellarSettings.h"

namespace Vantor {

bool PellarSettings::RuntimeDebug() { return IsLoadedFromAsset() && Instance().runtimeDebug_; }

// Changes the loaded instance in memory; the asset is not written.
void PellarSettings::SetRuntimeDebug(bool enabled) {
  if (IsLoadedFromAsset()) Instance().runtimeDebug_ = enabled;
}

bool PellarSettings::DebugView() { return IsLoadedFromAsset() && Instance().debugView_; }

void PellarSettings::Read(const eng::JsonReader& asset) {
  asset.Read("runtimeDebug", runtimeDebug_);
  asset.Read("debugView", debugView_);
  asset.Read("enablePrivacyFirstOpen", enablePrivacyFirstOpen_);
  asset.Read("enableMultipleTouch", enableMultipleTouch_);
  asset.Read("requireInternet", requireInternet_);
  // Checked before the cast so that only the enum's four values are stored: 60 becomes Frame60,
  // while 30 goes to Fail. An absent field keeps the current rate.
  if (const auto rate = asset.Field("targetFrameRate"); rate.Present()) {
    const auto value = rate.Int();
    if (value && (*value == -1 || *value == 60 || *value == 120 || *value == 240))
      targetFrameRate_ = Vantor::TargetFrameRate(*value);
    else if (value)
      rate.Fail("expected -1, 60, 120 or 240, got " + std::to_string(*value));
  }
  asset.Read("privacyUrl", privacyUrl_);
  asset.Read("privacyTitle", privacyTitle_);
  asset.Read("privacyMessage", privacyMessage_);
}

}  // namespace Vantor
