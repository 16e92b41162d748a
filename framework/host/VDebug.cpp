/*
 * Builds the text of a framework log line from message and tag and passes it to the engine's log,
 * asking the settings on every call of the two lower levels while errors skip that question.
 */
#include "framework/host/VDebug.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/host/PellarSettings.h"

namespace Vantor {

std::string VDebug::Format(std::string_view message, std::string_view context) {
  if (context.empty()) return std::string(message);
  // Tag "Ads" with message "ready" gives "[Ads]</color> ready".
  return "[" + std::string(context) + "]</color> " + std::string(message);
}

void VDebug::Log(std::string_view message, std::string_view context) {
  if (PellarSettings::RuntimeDebug()) eng::Log::Info(Format(message, context), context);
}

void VDebug::LogWarning(std::string_view message, std::string_view context) {
  if (PellarSettings::RuntimeDebug()) eng::Log::Warning(Format(message, context), context);
}

void VDebug::LogError(std::string_view message, std::string_view context, const eng::Object* contextObject) {
  std::string text = Format(message, context);
  // An object named "Saver" turns "disk full" into "disk full (Saver)".
  if (contextObject) text += " (" + contextObject->Name() + ")";
  eng::Log::Error(text, context);
}

void VDebug::LogErrorInstall(std::string_view package) {
  eng::Log::Error("Please install " + std::string(package) + " package.");
}

}  // namespace Vantor
