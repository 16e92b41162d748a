#pragma once
// Numbers that tell whether a clip is well made without listening to it: how close it comes to
// clipping, whether it sits off zero, and whether its loop seam jumps.
#include "engine/present/audio/AudioClip.h"

namespace eng {

struct AudioStats {
  float peak = 0;          // largest absolute sample
  float rms = 0;           // over every sample
  float dcOffset = 0;      // largest absolute per-channel mean
  float startLevel = 0;    // largest absolute sample of the first frame
  float endLevel = 0;      // ... and of the last
  float seamJump = 0;      // largest per-channel step from the last frame back to the first
  float stepRms = 0;       // RMS of the frame-to-frame steps inside the clip
  float maxStep = 0;       // largest frame-to-frame step inside the clip
};

// A streamed clip is decoded whole to be measured.
AudioStats AnalyzeClip(const AudioClip& clip);

}  // namespace eng
