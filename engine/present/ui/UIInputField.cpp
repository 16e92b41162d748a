/*
 * Holds one line of UTF-8 text, edits it at its end from the keyboard and shows it through a
 * UIText. A static pointer shared by the fields names the one with the keyboard; a click sets it,
 * and losing focus, disabling or destroying clears it. While focused, Update feeds typed text and
 * keys into the value, and edits pass through Changed, which tells listeners and then redraws.
 */
#include "engine/present/ui/UIInputField.h"

#include <SDL_keycode.h>

#include <vector>

#include "engine/core/Ref.h"
#include "engine/present/Input.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"

namespace eng {

namespace {

// Later bytes of a UTF-8 character have the bits 10 at the top: in C3 A9, only A9 is a
// continuation.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offsets where a UTF-8 character starts.
std::vector<size_t> CharacterStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsContinuationByte(text[i])) starts.push_back(i);
  return starts;
}

// The longest prefix of `text` of at most `bytes` bytes that ends on a character boundary.
std::string_view WholeCharacters(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text;
  // text[end] is the first byte left out; while it continues a character, the cut moves back. A
  // two-byte character with room for one byte gives an empty result.
  size_t end = bytes;
  while (end > 0 && IsContinuationByte(text[end])) --end;
  return text.substr(0, end);
}

}  // namespace

std::string UIInputField::OneLine(std::string_view typed) {
  std::string line(typed);
  // One byte replaces one byte, so the length and the byte limit hold. The unsigned cast keeps
  // UTF-8 bytes of 0x80 and above untouched.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return line;
}

std::string UIInputField::WithoutLastCharacter(std::string value) {
  if (value.empty()) return value;
  size_t end = value.size() - 1;
  while (end > 0 && IsContinuationByte(value[end])) --end;
  value.resize(end);
  return value;
}

void UIInputField::Awake() {
  if (!text) text = GetObject().GetComponent<UIText>();
  Refresh();
}

void UIInputField::SetValue(std::string value) {
  value = OneLine(WholeCharacters(value, maxBytes));
  // Compared after cutting and cleaning, so setting the same content again raises no event, and a
  // listener that writes the value back does not loop.
  if (value == value_) return;
  value_ = std::move(value);
  Changed();
}

void UIInputField::Type(std::string_view typed) {
  // Also keeps the subtraction below from wrapping around when the value is already at the limit.
  if (typed.empty() || value_.size() >= maxBytes) return;
  value_ += OneLine(WholeCharacters(typed, maxBytes - value_.size()));
  Changed();
}

void UIInputField::Changed() {
  onValueChanged.Invoke(value_);
  Refresh();
}

void UIInputField::Focus() {
  if (IsFocused()) return;
  // The old field lets go first: its Blur switches text entry off, which would undo the
  // SetTextEntry(true) below if it ran later.
  if (focused_) focused_->Blur();
  focused_ = this;
  Input::SetTextEntry(true);
  // A press anywhere outside the field lets the keyboard go (a press on another field then
  // gives it to that one).
  Ref<UIInputField> self(this);
  pointerListener_ = Input::AddPointerListener([self](const PointerEvent& event) {
    UIInputField* field = self.Get();
    if (!field || event.kind != PointerKind::Down) return;
    const auto* rect = field->GetObject().GetComponent<UIRect>();
    if (!rect || !rect->ContainsScreenPoint(event.screen)) field->Blur();
  });
  Refresh();
}

// Safe to repeat: a field without focus returns before touching the shared focus or text entry,
// which may belong to another field.
void UIInputField::Blur() {
  if (pointerListener_) Input::RemovePointerListener(pointerListener_);
  pointerListener_ = 0;
  if (!IsFocused()) return;
  focused_ = nullptr;
  Input::SetTextEntry(false);
  Refresh();
}

void UIInputField::OnPointerClick(const UIPointerEventData&) { Focus(); }

void UIInputField::Update() {
  if (IsFocused()) {
    // Typed text goes in before the keys are checked, so Enter in the same frame submits it as
    // well.
    Type(Input::TypedText());
    if (Input::KeyPressed(SDLK_BACKSPACE) && !value_.empty()) {
      value_ = WithoutLastCharacter(std::move(value_));
      Changed();
    }
    if (Input::KeyPressed(SDLK_RETURN) || Input::KeyPressed(SDLK_KP_ENTER)) onSubmit.Invoke(value_);
    if (Input::KeyPressed(SDLK_ESCAPE)) Blur();
  }
  // The width decides which end of a long text shows: the layout may change it at any frame.
  Refresh();
}

void UIInputField::OnDisable() { Blur(); }

// focused_ is a plain pointer and must not outlive the field.
void UIInputField::OnDestroy() { Blur(); }

void UIInputField::Refresh() {
  if (!text) return;
  const auto* rect = text->GetObject().GetComponent<UIRect>();
  const float width = rect ? rect->Size().x : 0;
  const bool focused = IsFocused();
  // Update calls this every frame; the comparison avoids measuring the text again. refreshed_ lets
  // the first call through whatever the stored values are.
  if (refreshed_ && lastShown_ == value_ && lastWidth_ == width && lastFocused_ == focused) return;
  refreshed_ = true;
  lastShown_ = value_;
  lastWidth_ = width;
  lastFocused_ = focused;
  if (value_.empty() && !focused) {
    text->SetColor(placeholderColor);
    text->SetText(placeholder);
    return;
  }
  text->SetColor(textColor);
  text->SetText(FittingTail(value_ + (focused ? kCaret : "")));
}

// Measures by writing trial tails into `text`, so the caller must set the returned string
// afterwards, as Refresh does.
std::string UIInputField::FittingTail(const std::string& shown) const {
  const auto* rect = text->GetObject().GetComponent<UIRect>();
  const float width = rect ? rect->Size().x : 0;
  // Without a usable width there is nothing to fit against, so the whole text is shown.
  if (width <= 0) return shown;
  auto fits = [&](size_t from) {
    text->SetText(shown.substr(from));
    return text->PreferredSize().x <= width;
  };
  // Only character starts are tried, so a tail never begins inside a UTF-8 character.
  const std::vector<size_t> starts = CharacterStarts(shown);
  if (starts.empty() || fits(0)) return shown;
  // The earliest start whose tail fits: tails only shrink as the start moves on.
  size_t low = 1, high = starts.size() - 1;
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (fits(starts[middle]))
      high = middle;
    else
      low = middle + 1;
  }
  return shown.substr(starts[low]);
}

}  // namespace eng
