#pragma once
// Lays the active tubes of the player board out in one centred row, or two rows when there are
// more than seven, and slides them to their places.
//
// Reposition() (or becoming active) only marks the grid dirty; the layout runs once at the end
// of the frame, so several changes in one frame (sizing, the add-tube booster) cost one layout.
// Each row slides linearly from where its tubes stand to their targets in smoothDuration
// seconds and ends exactly on them; when every row has arrived, EventAnimateGridDone fires.
// A new layout stops the slides still running from the previous one, so only the latest
// targets count and the event fires once per finished layout.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "ui/toolkit/Singleton.h"

namespace nGameplay {
class Tube;
}

namespace nGrid {

class TubeGrid : public lib::tarn::sSingleton<TubeGrid> {
 public:
  static constexpr int maxTubePerLine = 7;
  static constexpr float kMinSpacing = 1.7f;
  static constexpr float kSpacingGap = 0.2f;  // room between two tubes
  static constexpr float kRowGap = 3.0f;      // below the first row, on top of the second row's capacity

  // Every tube below the grid, active or not, in child order; collected when the grid is created.
  std::vector<eng::Ref<nGameplay::Tube>> allChilds;
  float spacing = kMinSpacing;
  float smoothDuration = 0.2f;
  int completedLineCount = 0;
  bool dirty = false;
  bool IsAnimating = false;

  // Lay out at the end of this frame.
  void Reposition() { dirty = true; }
  // Lay out now and start the slides.
  void RepositionNow();
  // Collects the tubes below the grid again (after the pool changed).
  void CollectChilds();

  // The layout rules, on plain values.
  static float SpacingFor(float tubeWidth);
  // Distance between tube centres of a row of `count` tubes: wider for short rows.
  static float RowDistance(float spacing, int count);
  // Number of tubes in the first of two rows for tubes of these capacities (more than seven).
  static int FirstRowCount(const std::vector<int>& capacities);
  // World targets of a row of `count` tubes centred on `centre`.
  static std::vector<eng::Vec3> RowTargets(eng::Vec3 centre, float distance, int count);

 protected:
  void Init() override;
  void OnEnable() override { dirty = true; }
  void OnDisable() override;
  void LateUpdate() override;

 private:
  using TubeList = std::vector<nGameplay::Tube*>;
  void SlideRow(const TubeList& row, eng::Vec3 centre);
  eng::Routine corouSlide(std::vector<eng::Ref<nGameplay::Tube>> tubes, std::vector<eng::Vec3> targets);
  void OnLineDone();
  void StopSlides();

  std::vector<eng::RoutineHandle> slides_;
};

}  // namespace nGrid
