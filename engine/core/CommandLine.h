#pragma once
// The command-line reader shared by the game and its tools. A program declares its flags and
// positional arguments, each with the variable it fills and a line of help; Parse fills the
// variables, and the usage text is generated from the same declarations, so the two cannot
// drift apart.
//
//   --width 300, --width=300   a flag's value is the next argument or follows '='
//   --                         ends the flags: what follows is positional
//   --help, -h                 always known: the program prints its usage and exits 0
//
// A value may not start with "--": "--out --help" is a missing value, not a folder of that name.
// Exit statuses: 0 done, 1 failed at run time, 2 bad command line (kExitUsage).
#include <charconv>
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class CommandLine {
 public:
  static constexpr int kExitOk = 0;
  static constexpr int kExitFailure = 1;
  static constexpr int kExitUsage = 2;

  enum class Outcome { Run, Help, Error };
  struct Result {
    Outcome outcome = Outcome::Run;
    std::string error;  // Error only: one line naming the argument at fault
  };

  // Reads one value's text into its variable; answers an empty string, or what is wrong with it.
  using ValueReader = std::function<std::string(std::string_view text)>;

  // `program` names the program in the usage and in errors; `summary` says what it does.
  CommandLine(std::string program, std::string summary);

  // Flags declared from here on are listed under `title` in the usage.
  CommandLine& Section(std::string title);
  // A flag without a value: sets `target` to true.
  CommandLine& Switch(std::string name, bool& target, std::string help);
  // A flag with a non-empty text value (a file, a folder, a name).
  CommandLine& Text(std::string name, std::string valueName, std::string& target, std::string help);
  // A flag with a number value in [least, most]; whole numbers for integral types.
  template <typename T>
    requires std::is_arithmetic_v<T> && (!std::same_as<T, bool>)
  CommandLine& Number(std::string name, std::string valueName, T& target, std::string help,
                      T least = std::numeric_limits<T>::lowest(), T most = std::numeric_limits<T>::max()) {
    return Value(std::move(name), std::move(valueName), std::move(help), [&target, least, most](std::string_view text) {
      return ReadNumber(text, target, least, most);
    });
  }
  // A flag whose value `read` checks and stores.
  CommandLine& Value(std::string name, std::string valueName, std::string help, ValueReader read);
  // The flag declared last must be given.
  CommandLine& Required();

  // The next positional argument, which must be given.
  CommandLine& Positional(std::string name, std::string& target, std::string help);
  // The next positional argument, which must be one of `choices` (a sub-command).
  CommandLine& Choice(std::string name, std::string& target, std::vector<std::string> choices, std::string help);

  // A paragraph printed after the flags (exit statuses, examples).
  CommandLine& Note(std::string text);

  // Reads the arguments after the program name, filling the declared variables.
  Result Parse(const std::vector<std::string>& args) const;
  Result Parse(int argc, const char* const* argv) const;  // argv[0] is the program itself
  std::string Usage() const;

  // What main() answers for its arguments: the exit status when the program is already done
  // (0 for --help with the usage for stdout; kExitUsage for a bad line, with the error and the
  // usage for stderr), nothing when the program should run.
  struct MainAnswer {
    std::optional<int> exitStatus;
    std::string out;  // for stdout
    std::string err;  // for stderr
  };
  MainAnswer AnswerMain(int argc, const char* const* argv) const;
  // The answer for a bad line found after parsing (flags that do not go together): the error
  // line naming the flag, then the usage.
  MainAnswer Refuse(const std::string& problem) const;
  // Parses main()'s arguments and prints AnswerMain's texts; answers its exit status.
  std::optional<int> ParseMain(int argc, const char* const* argv) const;

  // What is wrong with `text` as a number of type T in [least, most]; empty when it is fine
  // (and `out` holds it).
  template <typename T>
  static std::string ReadNumber(std::string_view text, T& out, T least, T most);

 private:
  struct Flag {
    std::string name;
    std::string valueName;  // empty for a switch
    std::string help;
    std::string section;
    ValueReader read;       // a switch's reader ignores its text
    bool required = false;
  };
  struct Argument {
    std::string name;
    std::string help;
    ValueReader read;
  };
  struct Seen;

  const Flag* FindFlag(std::string_view name) const;
  std::string ReadFlag(const std::vector<std::string>& args, size_t& i, Seen& seen) const;
  std::string ReadArgument(const std::string& text, Seen& seen) const;
  std::string MissingAfterwards(const Seen& seen) const;
  std::string UsageLine() const;

  std::string program_;
  std::string summary_;
  std::string section_;
  std::vector<Flag> flags_;
  std::vector<Argument> arguments_;
  std::vector<std::string> notes_;
};

template <typename T>
std::string CommandLine::ReadNumber(std::string_view text, T& out, T least, T most) {
  const auto show = [](T value) {
    std::ostringstream stream;
    stream << +value;  // + prints a char-sized number as a number
    return stream.str();
  };
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // Read through a wide type so "-3" for an unsigned flag is "below 0", not "not a number".
  using Wide = std::conditional_t<std::is_floating_point_v<T>, double,
                                  std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>>;
  Wide wide{};
  bool negativeUnsigned = false;
  std::from_chars_result read{};
  if constexpr (std::is_unsigned_v<T>) {
    long long signedValue = 0;
    const auto asSigned = std::from_chars(begin, end, signedValue);
    negativeUnsigned = asSigned.ec == std::errc() && asSigned.ptr == end && signedValue < 0;
  }
  if (!negativeUnsigned) read = std::from_chars(begin, end, wide);
  const char* kind = std::is_floating_point_v<T> ? "a number" : "a whole number";
  if (!negativeUnsigned) {
    if (read.ec == std::errc::result_out_of_range) return "out of range";
    if (read.ec != std::errc() || read.ptr != end || text.empty()) return std::string("not ") + kind;
    if constexpr (std::is_floating_point_v<T>)
      if (!std::isfinite(wide)) return std::string("not ") + kind;
  }
  if (negativeUnsigned || wide < static_cast<Wide>(least)) return "must be at least " + show(least);
  if (wide > static_cast<Wide>(most)) return "must be at most " + show(most);
  out = static_cast<T>(wide);
  return {};
}

}  // namespace eng
