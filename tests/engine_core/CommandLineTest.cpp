/*
 * Checks a command-line parser from the caller's side: one shared declaration binds flags and
 * arguments to the fields of a Filled, Parse writes into them, and the tests read back the
 * outcome, the error line or the fields. A table of argument lists covers what is accepted and the
 * exact wording of refusals; the other tests cover stored values, a refused value and the usage
 * text. The declaration keeps hold of the caller's variables after it is built, so a Filled has to
 * be alive whenever its line is parsed.
 */
#include "engine/core/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using eng::CommandLine;
using Outcome = CommandLine::Outcome;

// Everything one parse can fill, so each case starts from the same defaults.
struct Filled {
  bool fast = false;
  std::string out;
  // No test passes 540, so finding it after a parse means --width was not stored.
  int width = 540;
  unsigned jobs = 0;
  uint64_t seed = 7;
  double seconds = 0;
  std::string command;
  std::string file;
};

// A tool with a sub-command, a file, a required folder and flags of every kind.
CommandLine ToolLine(Filled& f) {
  CommandLine line("tool", "Does things to a file.");
  // Bare arguments are matched in the order declared: "solve a.json" gives COMMAND solve and FILE
  // a.json. Required() applies to the declaration just before it, here --out, and Section() heads
  // the flags that follow it, so moving either call changes its effect. The numbers closing a
  // Number call are its bounds: --width takes 1 or more, --seconds 0 to 60.
  line.Choice("COMMAND", f.command, {"solve", "report"}, "what to do")
      .Positional("FILE", f.file, "the file to read")
      .Text("--out", "DIR", f.out, "write into DIR")
      .Required()
      .Section("Tuning")
      .Switch("--fast", f.fast, "stop early")
      .Number("--width", "W", f.width, "picture width", 1)
      .Number("--jobs", "N", f.jobs, "threads")
      .Number("--seed", "N", f.seed, "master seed")
      .Number("--seconds", "S", f.seconds, "time limit", 0.0, 60.0)
      .Note("Exit status: 0 done.");
  return line;
}

struct Case {
  // The arguments alone, with no program name in front.
  std::vector<std::string> args;
  Outcome outcome;
  std::string error;  // for errors: the whole line
};

TEST(CommandLine, ReadsFlagsValuesAndArgumentsOrRefusesThemByName) {
  // When several things are missing, one is reported: an empty list lacks COMMAND, FILE and --out,
  // yet answers only "missing COMMAND". A single dash can start a value ("--width -3" reaches the
  // range check), but "--out --fast" counts as a value left out. After a bare "--",
  // "--odd-name.json" is a FILE. 99999999999 is readable but above the int limit, so that limit is
  // named; 99999999999999999999 does not fit even 64 bits and is just out of range.
  const std::vector<Case> cases = {
      {{"solve", "a.json", "--out", "o"}, Outcome::Run, ""},
      {{"--out=o", "report", "a.json", "--fast"}, Outcome::Run, ""},
      {{"solve", "--out", "o", "--", "--odd-name.json"}, Outcome::Run, ""},
      {{"--help"}, Outcome::Help, ""},
      {{"-h"}, Outcome::Help, ""},
      // help wins over errors on the same line, and a value is never "--help"
      {{"solve", "--width", "x", "--help"}, Outcome::Help, ""},
      {{"--out", "--help"}, Outcome::Help, ""},
      {{"solve", "a.json", "--out", "o", "--bogus"}, Outcome::Error, "unknown flag --bogus"},
      {{"solve", "a.json", "--out", "o", "-x"}, Outcome::Error, "unknown flag -x"},
      {{"solve", "a.json", "--out"}, Outcome::Error, "--out needs a value: --out DIR"},
      {{"solve", "a.json", "--out", "--fast"}, Outcome::Error, "--out needs a value: --out DIR"},
      {{"solve", "a.json", "--out="}, Outcome::Error, "--out \"\": must not be empty"},
      {{"solve", "a.json"}, Outcome::Error, "missing --out DIR"},
      {{"solve", "--out", "o"}, Outcome::Error, "missing FILE"},
      {{}, Outcome::Error, "missing COMMAND"},
      {{"fly", "a.json", "--out", "o"}, Outcome::Error, "COMMAND \"fly\": must be one of solve, report"},
      {{"solve", "a.json", "b.json", "--out", "o"}, Outcome::Error, "unexpected argument \"b.json\""},
      {{"solve", "a.json", "--out", "o", "--fast=yes"}, Outcome::Error, "--fast takes no value"},
      {{"solve", "a.json", "--out", "o", "--width", "-3"}, Outcome::Error, "--width \"-3\": must be at least 1"},
      {{"solve", "a.json", "--out", "o", "--width", "x"}, Outcome::Error, "--width \"x\": not a whole number"},
      {{"solve", "a.json", "--out", "o", "--width", "5x"}, Outcome::Error, "--width \"5x\": not a whole number"},
      {{"solve", "a.json", "--out", "o", "--width", "1.5"}, Outcome::Error, "--width \"1.5\": not a whole number"},
      {{"solve", "a.json", "--out", "o", "--width", "99999999999"}, Outcome::Error,
       "--width \"99999999999\": must be at most 2147483647"},
      {{"solve", "a.json", "--out", "o", "--seed", "99999999999999999999"}, Outcome::Error,
       "--seed \"99999999999999999999\": out of range"},
      {{"solve", "a.json", "--out", "o", "--jobs", "-1"}, Outcome::Error, "--jobs \"-1\": must be at least 0"},
      {{"solve", "a.json", "--out", "o", "--seconds", "61"}, Outcome::Error, "--seconds \"61\": must be at most 60"},
      {{"solve", "a.json", "--out", "o", "--seconds", "nan"}, Outcome::Error, "--seconds \"nan\": not a number"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += " " + arg;
    // The rows share the same two checks, so the arguments in the trace are what tells which row
    // failed.
    SCOPED_TRACE("args:" + shown);
    Filled filled;
    const CommandLine::Result result = ToolLine(filled).Parse(c.args);
    EXPECT_EQ(result.outcome, c.outcome);
    // Compared for Run and Help too, so those outcomes have to leave the error empty.
    EXPECT_EQ(result.error, c.error);
  }
}

TEST(CommandLine, FillsEachDeclaredVariable) {
  Filled f;
  // Parse works on a const line: the values land in f, not in the CommandLine.
  const CommandLine line = ToolLine(f);
  // Stops here if the parse is refused, since the fields would then hold defaults. Both spellings
  // of a flag reach the same variable: --width=300 is replaced by the later --width 320. The seed
  // is the greatest uint64_t, which a detour through a double or a signed type would change.
  ASSERT_EQ(line.Parse({"report", "map.json", "--out", "o", "--fast", "--width=300", "--jobs", "4", "--seed",
                        "18446744073709551615", "--seconds", "2.5", "--width", "320"})
                .outcome,
            Outcome::Run);
  EXPECT_EQ(f.command, "report");
  EXPECT_EQ(f.file, "map.json");
  EXPECT_EQ(f.out, "o");
  EXPECT_TRUE(f.fast);
  EXPECT_EQ(f.width, 320);  // the last one given counts
  EXPECT_EQ(f.jobs, 4u);
  EXPECT_EQ(f.seed, UINT64_MAX);
  EXPECT_DOUBLE_EQ(f.seconds, 2.5);
}

TEST(CommandLine, ABadValueLeavesTheVariableAlone) {
  Filled f;
  // Zero is below the minimum of 1, so the bounds have to be checked before the variable is
  // written.
  EXPECT_EQ(ToolLine(f).Parse({"solve", "a", "--out", "o", "--width", "0"}).outcome, Outcome::Error);
  EXPECT_EQ(f.width, 540);
}

TEST(CommandLine, TheUsageListsEveryDeclarationInItsSection) {
  Filled f;
  const std::string usage = ToolLine(f).Usage();
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins so. Optional flags are folded into [flags], while the required --out is spelled
  // out.
  EXPECT_EQ(usage.rfind("usage: tool COMMAND FILE --out DIR [flags]\nDoes things to a file.\n", 0), 0u) << usage;
  // Each fragment is looked up on its own, which leaves spacing and order free. The -h, --help
  // entry comes from CommandLine itself, as ToolLine declares no such flag.
  for (const char* expected : {"\nArguments:\n", "  COMMAND", "what to do (solve, report)", "  FILE", "\nFlags:\n",
                               "  --out DIR", "write into DIR (required)", "\nTuning:\n", "  --fast", "  --width W",
                               "  --seconds S", "  -h, --help", "\nExit status: 0 done.\n"})
    EXPECT_NE(usage.find(expected), std::string::npos) << expected << "\n" << usage;
  // Sections keep their order: the required folder before the tuning flags.
  EXPECT_LT(usage.find("--out DIR "), usage.find("\nTuning:\n"));
  EXPECT_LT(usage.find("\nTuning:\n"), usage.find("--fast"));
}

TEST(CommandLine, AHelpOfSeveralLinesKeepsItsColumn) {
  bool flag = false;
  CommandLine line("p", "");
  line.Switch("--long", flag, "first line\nsecond line");
  const std::string usage = line.Usage();
  const size_t first = usage.find("first line");
  const size_t second = usage.find("second line");
  // Without this stop, npos would go into the subtraction below and give a meaningless column.
  ASSERT_NE(second, std::string::npos) << usage;
  // The column is the distance from the line break before the text: a break at 20 and text at 31
  // give 10. With no break before it, npos wraps round and the result is the plain index, which is
  // still the right column.
  const size_t firstColumn = first - usage.rfind('\n', first) - 1;
  const size_t secondColumn = second - usage.rfind('\n', second) - 1;
  EXPECT_EQ(firstColumn, secondColumn) << usage;
}

}  // namespace
