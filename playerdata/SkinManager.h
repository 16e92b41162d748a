#pragma once
// The skins in use: one current record per kind of item, following the player's selection (the
// using-item ids of PersistentData). A selection change replaces the current record at once;
// board views pick it up the next time they are activated or rebuilt.
#include <memory>

#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"

namespace nController {

class SkinManager {
 public:
  using BallConfig = nDataConfig::nItemConfig::BallConfig;
  using TubeConfig = nDataConfig::nItemConfig::TubeConfig;
  using ThemeConfig = nDataConfig::nItemConfig::ThemeConfig;
  using LidConfig = nDataConfig::nItemConfig::LidConfig;

  // The current records; valid from Init on (nullptr only while a catalogue is empty).
  static inline std::shared_ptr<const BallConfig> UsingBallConfig;
  static inline std::shared_ptr<const TubeConfig> UsingTubeConfig;
  static inline std::shared_ptr<const ThemeConfig> UsingThemeConfig;
  static inline std::shared_ptr<const LidConfig> UsingLidConfig;

  // Follows the four using-item ids, then applies them in the order ball, theme, tube, lid.
  // Called once by start-up, right after PersistentData::Init (which renews the holders and
  // with them any earlier subscription).
  static void Init();

  // The record named by the stored using-item id, read from the store on every call. An id
  // that names no record of the catalogue (an item since removed from the content) is logged
  // once and answered with the catalogue's first record.
  static std::shared_ptr<const BallConfig> GetUsingBall();
  static std::shared_ptr<const TubeConfig> GetUsingTube();
  static std::shared_ptr<const ThemeConfig> GetUsingTheme();
  static std::shared_ptr<const LidConfig> GetUsingLid();

  static void UpdateUsingBall() { UsingBallConfig = GetUsingBall(); }
  static void UpdateUsingTube() { UsingTubeConfig = GetUsingTube(); }
  static void UpdateUsingTheme() { UsingThemeConfig = GetUsingTheme(); }
  static void UpdateUsingLid() { UsingLidConfig = GetUsingLid(); }
};

}  // namespace nController
