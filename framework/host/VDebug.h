#pragma once
// The framework's log, on the engine's. Log and LogWarning print only while the framework
// settings' runtimeDebug is on; LogError always. With a context tag the text is
// "[" + context + "]</color> " + message, else the message alone; the tag also goes to the
// engine's record.
#include <string>
#include <string_view>

namespace eng {
class Object;
}

namespace Vantor {

struct VDebug {
  static void Log(std::string_view message, std::string_view context = {});
  static void LogWarning(std::string_view message, std::string_view context = {});
  // `contextObject`, when given, is named after the message.
  static void LogError(std::string_view message, std::string_view context = {},
                       const eng::Object* contextObject = nullptr);
  static void LogErrorInstall(std::string_view package);
  static std::string Format(std::string_view message, std::string_view context);
};

}  // namespace Vantor
