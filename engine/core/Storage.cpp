#include "engine/core/Storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::Storage {

#ifdef __EMSCRIPTEN__

void NoteWritten() {
  // clang-format off
  EM_ASM({ if (Module.saveDataFolder) Module.saveDataFolder(); });
  // clang-format on
}

const char* SqliteJournalMode() { return "DELETE"; }

#else

void NoteWritten() {}
const char* SqliteJournalMode() { return "WAL"; }

#endif

}  // namespace eng::Storage
