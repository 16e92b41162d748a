// The one-line text field: the keyboard goes to the field tapped, typing edits it by whole
// characters, a long text shows its end, and keys typed into it are never shortcuts.
#include <SDL_keycode.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/present/Input.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIInputField.h"
#include "engine/present/ui/UIText.h"

namespace eng::test {
namespace {

constexpr Vec2 kCentre{270, 480};

class InputFieldTest : public UIFixture {
 protected:
  // A 600 x 100 unit field (300 x 50 pixels) with its text filling it.
  UIInputField& AddField(const std::string& name, Vec2 position) {
    UIImage& back = AddImage(name, position, {600, 100}, Color::White());
    UIRect& textRect = AddRect(name + "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {580, 90}, &back.GetObject());
    auto& label = textRect.GetObject().AddComponent<UIText>();
    label.SetWrap(false);
    auto& field = back.GetObject().AddComponent<UIInputField>();
    field.text = &label;
    field.placeholder = "type here";
    return field;
  }
  static void Tap(Vec2 screen) {
    Input::InjectTap(screen);
    FrameRunner::Run(1);
  }
  static void Type(const std::string& text) {
    Input::QueueText(text);
    FrameRunner::Run(1);
  }
  static void Key(int key) {
    Input::QueueKey(key);
    FrameRunner::Run(1);
  }
  static const std::string& Shown(const UIInputField& field) { return field.text->Text(); }
};

TEST_F(InputFieldTest, ATapGivesTheFieldTheKeyboardAndAPressElsewhereTakesItBack) {
  UIInputField& top = AddField("top", {0, 200});
  UIInputField& bottom = AddField("bottom", {0, -200});
  FrameRunner::Run(1);
  EXPECT_EQ(Shown(top), "type here");

  Type("lost");  // nobody holds the keyboard
  EXPECT_EQ(top.Value(), "");

  Tap(kCentre - Vec2{0, 100});  // the top field's centre (200 units = 100 pixels up)
  EXPECT_TRUE(top.IsFocused());
  EXPECT_TRUE(Input::TextEntryActive());
  Type("12");
  EXPECT_EQ(top.Value(), "12");
  EXPECT_EQ(Shown(top), std::string("12") + UIInputField::kCaret);

  Tap(kCentre + Vec2{0, 100});  // the bottom field takes it over
  EXPECT_FALSE(top.IsFocused());
  EXPECT_TRUE(bottom.IsFocused());
  EXPECT_EQ(Shown(top), "12");
  Type("x");
  EXPECT_EQ(bottom.Value(), "x");
  EXPECT_EQ(top.Value(), "12");

  Tap({20, 20});  // nowhere near a field
  EXPECT_EQ(UIInputField::Focused(), nullptr);
  EXPECT_FALSE(Input::TextEntryActive());
}

TEST_F(InputFieldTest, EditingKeysWorkOnWholeCharactersAndEnterSubmits) {
  UIInputField& field = AddField("field", {0, 0});
  std::vector<std::string> submitted;
  field.onSubmit.Add([&](const std::string& text) { submitted.push_back(text); });
  Tap(kCentre);
  Type("Ab\xC3\xA9\xE6\x97\xA5");  // "Abé日": a two-byte and a three-byte character at the end
  Key(SDLK_BACKSPACE);
  EXPECT_EQ(field.Value(), "Ab\xC3\xA9");
  Key(SDLK_BACKSPACE);
  EXPECT_EQ(field.Value(), "Ab");
  Type("c\nd\te");  // a pasted block stays on one line
  EXPECT_EQ(field.Value(), "Abc d e");
  Key(SDLK_RETURN);
  EXPECT_EQ(submitted, std::vector<std::string>{"Abc d e"});
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(field.IsFocused());
  Key(SDLK_BACKSPACE);  // no longer held: nothing changes
  EXPECT_EQ(field.Value(), "Abc d e");

  EXPECT_EQ(UIInputField::WithoutLastCharacter(""), "");
  field.maxBytes = 4;
  field.SetValue("\xE6\x97\xA5\xE6\x97\xA5");  // two characters of three bytes: only the first fits
  EXPECT_EQ(field.Value(), "\xE6\x97\xA5");
}

TEST_F(InputFieldTest, ALongTextShowsItsEndAndTheWholeValueIsKept) {
  UIInputField& field = AddField("field", {0, 0});
  Tap(kCentre);
  std::string record = R"({"puzzle_id": "p", "tubes": [[1, 2, 1, 2], [2, 1, 2, 1], [0, 0, 0, 0]], "steps": []})";
  Type(record);
  FrameRunner::Run(1);
  EXPECT_EQ(field.Value(), record);
  const std::string shown = Shown(field);
  ASSERT_LT(shown.size(), record.size() + 1);
  EXPECT_EQ(record.substr(record.size() - (shown.size() - 1)) + UIInputField::kCaret, shown) << "the end shows";
  EXPECT_LE(field.text->PreferredSize().x, 580.0f);
}

TEST_F(InputFieldTest, KeysTypedIntoAFieldAreNoShortcuts) {
  UIInputField& field = AddField("field", {0, 0});
  struct Seen {
    bool shortcut, pressed;
  };
  std::vector<Seen> seen;
  auto press = [&] {
    Input::QueueKey('w');
    FrameRunner::Run(1);
    seen.push_back({Input::ShortcutPressed('w'), Input::KeyPressed('w')});
  };
  press();
  Tap(kCentre);
  press();
  field.Blur();
  press();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].shortcut);
  EXPECT_FALSE(seen[1].shortcut) << "typed into the field";
  EXPECT_TRUE(seen[1].pressed);
  EXPECT_TRUE(seen[2].shortcut);

  // A field that goes away lets the keyboard go with it.
  Tap(kCentre);
  ASSERT_TRUE(Input::TextEntryActive());
  GetWorld().Destroy(field.GetObject());
  FrameRunner::Run(1);
  EXPECT_FALSE(Input::TextEntryActive());
  EXPECT_EQ(UIInputField::Focused(), nullptr);
}

}  // namespace
}  // namespace eng::test
