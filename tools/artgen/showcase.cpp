// tubesort-skin-showcase: pictures of a mid-game board (twelve tubes of four in two rows, all
// fourteen colours, a hidden stack, a lifted ball, closed tubes) in each skin set on its theme,
// drawn headless with the real catalogues and background, written as PNG files.
//
//   tubesort-skin-showcase [--out DIR] [--width W] [--height H]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/present/Camera.h"
#include "engine/present/Capture.h"
#include "engine/present/Display.h"
#include "engine/present/SpriteRenderer.h"
#include "playerdata/PersistentData.h"
#include "playerdata/SkinManager.h"
#include "ui/GameBgController.h"

namespace {

namespace fs = std::filesystem;
using nController::PersistentData;
using nController::SkinManager;
using namespace nDataConfig::nItemConfig;

// The four item names are the keys Capture looks up in the catalogues; name only goes into the
// file name, so "classic" gives board_classic.png.
struct SkinSet {
  const char* name;
  const char* ball;
  const char* tube;
  const char* lid;
  const char* theme;
};

const SkinSet kSets[] = {
    {"classic", "ball_classic", "tube_classic", "lid_cork", "theme_classic"},
    {"gem_sunset", "ball_gem", "tube_crystal", "lid_gold", "theme_sunset"},
    {"symbols_ocean", "ball_symbols", "tube_lab", "lid_silver", "theme_ocean"},
    {"marble_forest", "ball_marble", "tube_frost", "lid_glass", "theme_forest"},
    {"candy_candy", "ball_candy", "tube_flask", "lid_red", "theme_candy"},
    {"planet_night", "ball_planet", "tube_classic", "lid_wood", "theme_night"},
    {"neon_aurora", "ball_neon", "tube_neon", "lid_rubber", "theme_aurora"},
    {"billiard_royal", "ball_billiard", "tube_gold", "lid_wood", "theme_royal"},
    {"pastel_geo", "ball_pastel", "tube_frost", "lid_silver", "theme_geo"},
};

// One tube: its balls bottom first; hidden ones show the cover; a lifted ball hovers on top.
struct TubeContent {
  std::vector<int> balls;
  int hidden = 0;      // the lowest `hidden` balls wear the cover
  bool closed = false; // complete: the lid is on
  int lifted = 0;      // a ball hovering above the tube
};

// The first six entries form the upper row, the last six the lower one. {{}} is a tube without
// balls, and {{7, 8, 9, 10}, 3} covers 7, 8 and 9 while 10 still shows. A lifted ball is given
// apart from the list: the fifth tube holds 14 and 6 and has a second 14 above it.
const std::vector<TubeContent> kBoard = {
    {{1, 1, 1, 1}, 0, true},  {{2, 3, 4, 5}},        {{6, 7, 8, 9}},     {{10, 11, 12, 13}},
    {{14, 6}, 0, false, 14},  {{}},                  {{7, 8, 9, 10}, 3}, {{4, 4, 4, 4}, 0, true},
    {{11, 12, 13, 14}},       {{5, 6, 7}},           {{12, 9, 8}},       {{}}};

// Sets the glass height, how far lifted balls and lids sit above the tube's origin, and the drop
// to the second row, so a tube in kBoard should list no more balls than this.
constexpr int kCapacity = 4;
constexpr float kBallSize = 1.1f;
constexpr float kRestHeight = 0.6f;  // a ball's centre above its slot; slot 0 is the tube's bottom

// The position is relative to the parent. The size is left to the caller, which sets it on the
// returned sprite.
eng::SpriteRenderer& AddSprite(eng::Object& parent, const eng::PicturePtr& picture, eng::Vec3 local, int order) {
  auto& object = eng::GetWorld().CreateObject("Sprite", &parent);
  object.GetTransform().SetLocalPosition(local);
  auto& sprite = object.AddComponent<eng::SpriteRenderer>(picture);
  sprite.SetDrawOrder(order);
  return sprite;
}

// Reads the skins in use at the moment of the call, so Capture has to select the set's items
// first. Draw orders stack the parts: glass 0, balls 1, covers 2, lid 4 and the lifted ball 10.
void BuildTube(eng::Object& tube, const TubeContent& content) {
  const auto tubeSkin = SkinManager::GetUsingTube();
  const auto ballSkin = SkinManager::UsingBallConfig;
  const auto lidSkin = SkinManager::GetUsingLid();
  const float height = tubeSkin->PictureHeight(kCapacity);
  auto& glass = AddSprite(tube, tubeSkin->tubeImg.Get(), {0, 0, 0}, 0);
  glass.SetDrawMode(tubeSkin->drawMode);
  glass.SetSize({tubeSkin->tubeWidth, height});
  for (size_t i = 0; i < content.balls.size(); ++i) {
    // Slots are 1.2 apart, so the four centres lie at 0.6, 1.8, 3.0 and 4.2; with balls 1.1 wide a
    // gap of 0.1 stays between neighbours.
    const eng::Vec3 at{0, 1.2f * float(i) + kRestHeight, 0};
    AddSprite(tube, ballSkin->GetBallPicture(content.balls[i]), at, 1).SetSize({kBallSize, kBallSize});
    // The cover goes over the ball at the same place and size; the ball below it is still drawn.
    if (int(i) < content.hidden) AddSprite(tube, ballSkin->coverImg.Get(), at, 2).SetSize({kBallSize, kBallSize});
  }
  // Zero means no lifted ball, so colour ids have to start at 1. The height comes to 0.65 + 0.5 +
  // 4.8 = 5.95, against 4.2 for the top slot.
  if (content.lifted)
    AddSprite(tube, ballSkin->GetBallPicture(content.lifted), {0, 0.65f + 0.5f + 1.2f * kCapacity, 0}, 10)
        .SetSize({kBallSize, kBallSize});
  // The lid sits 0.55 below the lifted ball's height, at 5.4, and is 5% wider than the tube so
  // that it overlaps the rim on both sides.
  if (content.closed)
    AddSprite(tube, lidSkin->lidImg.Get(), {0, 0.65f + 0.5f + 1.2f * kCapacity - 0.55f, 0}, 4)
        .SetSize({tubeSkin->tubeWidth * 1.05f, 0.35f});
}

// Two rows of six, laid out and framed the way the board does it.
void BuildBoard(eng::Camera& camera) {
  auto& board = eng::GetWorld().CreateObject("Board");
  // Wide tubes keep a gap of 0.2 before scaling, and narrow ones still get at least 1.7. The
  // factor 7/6 spreads six columns over the width seven would take: 1.7 becomes about 1.98.
  const float spacing = std::max(SkinManager::GetUsingTube()->tubeWidth + 0.2f, 1.7f) * (7.0f / 6.0f);
  for (size_t i = 0; i < kBoard.size(); ++i) {
    const int row = int(i) / 6, column = int(i) % 6;
    auto& tube = eng::GetWorld().CreateObject("Tube", &board);
    // Subtracting 2.5 centres the six columns on x = 0. The second row lies 3 + 4 = 7 units below
    // the first.
    tube.GetTransform().SetLocalPosition({spacing * (float(column) - 2.5f), row == 0 ? 0.0f : -3.0f - kCapacity, 0});
    BuildTube(tube, kBoard[i]);
  }
  // Measured after all tubes are built, so lids and lifted balls count towards the frame.
  const auto bounds = eng::SpriteRenderer::BoundsOfActiveSprites(board);
  if (!bounds) return;
  const eng::Vec3 c = bounds->center, e = bounds->extents;
  const float t = e.y * 0.2f, b = e.y * 0.2f, l = e.x * 0.05f, r = e.x * 0.05f;
  // Half the view's height is the largest of what the board's height needs, what its width needs,
  // and 12. With extents.x of 6 the padded half width is 6.3, which at 720x1280 (aspect 0.5625)
  // needs 11.2, so the minimum of 12 wins.
  const float halfHeight = std::max({(2 * e.y + t + b) / 2, (2 * e.x + l + r) / 2 / camera.Aspect(), 12.0f});
  camera.SetOrthographicSize(halfHeight);
  camera.GetTransform().SetPosition({c.x, c.y + (t - b) / 2, -10});
}

// Renders one set from a freshly reset engine, so that nothing of the previous board is in the
// picture. An unknown item or a failed save returns false.
bool Capture(const SkinSet& set, const fs::path& folder) {
  eng::Engine::Reset();
  for (auto [item, kind] : {std::pair{set.ball, eItemType::Ball}, {set.tube, eItemType::Tube},
                            {set.lid, eItemType::Lid}, {set.theme, eItemType::Theme}}) {
    const BaseItemConfig* record = nullptr;
    switch (kind) {
      case eItemType::Ball: record = BallConfig::Get(item).get(); break;
      case eItemType::Tube: record = TubeConfig::Get(item).get(); break;
      case eItemType::Lid: record = LidConfig::Get(item).get(); break;
      default: record = ThemeConfig::Get(item).get(); break;
    }
    if (!record) {
      std::fprintf(stderr, "showcase: no item %s\n", item);
      return false;
    }
    // Must come before BuildBoard, whose tubes and spacing follow the items in use.
    PersistentData::SetUseItem(record);
  }
  auto& cameraObject = eng::GetWorld().CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<eng::Camera>();
  eng::GetWorld().CreateObject("Background").AddComponent<nUI::GameBgController>();
  BuildBoard(camera);
  // One frame has to run before the screen is read, or the new scene would not be in the picture
  // yet.
  eng::FrameRunner::Run(1);
  const fs::path file = folder / (std::string("board_") + set.name + ".png");
  const bool ok = eng::Capture::ReadScreen().SavePng(file);
  if (ok) std::printf("%s\n", file.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "/tmp/tubesort-skins";
  eng::DisplayOptions options;
  options.headless = true;
  options.width = 720;
  options.height = 1280;
  eng::CommandLine commandLine("tubesort-skin-showcase",
                               "Draws a mid-game board in each skin set on its theme (board_<set>.png).");
  commandLine.Text("--out", "DIR", out, "the folder to write the pictures into (default /tmp/tubesort-skins)")
      .Number("--width", "W", options.width, "picture width in pixels (default 720)", 1)
      .Number("--height", "H", options.height, "picture height in pixels (default 1280)", 1);
  if (const auto status = commandLine.ParseMain(argc, argv)) return *status;
  const fs::path folder = out;
  if (!eng::Display::Init(options)) return 1;
  const fs::path store = folder / "store";
  // Creating the store also creates the output folder above it, which the pictures need.
  fs::create_directories(store);
  eng::Settings::Open(store);
  // The catalogues are loaded before the loop because Capture finds its items in them by name.
  BallConfig::Load();
  ThemeConfig::Load();
  TubeConfig::Load();
  LidConfig::Load();
  PersistentData::Init();
  SkinManager::Init();
  bool ok = true;
  // Capture stands left of && so that a failed set doesn't stop the later ones from being drawn;
  // ok stays false after any failure.
  for (const SkinSet& set : kSets) ok = Capture(set, folder) && ok;
  eng::Engine::Reset();
  eng::Settings::Close();
  eng::Display::Shutdown();
  return ok ? 0 : 1;
}
