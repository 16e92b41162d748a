#pragma once
// A developer run of level pictures: a press of its key plays level after level as the player
// would start it, waits a moment of game time for the board to fill, and saves a picture of each.
//
// One run at a time in the whole process: a key pressed while any run is going is ignored (and
// logged). The run borrows the player's progress counter to start each level; when it ends, or
// when the tool goes away in the middle, the counter is put back as it was, and a finished run
// starts the player's own level again so that the board and the progress agree.
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace nCapture {

class LevelCaptureRun : public eng::Component {
 public:
  LevelCaptureRun(int key, int firstLevel, int lastLevel, float waitSeconds)
      : key(key), firstLevel(firstLevel), lastLevel(lastLevel), waitSeconds(waitSeconds) {}

  int key = 0;         // the key's code (a letter's code is its lower-case character)
  int firstLevel = 0;  // progress counter values (zero-based), both included
  int lastLevel = 0;
  float waitSeconds = 1.0f;          // game time between a level's start and its picture
  std::filesystem::path folder;      // where the pictures go (created when missing)

  void Update() override;
  void OnDestroy() override;

  // Starts a run now; false (logged) while a run is going.
  bool StartRun();
  static bool IsAnyRunGoing() { return running_ != nullptr; }
  int PicturesSaved() const { return saved_; }

 protected:
  // Saves the picture of the level being shown (counter value `level`); false when it failed.
  virtual bool TakePicture(int level) = 0;
  virtual std::string ToolName() const = 0;

 private:
  eng::Routine corouRun();
  // Starts level `level` as the game flow would; false when the catalogue has no record for it.
  static bool StartLevel(int level);
  void EndRun();

  static inline LevelCaptureRun* running_ = nullptr;
  int playerLevel_ = 0;
  int saved_ = 0;
};

}  // namespace nCapture
