/*
 * Turns declared flags and positional arguments into filled variables, an error line or a usage
 * text. Each declaration stores a reader that checks one text and writes the caller's variable;
 * Parse walks the arguments once, sends each to ReadFlag or ReadArgument, and then asks
 * MissingAfterwards what was left out. An empty string means success throughout these steps. Usage
 * is built from the same lists, and AnswerMain and ParseMain wrap both for main(). Declarations
 * come before parsing, and their order fixes the order of the positional arguments and of the
 * listing.
 */
#include "engine/core/CommandLine.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {

constexpr std::string_view kHelpFlag = "--help";
constexpr std::string_view kShortHelpFlag = "-h";
constexpr std::string_view kHelpText = "print this help and exit";
// Wider flag names than this get their help on the next line.
constexpr size_t kWidestName = 26;

// A lone "-" is not a flag, so it can be given as a positional argument. A negative number such as
// "-3" does look like one and needs "--" before it to be read as positional.
bool LooksLikeFlag(std::string_view text) { return text.size() > 1 && text.front() == '-' && text != "-"; }
bool IsHelp(std::string_view text) { return text == kHelpFlag || text == kShortHelpFlag; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : std::string(separator)) + item;
  return joined;
}

// One listed entry: the name column, then the help; a help of several lines keeps its column.
void AppendEntry(std::string& out, const std::string& name, const std::string& help, size_t column) {
  out += "  " + name;
  if (name.size() > column) {
    out += "\n" + std::string(column + 2, ' ');
  } else {
    out += std::string(column - name.size(), ' ');
  }
  std::string_view rest = help;
  // Runs at least once, so an entry with an empty help still ends its line.
  for (bool first = true; !rest.empty() || first; first = false) {
    const size_t cut = rest.find('\n');
    if (!first) out += std::string(column + 2, ' ');
    out += "  " + std::string(rest.substr(0, cut)) + "\n";
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
}

}  // namespace

// What one parse has read so far.
struct CommandLine::Seen {
  // Names of the flags met, kept so that required ones can be checked at the end. A flag given
  // twice is read twice, and the later value stays.
  std::vector<std::string> flags;
  size_t arguments = 0;
};

CommandLine::CommandLine(std::string program, std::string summary)
    : program_(std::move(program)), summary_(std::move(summary)) {}

CommandLine& CommandLine::Section(std::string title) {
  section_ = std::move(title);
  return *this;
}

CommandLine& CommandLine::Switch(std::string name, bool& target, std::string help) {
  // The empty value name is what marks a switch for ReadFlag and Usage. The reader keeps a
  // reference to the target, so the variable must outlive every Parse; the same holds for the
  // other declarations that take a target.
  flags_.push_back({std::move(name), "", std::move(help), section_, [&target](std::string_view) {
                      target = true;
                      return std::string();
                    }});
  return *this;
}

CommandLine& CommandLine::Text(std::string name, std::string valueName, std::string& target, std::string help) {
  return Value(std::move(name), std::move(valueName), std::move(help), [&target](std::string_view text) {
    // Reached with "--name=" or with an empty argument after the flag.
    if (text.empty()) return std::string("must not be empty");
    target = std::string(text);
    return std::string();
  });
}

CommandLine& CommandLine::Value(std::string name, std::string valueName, std::string help, ValueReader read) {
  flags_.push_back({std::move(name), std::move(valueName), std::move(help), section_, std::move(read)});
  return *this;
}

CommandLine& CommandLine::Required() {
  // Applies to the last flag in the list, so it must directly follow that flag's declaration; with
  // no flags yet it does nothing.
  if (!flags_.empty()) flags_.back().required = true;
  return *this;
}

CommandLine& CommandLine::Positional(std::string name, std::string& target, std::string help) {
  arguments_.push_back({std::move(name), std::move(help), [&target](std::string_view text) {
                          target = std::string(text);
                          return std::string();
                        }});
  return *this;
}

CommandLine& CommandLine::Choice(std::string name, std::string& target, std::vector<std::string> choices,
                                 std::string help) {
  help += " (" + Join(choices, ", ") + ")";
  // The reader holds its own copy of the choices, since the parameter is gone by the time Parse
  // runs.
  arguments_.push_back({std::move(name), std::move(help), [&target, choices](std::string_view text) {
                          if (std::find(choices.begin(), choices.end(), text) == choices.end())
                            return "must be one of " + Join(choices, ", ");
                          target = std::string(text);
                          return std::string();
                        }});
  return *this;
}

CommandLine& CommandLine::Note(std::string text) {
  notes_.push_back(std::move(text));
  return *this;
}

const CommandLine::Flag* CommandLine::FindFlag(std::string_view name) const {
  for (const Flag& flag : flags_)
    if (flag.name == name) return &flag;
  return nullptr;
}

// Reads the flag at args[i] (and its value), moving i past what it used.
std::string CommandLine::ReadFlag(const std::vector<std::string>& args, size_t& i, Seen& seen) const {
  const std::string_view arg = args[i];
  const size_t equals = arg.find('=');
  // "--width=300" has its '=' at 7, so the name is "--width" and the value "300". Without '=' the
  // position is npos and substr takes the whole argument.
  const std::string_view name = arg.substr(0, equals);
  const Flag* flag = FindFlag(name);
  if (!flag) return "unknown flag " + std::string(name);
  seen.flags.push_back(flag->name);
  if (flag->valueName.empty()) {
    if (equals != std::string_view::npos) return flag->name + " takes no value";
    return flag->read({});
  }
  std::string_view value;
  if (equals != std::string_view::npos) {
    // What follows '=' is passed on as it is, so this form can carry an empty value or one that
    // starts with "--"; the reader decides whether to accept it.
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
    value = args[++i];  // "-3" is a value: only "--x" is taken for the next flag
  } else {
    return flag->name + " needs a value: " + flag->name + " " + flag->valueName;
  }
  if (const std::string problem = flag->read(value); !problem.empty())
    return flag->name + " " + Quoted(value) + ": " + problem;
  return {};
}

std::string CommandLine::ReadArgument(const std::string& text, Seen& seen) const {
  if (seen.arguments >= arguments_.size()) return "unexpected argument " + Quoted(text);
  // The count moves on as the argument is taken, so the next positional text goes to the next
  // declaration.
  const Argument& argument = arguments_[seen.arguments++];
  if (const std::string problem = argument.read(text); !problem.empty())
    return argument.name + " " + Quoted(text) + ": " + problem;
  return {};
}

std::string CommandLine::MissingAfterwards(const Seen& seen) const {
  // Arguments fill up in order, so the count is also the index of the first one not given.
  if (seen.arguments < arguments_.size()) return "missing " + arguments_[seen.arguments].name;
  for (const Flag& flag : flags_)
    if (flag.required && std::find(seen.flags.begin(), seen.flags.end(), flag.name) == seen.flags.end())
      return "missing " + flag.name + " " + flag.valueName;
  return {};
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) const {
  // Help wins over everything else on the line, so "--out --help" never makes a folder.
  for (const std::string& arg : args) {
    // After "--" even "--help" is plain positional text.
    if (arg == "--") break;
    if (IsHelp(arg)) return {Outcome::Help, {}};
  }
  Seen seen;
  bool flagsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string problem;
    // Only the first "--" is swallowed; a second one is read as a positional argument.
    if (!flagsEnded && args[i] == "--") {
      flagsEnded = true;
    } else if (!flagsEnded && LooksLikeFlag(args[i])) {
      problem = ReadFlag(args, i, seen);
    } else {
      problem = ReadArgument(args[i], seen);
    }
    // Stops at the first problem. Variables filled by earlier arguments keep their new values, so
    // the caller must not take an error to mean that nothing changed.
    if (!problem.empty()) return {Outcome::Error, std::move(problem)};
  }
  if (std::string problem = MissingAfterwards(seen); !problem.empty()) return {Outcome::Error, std::move(problem)};
  return {};
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) const {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return Parse(args);
}

std::string CommandLine::UsageLine() const {
  std::string line = "usage: " + program_;
  for (const Argument& argument : arguments_) line += " " + argument.name;
  for (const Flag& flag : flags_)
    if (flag.required) line += " " + flag.name + " " + flag.valueName;
  return line + " [flags]\n";
}

std::string CommandLine::Usage() const {
  std::string out = UsageLine();
  if (!summary_.empty()) out += summary_ + "\n";
  // The help entry sets the least width: "-h" and "--help" with ", " between them make 2 + 6 + 2 =
  // 10.
  size_t column = kHelpFlag.size() + kShortHelpFlag.size() + 2;
  for (const Argument& argument : arguments_) column = std::max(column, argument.name.size());
  for (const Flag& flag : flags_) {
    // The extra 1 is the space before the value name: "--width N" takes 7 + 1 + 1 = 9. Names wider
    // than kWidestName don't stretch the column; AppendEntry breaks the line after them.
    const size_t width = flag.name.size() + (flag.valueName.empty() ? 0 : flag.valueName.size() + 1);
    if (width <= kWidestName) column = std::max(column, width);
  }
  if (!arguments_.empty()) {
    out += "\nArguments:\n";
    for (const Argument& argument : arguments_) AppendEntry(out, argument.name, argument.help, column);
  }
  std::optional<std::string> section;  // the first flag opens its section
  for (const Flag& flag : flags_) {
    // An unset optional differs even from an empty section name, so flags declared without a
    // section still get the "Flags" heading. A heading is printed at each change, so a title used
    // again after another one appears twice.
    if (flag.section != section) {
      section = flag.section;
      out += "\n" + (section->empty() ? std::string("Flags") : *section) + ":\n";
    }
    const std::string name = flag.valueName.empty() ? flag.name : flag.name + " " + flag.valueName;
    AppendEntry(out, name, flag.help + (flag.required ? " (required)" : ""), column);
  }
  if (flags_.empty()) out += "\nFlags:\n";
  AppendEntry(out, std::string(kShortHelpFlag) + ", " + std::string(kHelpFlag), std::string(kHelpText), column);
  for (const std::string& note : notes_) out += "\n" + note + "\n";
  return out;
}

CommandLine::MainAnswer CommandLine::AnswerMain(int argc, const char* const* argv) const {
  const Result result = Parse(argc, argv);
  switch (result.outcome) {
    case Outcome::Run:
      // No exit status means the program goes on; both texts stay empty, so ParseMain prints
      // nothing.
      return {};
    case Outcome::Help:
      return {kExitOk, Usage(), {}};
    case Outcome::Error:
      return Refuse(result.error);
  }
  return Refuse(result.error);
}

CommandLine::MainAnswer CommandLine::Refuse(const std::string& problem) const {
  return {kExitUsage, {}, program_ + ": " + problem + "\n" + Usage()};
}

std::optional<int> CommandLine::ParseMain(int argc, const char* const* argv) const {
  const MainAnswer answer = AnswerMain(argc, argv);
  std::fputs(answer.out.c_str(), stdout);
  std::fputs(answer.err.c_str(), stderr);
  return answer.exitStatus;
}

}  // namespace eng
