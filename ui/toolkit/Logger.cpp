/*
 * Passes messages to the engine's info log inside green colour tags, unless logging is off.
 */
#include "ui/toolkit/Logger.h"

#include <string>

#include "engine/core/Log.h"

namespace lib::tarn::nLogger {

void L::Log(std::string_view message) {
  if (!EnableLog) return;
  eng::Log::Info("<color=green>" + std::string(message) + "</color>");
}

}  // namespace lib::tarn::nLogger
