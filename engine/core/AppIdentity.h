#pragma once
// Who the running program is, as far as the engine needs to know: its short name, the title of
// its window, the prefix of its environment variables (PREFIX_HEADLESS, PREFIX_DATA_DIR,
// PREFIX_ASSETS) and the name of its per-user data folder. The program sets its own once at
// start, before anything opens; until then the engine answers neutral defaults.
#include <string>
#include <string_view>

namespace eng {

struct AppIdentity {
  std::string name = "game";
  std::string title = "Game";
  std::string envPrefix = "GAME";
  std::string dataFolderName = "game";

  // The full name of one of the program's environment variables: EnvName("HEADLESS").
  std::string EnvName(std::string_view suffix) const;
  // The value of that variable, empty when it is not set.
  std::string EnvValue(std::string_view suffix) const;

  // A copy of the identity in use (safe from any thread).
  static AppIdentity Current();
  // Replaces the identity for the rest of the process; empty fields keep the neutral default.
  static void Set(AppIdentity identity);
};

}  // namespace eng
