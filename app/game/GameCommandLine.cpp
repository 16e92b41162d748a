/*
 * Parses display and game flags into one LaunchOptions, then checks the game flags against each
 * other.
 */
#include "app/game/GameCommandLine.h"

namespace game {

eng::CommandLine::MainAnswer ReadGameCommandLine(int argc, const char* const* argv, LaunchOptions& options) {
  eng::CommandLine commandLine("tubesort", "Tube Sort: pour the balls from tube to tube until each tube holds one colour.");
  options.app.AddFlags(commandLine.Section("Display flags"));
  options.game.AddFlags(commandLine.Section("Game flags"));
  commandLine.Note(
      "Exit status: 0 done (with --autoplay: every level won), 1 failed while running,\n"
      "2 bad command line, or an unreadable --level or --services file.");
  eng::CommandLine::MainAnswer answer = commandLine.AnswerMain(argc, argv);
  // --help and parse errors already carry a status, so the check below sees only flags that parsed
  // and cannot replace an earlier answer.
  if (answer.exitStatus) return answer;
  if (const std::string problem = options.game.Problem(); !problem.empty()) return commandLine.Refuse(problem);
  return answer;
}

}  // namespace game
