#include "app/game/GameOptions.h"

#include <charconv>
#include <string_view>

namespace game {

GameOptions GameOptions::FromArgs(int argc, char** argv) {
  GameOptions options;
  auto fail = [&](std::string why) {
    options.valid = false;
    options.error = std::move(why);
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--data-dir") {
      if (!hasValue) return fail("--data-dir needs a folder"), options;
      options.dataDir = argv[++i];
    } else if (arg == "--level") {
      if (!hasValue) return fail("--level needs a level record file"), options;
      options.levelFile = argv[++i];
    } else if (arg == "--autoplay") {
      if (!hasValue) return fail("--autoplay needs a number of levels"), options;
      const std::string_view value = argv[++i];
      int n = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc() || end != value.data() + value.size() || n <= 0)
        return fail("--autoplay needs a positive number, got " + std::string(value)), options;
      options.autoplay = n;
    } else if (arg == "--demo") {
      options.demo = true;
    }
  }
  return options;
}

}  // namespace game
