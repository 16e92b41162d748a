#pragma once
// What the cheat panel's text fields are read as. Every reader answers either a value or one
// line (`error`) saying what is wrong with the text, which the panel shows; none of them throws.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/format/LevelFormat.h"

namespace nCheat {

// A value, or the line the panel says about the text.
template <class T>
using Checked = nDataConfig::Parsed<T>;

// `text` without the blanks at either end.
std::string_view Trimmed(std::string_view text);

// A whole number in decimal (an optional sign, digits only, within int), blanks around allowed.
std::optional<int> ReadWholeNumber(std::string_view text);

// The level as the player sees it: a whole number from 1 on (whether the catalogue has it is
// for the catalogue to say).
Checked<int> ReadLevelNumber(std::string_view text);
// What the panel says of a level number past the catalogue's `levelCount` levels.
std::string LevelPastCatalogue(int level, long long levelCount);

// The capture grid: balls per tube, rows and tubes per row.
struct TubeGridSize {
  int ballsPerTube = 0, rows = 0, cols = 0;
  friend bool operator==(const TubeGridSize&, const TubeGridSize&) = default;
};
inline constexpr int kMaxGridSide = 10;  // rows and tubes per row

// "balls,rows,cols": split at commas, empty parts skipped, the first three read as whole
// numbers. Balls per tube from 1 to `maxBallsPerTube`, rows and tubes per row from 1 to
// kMaxGridSide; a grid smaller than `levelTubes` cannot hold the level on the board.
Checked<TubeGridSize> ReadTubeGrid(std::string_view text, int maxBallsPerTube, int levelTubes);

// A path as typed or pasted: blanks around it dropped, and the quotation marks of a copied path
// ("..." or '...') taken off only when they enclose it.
std::string ReadPath(std::string_view text);

// The skin ids an entry may name, in the order they are looked up: "<Kind>" + text (as in
// "Ball3"), the text itself (a whole id such as "ball_gem"), and "<kind>_" + text (the name,
// "gem"). Empty for a blank entry.
std::vector<std::string> SkinIdCandidates(std::string_view kind, std::string_view text);

// The PNG files of `folder` (".png" in any case), sorted by name, or why there are none.
Checked<std::vector<std::filesystem::path>> ListPictures(const std::filesystem::path& folder);

}  // namespace nCheat
