#pragma once
// The framework's settings asset (assets/PellarSettings.json). Only runtimeDebug has a default
// of its own (true); the rest is authored data. RuntimeDebug and DebugView read false when the
// asset is missing, and writing RuntimeDebug is then ignored.
#include <string>

#include "framework/host/ScriptableSettings.h"

namespace Vantor {

enum class TargetFrameRate { ByDevice = -1, Frame60 = 60, Frame120 = 120, Frame240 = 240 };

class PellarSettings : public ScriptableSettings<PellarSettings> {
 public:
  // Lets VDebug::Log and VDebug::LogWarning print.
  static bool RuntimeDebug();
  static void SetRuntimeDebug(bool enabled);
  static bool DebugView();
  static bool EnablePrivacyFirstOpen() { return Instance().enablePrivacyFirstOpen_; }
  static bool EnableMultipleTouch() { return Instance().enableMultipleTouch_; }
  static bool RequireInternet() { return Instance().requireInternet_; }
  static Vantor::TargetFrameRate TargetFrameRate() { return Instance().targetFrameRate_; }
  static const std::string& PrivacyUrl() { return Instance().privacyUrl_; }
  static const std::string& PrivacyTitle() { return Instance().privacyTitle_; }
  static const std::string& PrivacyMessage() { return Instance().privacyMessage_; }

 protected:
  void Read(const eng::JsonReader& asset) override;

 private:
  bool runtimeDebug_ = true;
  bool debugView_ = false;
  bool enablePrivacyFirstOpen_ = false;
  bool enableMultipleTouch_ = false;
  bool requireInternet_ = false;
  Vantor::TargetFrameRate targetFrameRate_ = Vantor::TargetFrameRate::ByDevice;
  std::string privacyUrl_;
  std::string privacyTitle_;
  std::string privacyMessage_;
};

}  // namespace Vantor
