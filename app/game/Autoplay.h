#pragma once
// Plays normal levels by tapping each level's recorded steps through the real tap path (taps
// on the tubes' tap areas, delivered by the engine's input), one line per level, and a last
// line "autoplay: W won, F failed".
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace game {

class Autoplay : public eng::Component {
 public:
  int levels = 1;
  // Frames a level may take from its load to its win before it counts as failed.
  int maxFramesPerLevel = 60 * 120;
  std::function<void(const std::string& line)> report;
  std::function<void(int won, int failed)> onFinished;

  int Won() const { return won_; }
  int Failed() const { return failed_; }
  bool Finished() const { return finished_; }

  void Start() override;

 private:
  eng::Routine corouRun();
  eng::Routine corouPlayOne(int index);
  void Report(const std::string& line);

  int won_ = 0;
  int failed_ = 0;
  bool finished_ = false;
};

}  // namespace game
