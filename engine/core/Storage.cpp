/*
 * Chooses at compile time between two sets of the same functions. In the browser a write asks the
 * page to save the folder; natively only an optional delay before writes does any work.
 */
#include "engine/core/Storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <chrono>
#include <cstdlib>
#include <thread>
#endif

namespace eng::Storage {

#ifdef __EMSCRIPTEN__

void NoteWritten() {
  // clang-format off
  EM_ASM({ if (Module.saveDataFolder) Module.saveDataFolder(); });
  // clang-format on
}

const char* SqliteJournalMode() { return "DELETE"; }

void WaitBeforeWrite() {}  // one thread: a wait would stop the page

#else

void NoteWritten() {}
const char* SqliteJournalMode() { return "WAL"; }

namespace {

int WriteDelayMilliseconds() {
  const char* text = std::getenv(kWriteDelayVariable);
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Trailing text or an out-of-range number means no delay: "25" gives 25, "25ms" and "10001" give
  // 0.
  return (*end == '\0' && value >= 1 && value <= 10000) ? int(value) : 0;
}

}  // namespace

void WaitBeforeWrite() {
  static const int delay = WriteDelayMilliseconds();
  if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

#endif

}  // namespace eng::Storage
