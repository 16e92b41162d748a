#pragma once
// Text drawn into pictures (ball numbers, the question mark of hidden balls): a line of text
// rendered once with a TrueType font at a large size, kept as a coverage mask cut to its ink.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace artgen {

class GlyphMask {
 public:
  // nullopt (logged) when the font cannot be opened or the text renders nothing.
  static std::optional<GlyphMask> Render(const std::string& fontFile, const std::string& text, int pixelSize = 240);

  int W() const { return w_; }
  int H() const { return h_; }
  float Aspect() const { return float(w_) / float(h_); }
  // Coverage at a point of the ink box, u and v from 0 to 1 (v down); 0 outside.
  float Coverage(float u, float v) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<float> alpha_;
};

// The bold sans font the tool draws with (Debian's DejaVu), or the one given on the command line.
std::string& FontFile();

}  // namespace artgen
