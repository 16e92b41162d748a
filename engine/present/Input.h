#pragma once
// Taps and pointer input. Real presses (mouse button or touch) and injected ones wait in one
// queue and are handled, in order, at the frame loop's Input point:
//   1. every pointer listener sees every event (down, move, up);
//   2. a down is a tap: the tap claimers (the UI's hit tests) are asked in the order they were
//      added; the first that claims it ends the tap there;
//   3. otherwise the main camera turns the screen point into the world, and the one collider
//      under it with the highest tap priority receives it (on equal priority the collider
//      created last wins): its onTap callback, then every active TapHandler on its object.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

struct TapEvent {
  Vec2 screen;  // pixels, origin top-left
  Vec3 world;   // as seen by the main camera (depth 0)
};

// Implemented by components that want the taps of their object's collider.
class TapHandler {
 public:
  virtual ~TapHandler() = default;
  virtual void OnTap(const TapEvent& tap) = 0;
};

// A tap area: a box of Size() centred at Offset(), both in the object's local units, so it
// moves, turns and scales with the object.
class BoxCollider2D : public Component {
 public:
  BoxCollider2D();
  explicit BoxCollider2D(Vec2 size, Vec2 offset = {}) : BoxCollider2D() {
    size_ = size;
    offset_ = offset;
  }
  ~BoxCollider2D() override;

  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }

  bool OverlapPoint(Vec2 world) const;
  Bounds WorldBounds() const;

  // Default: the highest draw order among the drawables of the collider's object (0 without
  // any), so the tap goes to what is drawn in front.
  int TapPriority() const;
  void SetTapPriority(std::optional<int> priority) { priority_ = priority; }

  // Hands a tap to onTap and the object's TapHandlers (the input queue calls this).
  void DeliverTap(const TapEvent& tap);

  std::function<void(const TapEvent&)> onTap;

  uint64_t CreationSerial() const { return serial_; }

 private:
  Vec2 size_{1, 1};
  Vec2 offset_{0, 0};
  std::optional<int> priority_;
  uint64_t serial_;
  size_t slot_;
};

enum class PointerKind { Down, Move, Up };

struct PointerEvent {
  PointerKind kind;
  Vec2 screen;
};

class Input {
 public:
  // A tap (pointer down, then up) at a screen point, handled at the next Input point.
  static void InjectTap(Vec2 screen);
  // A tap at a world point: turned into a screen point with the main camera when it is
  // handled, so it takes the real path (claimers included). With no camera it goes straight
  // to the colliders.
  static void InjectTapWorld(Vec2 world);
  // One pointer event from the window's event loop (or a test driving presses and drags).
  static void QueuePointer(PointerKind kind, Vec2 screen);
  // A key press from the window's event loop (SDL key code).
  static void QueueKey(int keyCode);
  // Text typed on the keyboard (UTF-8: the window's text events, a paste), handed out at the
  // next Input point.
  static void QueueText(std::string_view utf8);

  // UI hit tests: return true to take the tap away from the world.
  static int AddTapClaimer(std::function<bool(Vec2 screen)> claimer);
  static void RemoveTapClaimer(int id);
  static int AddPointerListener(std::function<void(const PointerEvent&)> listener);
  static void RemovePointerListener(int id);

  // The collider that a tap at this world point would reach, or null.
  static BoxCollider2D* HitTest(Vec2 world);

  // Pointer state as of the last Input point.
  static bool IsPointerDown();
  static Vec2 PointerPosition();
  // Whether the key (SDL key code) went down since the previous Input point.
  static bool KeyPressed(int keyCode);
  // The text typed since the previous Input point (empty when none was).
  static const std::string& TypedText();

  // A text field holds the keyboard: its keys edit the field and are no shortcuts. The field
  // sets this when it takes the keyboard and clears it when it lets go; an engine reset clears it.
  static void SetTextEntry(bool active);
  static bool TextEntryActive();
  // A key meant as a shortcut (a developer key): pressed since the previous Input point while no
  // text field holds the keyboard, so typing a W into a field is not a W shortcut.
  static bool ShortcutPressed(int keyCode);

  // Hooks the queue into the current engine's Input point (again after an engine reset, which
  // also drops events queued for the old engine).
  static void EnsureInstalled();
  // Runs the Input point's work now (the hook calls this).
  static void ProcessQueue();
};

}  // namespace eng
