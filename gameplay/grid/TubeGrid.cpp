#include "gameplay/grid/TubeGrid.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/Tube.h"
#include "gameplay/grid/GridEvents.h"
#include "gameplay/grid/TubeWidth.h"

namespace nGrid {

using eng::Vec3;
using nGameplay::Tube;

namespace {

// Rows that must finish sliding before a layout counts as done; a one-row layout starts with
// one of them already counted.
constexpr int kRowsPerLayout = 2;

int CeilHalf(int n) { return (n + 1) / 2; }

int LargestCapacity(const std::vector<int>& capacities, size_t from, size_t to) {
  int largest = 0;
  for (size_t i = from; i < to; ++i) largest = std::max(largest, capacities[i]);
  return largest;
}

}  // namespace

void TubeGrid::Init() { CollectChilds(); }

void TubeGrid::CollectChilds() {
  allChilds.clear();
  for (Tube* tube : GetObject().GetComponentsInChildren<Tube>(true)) allChilds.emplace_back(tube);
}

float TubeGrid::SpacingFor(float tubeWidth) { return std::max(tubeWidth + kSpacingGap, kMinSpacing); }

float TubeGrid::RowDistance(float spacing, int count) {
  if (count <= 0) return spacing;
  return spacing * std::clamp(float(maxTubePerLine) / float(count), 1.0f, 1.5f);
}

int TubeGrid::FirstRowCount(const std::vector<int>& capacities) {
  // The first row takes between half the tubes and a full line; the split that costs the least
  // board area (the tallest tube of each row, times the width of the first row) wins, the
  // smaller first row on a tie. Beyond two full lines no candidate exists and the board halves.
  const int n = int(capacities.size());
  int answer = CeilHalf(n);
  float bestCost = std::numeric_limits<float>::max();
  for (int c = CeilHalf(n); c <= maxTubePerLine && c <= n; ++c) {
    const float cost =
        float(LargestCapacity(capacities, 0, size_t(c)) + LargestCapacity(capacities, size_t(c), capacities.size())) *
        float(c);
    if (cost < bestCost) {
      bestCost = cost;
      answer = c;
    }
  }
  return answer;
}

std::vector<Vec3> TubeGrid::RowTargets(Vec3 centre, float distance, int count) {
  std::vector<Vec3> targets;
  targets.reserve(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    targets.push_back(centre + Vec3(distance * (float(i) - float(count - 1) / 2.0f), 0, 0));
  return targets;
}

void TubeGrid::LateUpdate() {
  if (!dirty) return;
  dirty = false;
  RepositionNow();
}

void TubeGrid::RepositionNow() {
  eng::Log::Info("Reposition Now");
  StopSlides();
  spacing = SpacingFor(UsingTubeWidth());
  IsAnimating = true;

  TubeList active;
  for (const auto& ref : allChilds)
    if (Tube* tube = ref.Get(); tube && tube->GetObject().ActiveInHierarchy()) active.push_back(tube);
  const int n = int(active.size());
  const Vec3 origin = GetTransform().Position();

  if (n <= maxTubePerLine) {
    completedLineCount = kRowsPerLayout - 1;
    SlideRow(active, origin);
    return;
  }
  std::vector<int> capacities;
  for (Tube* tube : active) capacities.push_back(tube->TubeSize);
  const int k = FirstRowCount(capacities);
  const TubeList first(active.begin(), active.begin() + k), second(active.begin() + k, active.end());
  const int tallestBelow = LargestCapacity(capacities, size_t(k), capacities.size());
  completedLineCount = 0;
  SlideRow(first, origin);
  SlideRow(second, origin + Vec3(0, -kRowGap - float(tallestBelow), 0));
}

void TubeGrid::SlideRow(const TubeList& row, Vec3 centre) {
  const int count = int(row.size());
  std::vector<eng::Ref<Tube>> tubes(row.begin(), row.end());
  slides_.push_back(StartRoutine(corouSlide(std::move(tubes), RowTargets(centre, RowDistance(spacing, count), count))));
}

eng::Routine TubeGrid::corouSlide(std::vector<eng::Ref<Tube>> tubes, std::vector<Vec3> targets) {
  std::vector<Vec3> starts;
  for (const auto& tube : tubes) starts.push_back(tube ? tube->GetTransform().Position() : Vec3{});
  float elapsed = 0;
  while (elapsed < smoothDuration) {
    const float t = std::clamp(elapsed / smoothDuration, 0.0f, 1.0f);
    for (size_t i = 0; i < tubes.size(); ++i)
      if (Tube* tube = tubes[i].Get()) tube->GetTransform().SetPosition(eng::Lerp(starts[i], targets[i], t));
    elapsed += eng::Time::DeltaTime();
    co_await eng::NextFrame();
  }
  for (size_t i = 0; i < tubes.size(); ++i)
    if (Tube* tube = tubes[i].Get()) tube->GetTransform().SetPosition(targets[i]);
  OnLineDone();
}

void TubeGrid::OnLineDone() {
  if (++completedLineCount < kRowsPerLayout) return;
  completedLineCount = 0;
  IsAnimating = false;
  slides_.clear();
  nEvent::EventAnimateGridDone::Trigger();
}

void TubeGrid::StopSlides() {
  for (auto& slide : slides_) StopRoutine(slide);
  slides_.clear();
}

void TubeGrid::OnDisable() {
  // The engine stops the slides with the grid; the layout is redone when it comes back.
  slides_.clear();
  completedLineCount = 0;
  IsAnimating = false;
}

}  // namespace nGrid
