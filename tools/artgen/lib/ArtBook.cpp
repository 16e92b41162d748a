/*
 * Draws the picture of each ball, tube, lid and theme in the item catalogues, plus a shop preview
 * for each, and writes them as PNG files with an optional JSON side file. DrawAllItems loads the
 * catalogues, then the Draw functions pick a style per item on the calling thread and queue one
 * job each; nothing is rendered until RunJobs spreads the queue over threads. Jobs hold a
 * reference to the one Writer, which must outlive them and whose counters become the report's
 * totals once the threads have joined.
 */
#include "tools/artgen/lib/ArtBook.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>
#include <map>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"
#include "tools/artgen/lib/BallArt.h"
#include "tools/artgen/lib/LidArt.h"
#include "tools/artgen/lib/Shapes.h"
#include "tools/artgen/lib/ThemeArt.h"
#include "tools/artgen/lib/TubeArt.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;
using nDataConfig::nItemConfig::BallConfig;
using nDataConfig::nItemConfig::ItemPicture;
using nDataConfig::nItemConfig::LidConfig;
using nDataConfig::nItemConfig::ThemeConfig;
using nDataConfig::nItemConfig::TubeConfig;

// ---- styles of the shipped items ------------------------------------------------------------

const std::map<std::string, BallStyle> kBallStyles = {
    {"ball_classic", BallStyle::Glossy}, {"ball_symbols", BallStyle::Symbol}, {"ball_pastel", BallStyle::Satin},
    {"ball_gem", BallStyle::Gem},        {"ball_billiard", BallStyle::Billiard}, {"ball_neon", BallStyle::Neon},
    {"ball_marble", BallStyle::Marble},  {"ball_candy", BallStyle::Candy},   {"ball_planet", BallStyle::Planet}};
const std::map<std::string, TubeStyle> kTubeStyles = {
    {"tube_classic", TubeStyle::Clear}, {"tube_frost", TubeStyle::Frost},     {"tube_lab", TubeStyle::Lab},
    {"tube_gold", TubeStyle::Gold},     {"tube_crystal", TubeStyle::Crystal}, {"tube_flask", TubeStyle::Flask},
    {"tube_neon", TubeStyle::Neon}};
// No entry is called classic here: a lid missing from this table is drawn as Cork, the same style
// as lid_cork.
const std::map<std::string, LidStyle> kLidStyles = {
    {"lid_cork", LidStyle::Cork}, {"lid_red", LidStyle::Red},     {"lid_silver", LidStyle::Silver},
    {"lid_gold", LidStyle::Gold}, {"lid_glass", LidStyle::Glass}, {"lid_wood", LidStyle::Wood},
    {"lid_rubber", LidStyle::Rubber}};
const std::map<std::string, ThemeStyle> kThemeStyles = {
    {"theme_classic", ThemeStyle::Dusk}, {"theme_sunset", ThemeStyle::Sunset}, {"theme_ocean", ThemeStyle::Ocean},
    {"theme_forest", ThemeStyle::Forest}, {"theme_candy", ThemeStyle::Candy},  {"theme_night", ThemeStyle::Night},
    {"theme_aurora", ThemeStyle::Aurora}, {"theme_royal", ThemeStyle::Royal},  {"theme_geo", ThemeStyle::Geo}};

// Runs while jobs are being queued, on one thread, which is why the plain counter in the report
// needs no lock. Calling it from inside a job would make that increment a data race.
template <class Style>
Style StyleOf(const std::map<std::string, Style>& styles, const std::string& itemId, Style fallback, ArtReport& report) {
  if (auto it = styles.find(itemId); it != styles.end()) return it->second;
  eng::Log::Warning("Item \"" + itemId + "\" has no picture style of its own: drawn in the classic style");
  ++report.unstyled;
  return fallback;
}

// Shop previews are small pictures looked at for a moment: stored in steps of this many levels
// per channel, without dither, they take a fraction of the download and look the same.
constexpr int kPreviewLevelStep = 4;

// ---- writing --------------------------------------------------------------------------------

struct Placement {
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top
  // Exact float comparison works because untouched fields still hold the very same literals. The
  // numbers repeat the initialisers above, so change both together, or ordinary pictures start
  // getting a side file.
  bool IsDefault() const {
    return pixelsPerUnit == 100 && pivot.x == 0.5f && pivot.y == 0.5f && border[0] == 0 && border[1] == 0 &&
           border[2] == 0 && border[3] == 0;
  }
};

// Writes pictures; safe to use from several drawing threads at once.
class Writer {
 public:
  explicit Writer(fs::path root) : root_(std::move(root)) {}

  // A picture without a path is skipped and counted neither as written nor as failed; any other
  // call adds one to exactly one of the two counters. A picture counts as written only if its PNG
  // and, where it has one, its side file both succeeded.
  void Write(const ItemPicture& picture, const Raster& raster, const Placement& placement = {}, int levelStep = 1) {
    if (picture.Empty()) return;
    const fs::path png = root_ / (picture.Path() + ".png");
    const fs::path meta = root_ / (picture.Path() + ".meta.json");
    std::error_code ignored;
    {
      // Folders are made one thread at a time; sibling items share their parents.
      std::lock_guard lock(folders_);
      // The error code is not looked at: whether the picture counts as a failure is decided by the
      // writes that follow.
      fs::create_directories(png.parent_path(), ignored);
    }
    bool ok = raster.SavePng(png, levelStep);
    if (placement.IsDefault()) {
      // An earlier run may have left a side file from when this picture had a special placement;
      // leaving it would pair the new PNG with old values.
      fs::remove(meta, ignored);
    } else {
      nlohmann::json json = {{"pixelsPerUnit", placement.pixelsPerUnit},
                             {"pivot", {placement.pivot.x, placement.pivot.y}},
                             {"border", {placement.border[0], placement.border[1], placement.border[2], placement.border[3]}}};
      std::ofstream out(meta);
      out << json.dump(2) << "\n";
      ok = ok && bool(out);
    }
    if (ok) {
      ++pictures_;
    } else {
      eng::Log::Error("Could not write the picture " + picture.Path());
      ++failures_;
    }
  }

  int Pictures() const { return pictures_; }
  int Failures() const { return failures_; }

 private:
  fs::path root_;
  std::mutex folders_;
  // Atomic because Write is called from several jobs at once, and the folder lock does not cover
  // the counting.
  std::atomic<int> pictures_ = 0;
  std::atomic<int> failures_ = 0;
};

// One drawing job per item; the jobs share nothing but the writer.
using Jobs = std::vector<std::function<void()>>;

// Threads share one index, and each next++ hands out a different job, so a thread that finishes
// early simply takes the next one. Joining before returning keeps `next`, `jobs` and whatever the
// jobs refer to alive for as long as a thread may use them.
void RunJobs(const Jobs& jobs) {
  std::atomic<size_t> next = 0;
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1. The
  // caller works too, so a count of 8 starts 7 threads, and a count of 1 starts none and runs
  // every job right here.
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < count; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
}

// A soft shadow of a picture, drawn under it.
void DrawWithShadow(Raster& target, const Raster& picture, float x, float y, float scale = 1) {
  // Blur and offset follow the picture's width: a 92-pixel ball at scale 1 is blurred by 4.6 and
  // its shadow lands 1.84 pixels right and 4.6 down.
  const Raster shadow = picture.Blurred(float(picture.W()) * 0.05f).Silhouette(Col(0.02f, 0.02f, 0.08f, 1), 0.45f);
  target.DrawScaled(shadow, x + float(picture.W()) * scale * 0.02f, y + float(picture.W()) * scale * 0.05f, scale);
  target.DrawScaled(picture, x, y, scale);
}

// Rounded corners and a thin light edge for full-frame previews.
void RoundPreview(Raster& picture) {
  // Only the width is measured, so the picture must be square. For a 256-pixel theme preview the
  // corner radius is 28.16.
  const float S = float(picture.W()), radius = S * 0.11f;
  picture.MaskAlpha([&](Vec2 p) { return Cover(RoundBoxSd(p, {S / 2, S / 2}, {S / 2 - 1, S / 2 - 1}, radius)); });
  picture.Paint(picture.All(), [&](Vec2 p) {
    const float d = RoundBoxSd(p, {S / 2, S / 2}, {S / 2 - 1, S / 2 - 1}, radius);
    // The distance is negative inside the shape, so this covers d from -2.5 to -0.5: a line about
    // two pixels wide lying just within the rounded edge.
    return Cover(std::abs(d + 1.5f) - 1.0f);
  }, [&](Vec2) { return Col(1, 1, 1, 0.35f); });
}

// ---- balls ----------------------------------------------------------------------------------

void DrawBalls(Writer& writer, ArtReport& report, Jobs& jobs) {
  // 128 / 1.1 is about 116.4 pixels per unit, so the whole picture, including its thin empty
  // margin, spans 1.1 world units.
  const Placement ball{kBallPixels / kBallWorldSize};
  for (const auto& config : BallConfig::GetAll()) {
    const BallStyle style = StyleOf(kBallStyles, config->itemId, BallStyle::Glossy, report);
    // `config` and `style` are copied because the loop variables are gone by the time the job
    // runs. The report is deliberately not captured: jobs must not touch its unguarded counters.
    jobs.push_back([&writer, config, style, ball] {
    // Ball ids start at 1 and index ballByIds directly, so it needs an entry for MaxBallId()
    // itself.
    for (int id = 1; id <= config->MaxBallId(); ++id)
      writer.Write(config->ballByIds[size_t(id)], RenderBall(style, FromColor(config->GetBallColor(id)), id, kBallPixels), ball);
    writer.Write(config->coverImg, RenderCover(style, kBallPixels), ball);
    // Preview: three of its balls in a little pyramid.
    Raster preview(kPreviewSize, kPreviewSize);
    // The lower pictures span x 10 to 102 and 98 to 190; the upper one starts at 54, midway
    // between them. It comes last in the array so that it is drawn over both.
    const int size = 92;
    const int ids[3] = {1, 2, std::min(4, config->MaxBallId())};
    const Vec2 at[3] = {{10, 96}, {98, 96}, {54, 20}};
    for (int i = 0; i < 3; ++i) {
      // Clamps the first two ids as well: a set with a single colour shows ball 1 three times, and
      // a set of three shows 1, 2 and 3.
      const int id = std::min(ids[i], config->MaxBallId());
      DrawWithShadow(preview, RenderBall(style, FromColor(config->GetBallColor(id)), id, size), at[i].x, at[i].y);
    }
    writer.Write(config->previewImg, preview, {}, kPreviewLevelStep);
    });
  }
}

// ---- tubes ----------------------------------------------------------------------------------

Raster TubeWithBalls(TubeStyle style, const TubeConfig& config, int capacity, const std::vector<int>& balls,
                     float pixelsPerUnit) {
  const TubeBands bands = BandsOf(style, config.tubeCreative);
  const float height = config.PictureHeight(capacity);
  Raster tube = RenderTube(style, config.tubeWidth, height, pixelsPerUnit, bands);
  // Balls inside a tube preview take their colours from the first ball item, whichever tube is
  // drawn; with no ball item they are all one red. This is read inside a job, so the ball
  // catalogue must be loaded before RunJobs.
  const auto classic = BallConfig::First();
  const int size = int(std::lround(kBallWorldSize * pixelsPerUnit));
  for (size_t i = 0; i < balls.size(); ++i) {
    const Col color = classic ? FromColor(classic->GetBallColor(balls[i])) : Hex(0xE8303A);
    // Heights are measured up from the tube's bottom while picture rows count down, hence the
    // subtraction. The list therefore runs from the lowest ball to the highest, 1.2 units apart.
    const float cy = float(tube.H()) - (kFirstBallHeight + 1.2f * float(i)) * pixelsPerUnit;
    tube.DrawOver(RenderBall(BallStyle::Glossy, color, balls[i], size), int(std::lround(tube.W() / 2.0f - size / 2.0f)),
                  int(std::lround(cy - size / 2.0f)));
  }
  return tube;
}

void DrawTubes(Writer& writer, ArtReport& report, Jobs& jobs) {
  for (const auto& config : TubeConfig::GetAll()) {
    const TubeStyle style = StyleOf(kTubeStyles, config->itemId, TubeStyle::Clear, report);
    jobs.push_back([&writer, config, style] {
    const TubeBands bands = BandsOf(style, config->tubeCreative);
    // Whole pixels per band; the fixed bands round down so that they never outgrow the
    // smallest tube the game draws.
    const float bottom = std::floor(bands.bottom * kTubePixelsPerUnit);
    // The middle band is rounded to the nearest pixel rather than down, as it is not one of the
    // fixed bands. Height is then rebuilt from the three whole-pixel bands, so the borders set
    // below fall on the band edges.
    const float middle = std::round(bands.middle * kTubePixelsPerUnit);
    const float top = std::floor(bands.top * kTubePixelsPerUnit);
    const float height = (bottom + middle + top) / kTubePixelsPerUnit;
    const Raster tube = RenderTube(style, config->tubeWidth, height, kTubePixelsPerUnit, bands);
    Placement placement{kTubePixelsPerUnit, {0.5f, 0.0f}};
    // Leaves a narrow strip between the side borders: a tube 150 pixels wide gets 74 on each side
    // and 2 in the middle, one of 151 gets 74 and 3.
    const float side = std::floor(tube.W() / 2.0f) - 1;
    placement.border[0] = side, placement.border[1] = bottom, placement.border[2] = side, placement.border[3] = top;
    writer.Write(config->tubeImg, tube, placement);
    // Preview: a tube of three with a few balls in it.
    const float ppu = float(kPreviewSize - 12) / config->PictureHeight(3);
    const Raster filled = TubeWithBalls(style, *config, 3, {1, 2, 4}, ppu);
    Raster preview(kPreviewSize, kPreviewSize);
    preview.DrawOver(filled, (kPreviewSize - filled.W()) / 2, (kPreviewSize - filled.H()) / 2);
    writer.Write(config->previewImg, preview, {}, kPreviewLevelStep);
    });
  }
}

// ---- lids -----------------------------------------------------------------------------------

void DrawLids(Writer& writer, ArtReport& report, Jobs& jobs) {
  const Placement lid{float(kLidWidth) / kLidWorldWidth};
  for (const auto& config : LidConfig::GetAll()) {
    const LidStyle style = StyleOf(kLidStyles, config->itemId, LidStyle::Cork, report);
    jobs.push_back([&writer, config, style, lid] {
    const Raster picture = RenderLid(style, kLidWidth, kLidHeight);
    writer.Write(config->lidImg, picture, lid);
    // Preview: the lid closing the top of a classic tube.
    const float ppu = 112;
    // A default-constructed config supplies the tube width, so lid previews do not depend on the
    // tube catalogue.
    const TubeConfig plain;
    const Raster tube = RenderTube(TubeStyle::Clear, plain.tubeWidth, 2.2f, ppu, BandsOf(TubeStyle::Clear, false));
    Raster preview(kPreviewSize, kPreviewSize);
    const int tubeTop = 86;
    // The tube is rendered about 246 pixels high, but only 114 rows fit below row 86, so the crop
    // keeps its upper part and lets it run off the bottom edge.
    preview.DrawOver(tube.Cropped(0, 0, tube.W(), kPreviewSize - tubeTop), (kPreviewSize - tube.W()) / 2, tubeTop);
    const float lidScale = float(kPreviewSize - 16) / float(kLidWidth);
    // The two half-height terms together lift the lid by its full scaled height, and 0.1 unit
    // lowers it onto the tube. With a scale of 184 / 208 the lid is about 42.5 pixels high, starts
    // at row 54.7 and ends at 97.2, overlapping the tube's top by 11.2 pixels.
    const float lidY = float(tubeTop) - float(kLidHeight) * lidScale * 0.5f + 0.1f * ppu - float(kLidHeight) * lidScale * 0.5f;
    DrawWithShadow(preview, picture, 8, lidY, lidScale);
    writer.Write(config->previewImg, preview, {}, kPreviewLevelStep);
    });
  }
}

// ---- themes ---------------------------------------------------------------------------------

void DrawThemes(Writer& writer, ArtReport& report, Jobs& jobs) {
  for (const auto& config : ThemeConfig::GetAll()) {
    const ThemeStyle style = StyleOf(kThemeStyles, config->itemId, ThemeStyle::Dusk, report);
    jobs.push_back([&writer, config, style] {
    Raster preview;
    // Each case must assign `preview`, since the steps after the switch round and save it whatever
    // the fill; a new kind of fill needs its own case here.
    switch (FillOf(style)) {
      case ThemeFill::Screen: {
        writer.Write(config->themeImg, RenderTheme(style, kThemeWidth, kThemeHeight));
        const int S = kThemePreviewSize;
        // Multiplying before dividing matters in integers: 256 * 960 / 540 gives 455, whereas 960
        // / 540 on its own would be 1. The square is then cut from the middle, starting at row 99.
        const Raster tall = RenderTheme(style, S, S * kThemeHeight / kThemeWidth);
        preview = tall.Cropped(0, (tall.H() - S) / 2, S, S);
        break;
      }
      case ThemeFill::Tile: {
        const Raster tile = RenderTheme(style, kThemeTile, kThemeTile);
        writer.Write(config->themeImg, tile);
        preview = Raster(kThemePreviewSize, kThemePreviewSize);
        // Half size makes a tile 120 pixels wide, so copies start at 0, 120 and 240 in both
        // directions and the repeat is visible; the last row and column show only 16 pixels.
        const float scale = 0.5f;
        for (float y = 0; y < kThemePreviewSize; y += kThemeTile * scale)
          for (float x = 0; x < kThemePreviewSize; x += kThemeTile * scale) preview.DrawScaled(tile, x, y, scale);
        break;
      }
      case ThemeFill::Frame: {
        Placement placement;
        const float b = float(kThemeFrameBorder);
        placement.border[0] = placement.border[1] = placement.border[2] = placement.border[3] = b;
        writer.Write(config->themeImg, RenderTheme(style, kThemeFrame, kThemeFrame, kThemeFrameBorder), placement);
        // Rendered afresh instead of shrunk, with its own border of 256 * 3 / 16 = 48 pixels; that
        // is a thinner share of the picture than the 120 of 512 in the real frame.
        preview = RenderTheme(style, kThemePreviewSize, kThemePreviewSize, kThemePreviewSize * 3 / 16);
        break;
      }
    }
    RoundPreview(preview);
    writer.Write(config->previewImg, preview, {}, kPreviewLevelStep);
    });
  }
}

}  // namespace

// Unlike StyleOf, the two lookups here neither warn nor fall back, so a caller can tell an item
// without a style from one drawn in the classic style.
std::optional<BallStyle> ShippedBallStyle(const std::string& itemId) {
  if (auto it = kBallStyles.find(itemId); it != kBallStyles.end()) return it->second;
  return std::nullopt;
}

std::optional<ThemeStyle> ShippedThemeStyle(const std::string& itemId) {
  if (auto it = kThemeStyles.find(itemId); it != kThemeStyles.end()) return it->second;
  return std::nullopt;
}

ArtReport DrawAllItems(const std::filesystem::path& outputAssets) {
  ArtReport report;
  // All four catalogues must be loaded before the Draw functions, which walk them to build the
  // queue.
  BallConfig::Load();
  TubeConfig::Load();
  LidConfig::Load();
  ThemeConfig::Load();
  Writer writer(outputAssets);
  // Caches "?" and the numbers 1 to 14. A billiard ball with a higher id would have its number
  // rendered inside a job, under the glyph cache's mutex.
  PrepareGlyphs();  // fonts are not safe to open from several threads
  Jobs jobs;
  DrawThemes(writer, report, jobs);  // the largest pictures first, so the threads finish together
  DrawBalls(writer, report, jobs);
  DrawTubes(writer, report, jobs);
  DrawLids(writer, report, jobs);
  RunJobs(jobs);
  // Read only after RunJobs has joined its threads, when the counts are final; `unstyled` was
  // already filled in while queueing.
  report.pictures = writer.Pictures();
  report.failures = writer.Failures();
  return report;
}

}  // namespace artgen
