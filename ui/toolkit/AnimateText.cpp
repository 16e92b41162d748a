/*
 * Steps a text through growing pieces of textToAnimate, with one routine started at each enable.
 */
#include "ui/toolkit/AnimateText.h"

#include "engine/present/ui/TextLayout.h"

namespace lib::tarn::UI::Text {
namespace {

// Counts decoded characters, not bytes, so a multi-byte character is never cut.
size_t CharacterCount(const std::string& utf8) { return eng::DecodeUtf8(utf8).size(); }

}  // namespace

std::string AnimateText::TextWith(size_t count) const {
  const std::u32string characters = eng::DecodeUtf8(textToAnimate);
  return prefix + eng::EncodeUtf8(std::u32string_view(characters).substr(0, count));
}

void AnimateText::Show(size_t count) {
  if (eng::UIText* label = text.Get()) label->SetText(TextWith(count));
}

void AnimateText::OnEnable() {
  if (!text) text = GetObject().GetComponent<eng::UIText>();
  // The routine stops by itself when the component becomes inactive.
  StartRoutine(Animate());
}

eng::Routine AnimateText::Animate() {
  size_t count = 0;
  Show(count);
  for (;;) {
    co_await eng::WaitRealSeconds(kStepSeconds);
    // Measured at each step, so textToAnimate may change while running.
    const size_t length = CharacterCount(textToAnimate);
    // A length of 0 or 1 stays at 0, which also avoids a remainder by zero.
    count = length > 1 ? (count + 1) % length : 0;
    Show(count);
  }
}

}  // namespace lib::tarn::UI::Text
