/*
 * Turns typed text into checked values for the cheat panel. The readers build on Trimmed and
 * ReadWholeNumber, and the first failed check decides the message. Format is tested before range,
 * so a later test can rely on the earlier ones. Only ListPictures touches the disk; the others
 * work on the text and limits they are given.
 */
#include "services/cheat/CheatInputs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

namespace nCheat {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int> ReadWholeNumber(std::string_view text) {
  text = Trimmed(text);
  // from_chars accepts a minus sign but not a plus, so the plus is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: a number too large for int sets the error, while "12a" parses as 12 and
  // is caught only because the end was not reached.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Checked<int> ReadLevelNumber(std::string_view text) {
  // Tested apart from the number so that an empty field gets a prompt instead of a complaint about
  // "".
  if (Trimmed(text).empty()) return Checked<int>::Fail("Level: type a level number");
  const auto number = ReadWholeNumber(text);
  if (!number) return Checked<int>::Fail("Level: " + Quoted(Trimmed(text)) + " is not a whole number");
  if (*number < 1) return Checked<int>::Fail("Level: " + std::to_string(*number) + " is not a level (they start at 1)");
  return Checked<int>::Ok(*number);
}

std::string LevelPastCatalogue(int level, long long levelCount) {
  return "Level: " + std::to_string(level) + " is not a level (1 to " + std::to_string(levelCount) + ")";
}

Checked<TubeGridSize> ReadTubeGrid(std::string_view text, int maxBallsPerTube, int levelTubes) {
  std::vector<std::string_view> parts;
  // "4, 2,,5" yields "4", "2" and "5". A missing comma counts as one at the end of the text, so
  // the last part is taken too and start then passes the size, which ends the loop.
  for (size_t start = 0; start <= text.size();) {
    const size_t comma = std::min(text.find(',', start), text.size());
    if (const auto part = Trimmed(text.substr(start, comma - start)); !part.empty()) parts.push_back(part);
    start = comma + 1;
  }
  if (parts.size() < 3)
    return Checked<TubeGridSize>::Fail(
        "Tube grid: three numbers are needed (balls per tube, rows, tubes per row), got " +
                                       std::to_string(parts.size()));
  int values[3] = {};
  for (size_t i = 0; i < 3; ++i) {
    const auto number = ReadWholeNumber(parts[i]);
    if (!number) return Checked<TubeGridSize>::Fail("Tube grid: " + Quoted(parts[i]) + " is not a whole number");
    values[i] = *number;
  }
  const TubeGridSize grid{values[0], values[1], values[2]};
  if (grid.ballsPerTube < 1 || grid.ballsPerTube > maxBallsPerTube)
    return Checked<TubeGridSize>::Fail("Tube grid: balls per tube must be 1 to " + std::to_string(maxBallsPerTube));
  if (grid.rows < 1 || grid.rows > kMaxGridSide || grid.cols < 1 || grid.cols > kMaxGridSide)
    return Checked<TubeGridSize>::Fail("Tube grid: rows and tubes per row must be 1 to " +
                                       std::to_string(kMaxGridSide));
  // Both sides are at most kMaxGridSide by now, so the product cannot overflow. "4,2,5" makes 2 *
  // 5 = 10 tubes: enough for a level of 10, refused for one of 11.
  if (grid.rows * grid.cols < levelTubes)
    return Checked<TubeGridSize>::Fail("Tube grid: " + std::to_string(grid.rows * grid.cols) +
                                       " tubes cannot hold the level's " + std::to_string(levelTubes));
  return Checked<TubeGridSize>::Ok(grid);
}

std::string ReadPath(std::string_view text) {
  text = Trimmed(text);
  // The length test keeps a lone quotation mark from counting as both the opening and the closing
  // one.
  const bool quoted = text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
  if (quoted) text = text.substr(1, text.size() - 2);
  return std::string(text);
}

std::vector<std::string> SkinIdCandidates(std::string_view kind, std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return {};
  // For kind "Ball" and text "gem" the candidates are "Ballgem", "gem" and "ball_gem". Only the
  // kind is lowered; the text keeps its case.
  return {std::string(kind) + std::string(text), std::string(text), Lower(kind) + "_" + std::string(text)};
}

Checked<std::vector<std::filesystem::path>> ListPictures(const std::filesystem::path& folder) {
  using Result = Checked<std::vector<std::filesystem::path>>;
  if (folder.empty()) return Result::Fail("Ball pictures: type the path of a folder");
  std::error_code error;
  // The error_code overload reports a missing or unreadable path as false instead of throwing.
  if (!std::filesystem::is_directory(folder, error))
    return Result::Fail("Ball pictures: " + folder.string() + " is not a folder");
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file(error) && Lower(entry.path().extension().string()) == ".png")
      pictures.push_back(entry.path());
  if (error) return Result::Fail("Ball pictures: " + folder.string() + " cannot be read (" + error.message() + ")");
  if (pictures.empty()) return Result::Fail("Ball pictures: no .png file in " + folder.string());
  // Directory iteration has no guaranteed order, so sorting makes the result repeatable.
  std::sort(pictures.begin(), pictures.end());
  return Result::Ok(std::move(pictures));
}

}  // namespace nCheat
