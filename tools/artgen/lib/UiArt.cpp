#include "tools/artgen/lib/UiArt.h"

#include <array>
#include <fstream>
#include <functional>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tools/artgen/lib/Shapes.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;
// The set is stored in steps of this many levels per channel: flat tones and soft edges look
// the same, and the files are a fraction of the size.
constexpr int kUiLevelStep = 6;
constexpr float kPi = std::numbers::pi_v<float>;

using Sd = std::function<float(Vec2)>;

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float cut) { return std::max(a, -cut); }
// Union with a fillet of about `k` where the shapes meet.
float SmoothUnion(float a, float b, float k) {
  const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
  return b + (a - b) * h - k * h * (1 - h);
}

// A stroked arc of a circle from angle a0 to a1 (radians, y down so angles turn clockwise),
// with round caps.
float ArcSd(Vec2 p, Vec2 centre, float radius, float a0, float a1, float halfWidth) {
  const Vec2 d = p - centre;
  float angle = std::atan2(d.y, d.x);
  while (angle < a0) angle += 2 * kPi;
  if (angle <= a1) return std::abs(Length(d) - radius) - halfWidth;
  const Vec2 e0 = centre + Vec2{std::cos(a0), std::sin(a0)} * radius;
  const Vec2 e1 = centre + Vec2{std::cos(a1), std::sin(a1)} * radius;
  return std::min(Length(p - e0), Length(p - e1)) - halfWidth;
}

float Polyline(Vec2 p, std::initializer_list<Vec2> points, float radius) {
  float d = 1e9f;
  const Vec2* previous = nullptr;
  for (const Vec2& point : points) {
    if (previous) d = std::min(d, SegmentSd(p, *previous, point, radius));
    previous = &point;
  }
  return d;
}

float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float rounding) {
  const std::array<Vec2, 3> points{a, b, c};
  return PolygonSd(p, points) - rounding;
}

// ---- icons, designed on a 96-pixel square, y down -------------------------------------------

float HomeSd(Vec2 p) {
  const float roof = Polyline(p, {{14, 50}, {48, 19}, {82, 50}}, 7);
  const float body = RoundBoxSd(p, {48, 63}, {23, 19}, 5);
  const float door = RoundBoxSd(p, {48, 72}, {8, 12}, 3);
  return Union(roof, Subtract(body, door));
}

float ReplaySd(Vec2 p) {
  const Vec2 c{48, 50};
  const float r = 27, a0 = -20 * kPi / 180, a1 = 262 * kPi / 180;
  const float arc = ArcSd(p, c, r, a0, a1, 7);
  // The head at the arc's end, pointing the way the arc turns (clockwise).
  const Vec2 end = c + Vec2{std::cos(a1), std::sin(a1)} * r;
  const Vec2 along{-std::sin(a1), std::cos(a1)}, across{std::cos(a1), std::sin(a1)};
  const float head = Triangle(p, end + across * 15, end - across * 15, end + along * 18, 2);
  return Union(arc, head);
}

float UndoSd(Vec2 p) {
  const float top = SegmentSd(p, {34, 30}, {54, 30}, 7);
  const float bend = ArcSd(p, {54, 52}, 22, -kPi / 2, kPi / 2, 7);
  const float bottom = SegmentSd(p, {54, 74}, {34, 74}, 7);
  const float head = Triangle(p, {14, 30}, {34, 14}, {34, 46}, 2);
  return Union(Union(top, bend), Union(bottom, head));
}

float SkipSd(Vec2 p) {
  const float first = Triangle(p, {20, 27}, {45, 48}, {20, 69}, 3);
  const float second = Triangle(p, {45, 27}, {70, 48}, {45, 69}, 3);
  const float bar = RoundBoxSd(p, {78, 48}, {5, 22}, 4);
  return Union(Union(first, second), bar);
}

float GearSd(Vec2 p) {
  const Vec2 d = p - Vec2{48, 48};
  const float angle = std::atan2(d.y, d.x);
  // Eight teeth: a rounded square wave around the rim.
  const float wave = Smooth(-0.35f, 0.35f, std::cos(angle * 8));
  const float outer = Length(d) - (29 + 9 * wave);
  const float hole = Length(d) - 12;
  return Subtract(outer, hole);
}

float BackSd(Vec2 p) {
  const float shaft = SegmentSd(p, {28, 48}, {76, 48}, 7);
  const float head = Polyline(p, {{46, 25}, {22, 48}, {46, 71}}, 7);
  return Union(shaft, head);
}

float CloseSd(Vec2 p) {
  return Union(SegmentSd(p, {28, 28}, {68, 68}, 7), SegmentSd(p, {68, 28}, {28, 68}, 7));
}

float GlobeSd(Vec2 p) {
  const Vec2 c{48, 48};
  const float rim = std::abs(CircleSd(p, c, 34)) - 4;
  const float meridian = std::abs(EllipseApproxSd(p, c, {14, 34})) - 3;
  const float inside = CircleSd(p, c, 34);
  const float equator = std::max(SegmentSd(p, {14, 48}, {82, 48}, 3), inside);
  const float upper = std::max(SegmentSd(p, {14, 31}, {82, 31}, 2.5f), inside);
  const float lower = std::max(SegmentSd(p, {14, 65}, {82, 65}, 2.5f), inside);
  const float axis = SegmentSd(p, {48, 14}, {48, 82}, 3);
  return Union(Union(rim, meridian), Union(Union(equator, axis), Union(upper, lower)));
}

float AddTubeSd(Vec2 p) {
  const float glass = std::abs(RoundBoxSd(p, {38, 58}, {14, 30}, 14)) - 4;
  const float open = Subtract(glass, RoundBoxSd(p, {38, 22}, {10, 8}, 0));  // the mouth stays open
  const float rim = SegmentSd(p, {20, 28}, {56, 28}, 4.5f);
  const float plus = Union(SegmentSd(p, {74, 18}, {74, 46}, 5.5f), SegmentSd(p, {60, 32}, {88, 32}, 5.5f));
  const float ball = CircleSd(p, {38, 70}, 8);
  return Union(Union(open, rim), Union(plus, ball));
}

float CheckSd(Vec2 p) { return Polyline(p, {{22, 50}, {40, 68}, {74, 30}}, 8.5f); }

float ShopSd(Vec2 p) {
  const float bag = RoundBoxSd(p, {48, 60}, {28, 23}, 8);
  const float handle = ArcSd(p, {48, 37}, 15, kPi, 2 * kPi, 5);
  const float cut = CircleSd(p, {48, 56}, 6);  // a clasp, so the bag reads at a glance
  return Union(Subtract(bag, cut), handle);
}

float PlaySd(Vec2 p) { return Triangle(p, {34, 24}, {74, 48}, {34, 72}, 6); }

// A loudspeaker at the left half: a box and its cone.
float SpeakerSd(Vec2 p) {
  const float box = RoundBoxSd(p, {26, 48}, {8, 11}, 3);
  const std::array<Vec2, 4> cone{Vec2{30, 38}, Vec2{52, 20}, Vec2{52, 76}, Vec2{30, 58}};
  return Union(box, PolygonSd(p, cone) - 2);
}

float SoundSd(Vec2 p) {
  const float near = ArcSd(p, {52, 48}, 15, -0.8f, 0.8f, 4.5f);
  const float far = ArcSd(p, {52, 48}, 29, -0.85f, 0.85f, 4.5f);
  return Union(SpeakerSd(p), Union(near, far));
}

float MuteSd(Vec2 p) {
  const float cross = Union(SegmentSd(p, {64, 36}, {86, 60}, 4.5f), SegmentSd(p, {86, 36}, {64, 60}, 4.5f));
  return Union(SpeakerSd(p), cross);
}

// A phone seen from the front, outlined, with its home button.
float PhoneSd(Vec2 p) {
  const float body = std::abs(RoundBoxSd(p, {48, 48}, {15, 28}, 6)) - 4;
  return Union(body, CircleSd(p, {48, 66}, 3.5f));
}

float VibrateSd(Vec2 p) {
  const float left = Polyline(p, {{22, 30}, {14, 40}, {22, 50}, {14, 60}, {22, 68}}, 3.5f);
  const float right = Polyline(p, {{74, 30}, {82, 40}, {74, 50}, {82, 60}, {74, 68}}, 3.5f);
  return Union(PhoneSd(p), Union(left, right));
}

// The phone struck through, with a gap cut around the stroke so it reads at a glance.
float NoVibrateSd(Vec2 p) {
  const float stroke = SegmentSd(p, {20, 18}, {76, 78}, 4.5f);
  return Union(Subtract(PhoneSd(p), stroke - 5), stroke);
}

float StarGlyphSd(Vec2 p) {
  std::array<Vec2, 10> points{};
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + float(i) * kPi / 5;
    points[size_t(i)] = Vec2{48, 52} + Vec2{std::cos(a), std::sin(a)} * (i % 2 ? 17.0f : 38.0f);
  }
  return PolygonSd(p, points) - 3;
}

// A shield with a check mark cut out of it: the privacy policy.
float ShieldSd(Vec2 p) {
  const std::array<Vec2, 6> outline{Vec2{48, 14}, Vec2{78, 25}, Vec2{75, 54}, Vec2{48, 82}, Vec2{21, 54}, Vec2{18, 25}};
  const float shield = PolygonSd(p, outline) - 3;
  const float check = Polyline(p, {{34, 48}, {45, 59}, {63, 37}}, 5);
  return Subtract(shield, check);
}

// A video frame with a play mark cut out of it: the badge of a booster paid by an ad.
float AdsSd(Vec2 p) {
  const float frame = RoundBoxSd(p, {48, 48}, {34, 25}, 9);
  const float play = Triangle(p, {40, 35}, {61, 48}, {40, 61}, 2);
  return Subtract(frame, play);
}
// A wall calendar: a frame with its header strip, two binder rings and six days.
float CalendarSd(Vec2 p) {
  const float frame = std::abs(RoundBoxSd(p, {48, 56}, {32, 28}, 9)) - 4.5f;
  const float band = RoundBoxSd(p, {48, 36}, {32, 8}, 4);
  const float rings = Union(SegmentSd(p, {33, 15}, {33, 30}, 5), SegmentSd(p, {63, 15}, {63, 30}, 5));
  float days = 1e9f;
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column)
      days = Union(days, RoundBoxSd(p, {34 + 14.0f * float(column), 57 + 13.0f * float(row)}, {4.5f, 4}, 1.5f));
  return Union(Union(frame, band), Union(rings, days));
}

// Step arrows of the calendar: one chevron for a month, two for a year.
float MonthNextSd(Vec2 p) { return Polyline(p, {{38, 22}, {62, 48}, {38, 74}}, 8); }
float MonthPrevSd(Vec2 p) { return MonthNextSd({96 - p.x, p.y}); }
float YearNextSd(Vec2 p) {
  return Union(Polyline(p, {{26, 24}, {48, 48}, {26, 72}}, 7), Polyline(p, {{50, 24}, {72, 48}, {50, 72}}, 7));
}
float YearPrevSd(Vec2 p) { return YearNextSd({96 - p.x, p.y}); }

// A white glyph with a soft edge, scaled from the 96 design to `size` pixels.
Raster DrawGlyph(const Sd& sd, int size = kUiIconSize) {
  Raster out(size, size);
  const float k = 96.0f / float(size);
  out.PaintSupersampled(out.All(), [&](Vec2 p) {
    const float d = sd(p * k) / k;
    return Col(1, 1, 1, Cover(d));
  });
  return out;
}

// ---- coloured pictures ----------------------------------------------------------------------

float StarSd(Vec2 p, Vec2 c, float outer, float inner) {
  std::array<Vec2, 10> s{};
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + float(i) * kPi / 5;
    s[size_t(i)] = c + Vec2{std::cos(a), std::sin(a)} * (i % 2 ? inner : outer);
  }
  return PolygonSd(p, s);
}

Raster DrawStar(int size) {
  Raster out(size, size);
  const float k = 128.0f / float(size);
  const Vec2 c{64, 68};
  // A dark copy just below, so the star stands off a busy background.
  out.Paint(out.All(), [&](Vec2 q) { return Cover((StarSd(q * k - Vec2{0, 6}, c, 56, 26) - 4) / k); },
            [](Vec2) { return Col(0.1f, 0.03f, 0.0f, 0.4f); });
  out.PaintSupersampled(out.All(), [&](Vec2 q) {
    const Vec2 p = q * k;
    const float d = StarSd(p, c, 56, 26) - 4;
    if (d / k > 1) return Col(0, 0, 0, 0);
    const float v = Clamp01((p.y - 10) / 110);
    Col face = Mix(Hex(0xFFF08A), Hex(0xF59A0C), v);
    if (d > -5) face = Hex(0xC96A06);                                        // the rim
    face = Lighten(face, 0.45f * Smooth(0.0f, 1.0f, 1 - Length(p - Vec2{50, 46}) / 26));
    return face.WithAlpha(Cover(d / k));
  });
  return out;
}

// The tutorial's pointing hand: a white glove, index finger up, with a dark rim and a shadow.
// Its pivot is the finger tip.
float HandSd(Vec2 p) {
  const float finger = RoundBoxSd(p, {60, 56}, {15, 46}, 15);
  const float palm = RoundBoxSd(p, {78, 134}, {44, 38}, 26);
  const float knuckle1 = CircleSd(p, {92, 100}, 15);
  const float knuckle2 = CircleSd(p, {114, 110}, 14);
  const float thumb = SegmentSd(p, {40, 140}, {22, 108}, 14);
  float hand = SmoothUnion(finger, palm, 10);
  hand = SmoothUnion(hand, knuckle1, 6);
  hand = SmoothUnion(hand, knuckle2, 6);
  return SmoothUnion(hand, thumb, 8);
}

Raster DrawHand() {
  constexpr int kW = 144, kH = 184;
  Raster out(kW, kH);
  out.Paint(out.All(), [&](Vec2 p) { return Cover(HandSd(p - Vec2{5, 7})); },
            [](Vec2) { return Col(0.05f, 0.02f, 0.15f, 0.35f); });
  out.PaintSupersampled(out.All(), [&](Vec2 p) {
    const float d = HandSd(p);
    if (d > 1) return Col(0, 0, 0, 0);
    Col c = d > -5 ? Hex(0x2B1E4A) : Mix(Hex(0xFFFFFF), Hex(0xDCD6EE), Clamp01((p.x - 20) / 120));
    // Creases between the folded fingers and at the finger's root.
    if (d < -5 && (std::abs(CircleSd(p, {92, 100}, 15)) < 1.6f || (std::abs(p.y - 104) < 1.6f && p.x > 48 && p.x < 74)))
      c = Hex(0x8F86AD);
    return c.WithAlpha(Cover(d));
  });
  return out;
}

// ---- faces in grey, tinted by the screens ---------------------------------------------------

// A raised button: a face with a soft gloss on a darker lip, over a soft shadow.
Raster DrawButtonFace() {
  constexpr int kW = kUiButtonWidth, kH = kUiButtonHeight;
  constexpr float kRadius = 46;
  const Vec2 faceCentre{kW / 2.0f, 80}, half{kW / 2.0f - 10, 70};
  Raster out(kW, kH);
  Raster shadow(kW, kH);
  shadow.Paint(shadow.All(), [&](Vec2 p) { return Cover(RoundBoxSd(p, faceCentre + Vec2{0, 18}, half, kRadius)); },
               [](Vec2) { return Col(0, 0, 0, 0.38f); });
  out.DrawOver(shadow.Blurred(6), 0, 0);
  // The lip: the face's darker side, seen below it.
  out.Paint(out.All(), [&](Vec2 p) { return Cover(RoundBoxSd(p, faceCentre + Vec2{0, 12}, half, kRadius)); },
            [](Vec2) { return Col(0.58f, 0.58f, 0.58f, 1); });
  out.PaintSupersampled(out.All(), [&](Vec2 p) {
    const float d = RoundBoxSd(p, faceCentre, half, kRadius);
    if (d > 1) return Col(0, 0, 0, 0);
    const float v = Clamp01((p.y - 10) / 140);
    float g = Mixf(1.0f, 0.80f, v);
    // Gloss on the upper part, and a thin light rim along the top edge.
    const float gloss = RoundBoxSd(p, faceCentre - Vec2{0, 34}, {half.x - 14, 24}, 24);
    if (gloss < 0) g = Mixf(g, 1.0f, 0.55f * Smooth(0.0f, 1.0f, -gloss / 10));
    if (d > -3 && p.y < faceCentre.y) g = Mixf(g, 1.0f, 0.6f);
    return Col(g, g, g, Cover(d));
  });
  return out;
}

// A card: a light face over a wide soft shadow.
Raster DrawCard() {
  constexpr int kSize = 232;
  constexpr float kRadius = 64;
  const Vec2 centre{kSize / 2.0f, kSize / 2.0f - 6}, half{kSize / 2.0f - 18, kSize / 2.0f - 22};
  Raster out(kSize, kSize);
  Raster shadow(kSize, kSize);
  shadow.Paint(shadow.All(), [&](Vec2 p) { return Cover(RoundBoxSd(p, centre + Vec2{0, 10}, half, kRadius)); },
               [](Vec2) { return Col(0, 0, 0, 0.45f); });
  out.DrawOver(shadow.Blurred(9), 0, 0);
  out.PaintSupersampled(out.All(), [&](Vec2 p) {
    const float d = RoundBoxSd(p, centre, half, kRadius);
    if (d > 1) return Col(0, 0, 0, 0);
    // Flat: the card is stretched from its middle, where a gradient would show as bands.
    float g = 1.0f;
    if (d > -5) g = 0.78f;  // a darker rim holds the card together on a light background
    return Col(g, g, g, Cover(d));
  });
  return out;
}

// A square plate with round corners, inset from the picture's edge; `shade` colours a point
// inside from its distance to the edge (negative, pixels).
template <class ShadeFn>
Raster DrawPlate(int size, float radius, float inset, ShadeFn&& shade) {
  const Vec2 centre{size / 2.0f, size / 2.0f}, half{size / 2.0f - inset, size / 2.0f - inset};
  Raster out(size, size);
  out.PaintSupersampled(out.All(), [&](Vec2 p) {
    const float d = RoundBoxSd(p, centre, half, radius);
    if (d > 1) return Col(0, 0, 0, 0);
    const Col c = shade(p - centre, d);
    return c.WithAlpha(c.a * Cover(d));
  });
  return out;
}

// A tray: a dark see-through plate with a faint light rim (bars, pills, rows).
Raster DrawTray() {
  return DrawPlate(128, 48, 2, [](Vec2, float d) {
    return d > -3 ? Col(1, 1, 1, 0.22f) : Col(0.03f, 0.02f, 0.10f, 0.42f);
  });
}

// An empty booster slot: a faint plate with a dashed light rim.
Raster DrawSlot() {
  return DrawPlate(176, 44, 4, [](Vec2 r, float d) {
    if (d <= -6) return Col(1, 1, 1, 0.10f);
    const float dash = std::cos(std::atan2(r.y, r.x) * 24);
    return Col(1, 1, 1, 0.75f * Smooth(-0.2f, 0.2f, dash));
  });
}

// The backdrop behind the menus: a deep night gradient, see-through so the theme glows behind.
Raster DrawBackdrop() {
  Raster out(8, 256);
  for (int y = 0; y < out.H(); ++y)
    for (int x = 0; x < out.W(); ++x) {
      const float v = (float(y) + 0.5f) / float(out.H());
      out.Set(x, y, Mix(Hex(0x241552, 0.55f), Hex(0x0B0722, 0.88f), v));
    }
  return out;
}

UiPicture Sliced(std::string name, Raster raster, float left, float bottom, float right, float top) {
  UiPicture picture{std::move(name), std::move(raster)};
  picture.border[0] = left, picture.border[1] = bottom, picture.border[2] = right, picture.border[3] = top;
  return picture;
}

}  // namespace

std::vector<UiPicture> DrawUiSet() {
  std::vector<UiPicture> set;
  set.push_back(Sliced("button", DrawButtonFace(), 62, 76, 62, 66));
  set.push_back(Sliced("card", DrawCard(), 96, 100, 96, 92));
  set.push_back(Sliced("tray", DrawTray(), 52, 52, 52, 52));
  set.push_back({"slot", DrawSlot()});
  set.push_back({"backdrop", DrawBackdrop()});
  const std::pair<const char*, Sd> icons[] = {
      {"icon_home", HomeSd},   {"icon_replay", ReplaySd}, {"icon_skip", SkipSd},       {"icon_settings", GearSd},
      {"icon_back", BackSd},   {"icon_close", CloseSd},   {"icon_globe", GlobeSd},     {"icon_undo", UndoSd},
      {"icon_addtube", AddTubeSd}, {"icon_check", CheckSd}, {"icon_shop", ShopSd},     {"icon_play", PlaySd},
      {"icon_sound", SoundSd}, {"icon_mute", MuteSd},     {"icon_vibrate", VibrateSd}, {"icon_novibrate", NoVibrateSd},
      {"icon_star", StarGlyphSd}, {"icon_shield", ShieldSd}, {"icon_ads", AdsSd}};
  for (const auto& [name, sd] : icons) set.push_back({name, DrawGlyph(sd)});
  const std::pair<const char*, Sd> calendarIcons[] = {{"icon_calendar", CalendarSd},
                                                      {"icon_month_prev", MonthPrevSd},
                                                      {"icon_month_next", MonthNextSd},
                                                      {"icon_year_prev", YearPrevSd},
                                                      {"icon_year_next", YearNextSd}};
  for (const auto& [name, sd] : calendarIcons) set.push_back({name, DrawGlyph(sd)});
  set.push_back({"star", DrawStar(128)});
  UiPicture hand{"hand", DrawHand()};
  hand.pivot = {60.0f / 144.0f, 1 - 10.0f / 184.0f};  // the finger tip
  set.push_back(std::move(hand));
  return set;
}

int WriteUiSet(const fs::path& outputAssets, int& written) {
  const fs::path folder = outputAssets / "UI";
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  int failures = 0;
  for (const UiPicture& picture : DrawUiSet()) {
    const fs::path png = folder / (picture.name + ".png");
    const fs::path meta = folder / (picture.name + ".meta.json");
    bool ok = picture.raster.SavePng(png, kUiLevelStep);
    const bool sliced = picture.border[0] + picture.border[1] + picture.border[2] + picture.border[3] > 0;
    if (sliced || picture.pivot.x != 0.5f || picture.pivot.y != 0.5f) {
      const nlohmann::json json = {{"pixelsPerUnit", 100},
                                   {"pivot", {picture.pivot.x, picture.pivot.y}},
                                   {"border", {picture.border[0], picture.border[1], picture.border[2], picture.border[3]}}};
      std::ofstream out(meta);
      out << json.dump(2) << "\n";
      ok = ok && bool(out);
    } else {
      fs::remove(meta, ignored);
    }
    if (ok) {
      ++written;
    } else {
      eng::Log::Error("Could not write the picture UI/" + picture.name);
      ++failures;
    }
  }
  return failures;
}

}  // namespace artgen
