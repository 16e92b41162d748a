#pragma once
// A one-line text field. A tap on it gives it the keyboard; typed text and pastes (Ctrl+V) go
// in at the end, Backspace takes the last character off, Enter submits the text, and Escape or a
// press anywhere else lets the keyboard go. While a field holds the keyboard its keys are no
// shortcuts (Input::ShortcutPressed). Line breaks and tabs of a paste become blanks: the field
// holds one line.
//
// The content shows in `text` with a caret while the field holds the keyboard; a text wider
// than the field shows its end, the part being typed. An empty field shows its placeholder.
//
// Give the object (or a child) a raycast target, e.g. a UIImage, so taps find it.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/present/ui/UIEvent.h"
#include "engine/present/ui/UIPointer.h"

namespace eng {

class UIText;

class UIInputField : public Component, public UIPointerHandler {
 public:
  static constexpr size_t kDefaultMaxBytes = 16 * 1024;
  static constexpr const char* kCaret = "|";

  UIText* text = nullptr;  // where the content shows; the object's own text when unset
  std::string placeholder;
  Color textColor{0.1f, 0.1f, 0.15f, 1};
  Color placeholderColor{0.45f, 0.47f, 0.55f, 1};
  size_t maxBytes = kDefaultMaxBytes;  // typed text beyond this is dropped

  UIEvent<const std::string&> onSubmit;        // Enter, with the text
  UIEvent<const std::string&> onValueChanged;  // after every change, typed or set

  const std::string& Value() const { return value_; }
  void SetValue(std::string value);

  bool IsFocused() const { return focused_ == this; }
  // Takes the keyboard (from any other field) / lets it go.
  void Focus();
  void Blur();
  // The field holding the keyboard, or null.
  static UIInputField* Focused() { return focused_; }

  bool WantsPress() const override { return true; }
  void OnPointerClick(const UIPointerEventData& event) override;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // What a typed or pasted piece becomes: control characters (line breaks, tabs) as blanks.
  static std::string OneLine(std::string_view typed);
  // `value` without its last UTF-8 character.
  static std::string WithoutLastCharacter(std::string value);

 private:
  void Type(std::string_view typed);
  void Changed();
  void Refresh();
  // The end of `shown` that fits the text's width.
  std::string FittingTail(const std::string& shown) const;

  static inline UIInputField* focused_ = nullptr;
  std::string value_;
  int pointerListener_ = 0;
  std::string lastShown_;
  float lastWidth_ = -1;
  bool lastFocused_ = false;
  bool refreshed_ = false;
};

}  // namespace eng
