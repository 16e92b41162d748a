#include "tools/artgen/lib/BallArt.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "tools/artgen/lib/Glyphs.h"
#include "tools/artgen/lib/Noise.h"
#include "tools/artgen/lib/Shapes.h"

namespace artgen {
namespace {

struct Vec3f {
  float x, y, z;
};
inline float Dot3(Vec3f a, Vec3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3f Normalized(Vec3f v) {
  const float l = std::sqrt(Dot3(v, v));
  return {v.x / l, v.y / l, v.z / l};
}

const Vec3f kLight = Normalized({-0.42f, 0.62f, 0.66f});
const Vec3f kHalf = Normalized({kLight.x, kLight.y, kLight.z + 1});

// How a material answers the light.
struct Finish {
  float wrap = 0.1f;        // light wrapping round into the shadow side
  float shadowLevel = 0.40f; // brightness of the unlit side
  float rimDark = 1.0f;     // darkening towards the edge
  float bounce = 1.0f;      // light bounced up onto the lower rim
  float window = 1.0f;      // the soft reflection of a bright window at the top
  float specular = 1.0f;    // the sharp highlight
  float shininess = 90;     // how small the highlight is
  float rimLight = 1.0f;    // a thin light line along the lower edge
};

// A sample on the ball: p in units of the radius (x right, y up), n the sphere's normal.
struct Sample {
  Vec2 p;
  Vec3f n;
  float r;
};

using Albedo = std::function<Col(const Sample&)>;

Col Shade(const Sample& s, Col base, const Finish& f, Vec3f normal) {
  const float ndl = Dot3(normal, kLight);
  const float diffuse = Clamp01((ndl + f.wrap) / (1 + f.wrap));
  const Col shadow = Saturate(base, 1.25f).Scaled(f.shadowLevel);
  Col c = Mix(shadow, base, std::pow(diffuse, 0.85f));
  // Deeper towards the rim, where the surface turns away.
  const float edge = std::pow(Smooth(0.70f, 1.0f, s.r), 1.6f);
  c = Mix(c, Darken(Saturate(base, 1.3f), 0.64f), 0.55f * edge * f.rimDark);
  // Light bounced up from below lifts the lower right rim.
  const float toBounce = Clamp01((s.p.x * 0.35f - s.p.y * 0.94f) / std::max(0.001f, s.r));
  const float bounce = Smooth(0.45f, 0.97f, s.r) * toBounce * toBounce;
  c = Add(c, Lighten(base, 0.35f), 0.26f * bounce * f.bounce);
  // Soft reflection of a window above: an ellipse near the top, brightest at its top edge.
  const Vec2 w{(s.p.x + 0.16f) / 0.58f, (s.p.y - 0.50f) / 0.33f};
  const float windowShape = 1 - Smooth(0.45f, 1.0f, Length(w));
  const float windowFade = Smooth(-0.9f, 0.9f, w.y);
  c = Mix(c, Col(1, 1, 1, 1), 0.55f * windowShape * (0.35f + 0.65f * windowFade) * f.window);
  // The sharp highlight.
  const float highlight = std::pow(std::max(0.0f, Dot3(normal, kHalf)), f.shininess);
  c = Mix(c, Col(1, 1, 1, 1), std::min(1.0f, 1.1f * highlight * f.specular));
  // A thin bright line just inside the lower edge, so dark balls keep their outline on dark
  // backgrounds.
  const float rimLine = Smooth(0.90f, 0.975f, s.r) * (1 - Smooth(0.975f, 1.0f, s.r)) * Smooth(-0.2f, 0.7f, -s.p.y);
  c = Add(c, Col(1, 1, 1, 1), 0.22f * rimLine * f.rimLight);
  return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1};
}

// Renders a ball: shade(sample) gives the final colour of a point on the ball.
Raster Sphere(int size, const std::function<Col(const Sample&)>& shade, int grid = 4) {
  Raster out(size, size);
  const float radius = size / 2.0f - 1.5f;
  const Vec2 centre{size / 2.0f, size / 2.0f};
  out.PaintSupersampled(out.All(), [&](Vec2 px) {
    const Vec2 p{(px.x - centre.x) / radius, (centre.y - px.y) / radius};
    const float rr = p.x * p.x + p.y * p.y;
    if (rr >= 1) return Col(0, 0, 0, 0);
    const float r = std::sqrt(rr);
    const Sample s{p, {p.x, p.y, std::sqrt(1 - rr)}, r};
    return shade(s);
  }, grid);
  return out;
}

Raster ShadedSphere(int size, const Albedo& albedo, const Finish& finish, int grid = 4) {
  return Sphere(size, [&](const Sample& s) { return Shade(s, albedo(s), finish, s.n); }, grid);
}

// A mark printed on the ball (symbol, number, question mark): coverage at a point of the ball.
using Mark = std::function<float(Vec2)>;

Col WithMark(const Sample& s, Col base, const Mark& mark, Col ink, Col shadowInk) {
  if (!mark) return base;
  // A soft offset shadow under the mark lifts it off the surface.
  const float shadow = mark(s.p + Vec2{-0.035f, 0.045f});
  Col c = Mix(base, shadowInk, 0.45f * shadow);
  return Mix(c, ink, mark(s.p));
}

// How much a colour is a dark grey or black (1) rather than a colour (0): materials that light
// their colour up (glow, cream stripes) keep such a colour dark, or it would read as grey.
float DarkNeutral(Col c) {
  const float chroma = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
  return (1 - Smooth(0.12f, 0.3f, c.Luma())) * (1 - Smooth(0.06f, 0.2f, chroma));
}

// Ink that reads on the colour: white on dark and saturated colours, near-black on light ones.
Col InkFor(Col color) { return color.Luma() > 0.55f ? Hex(0x1D2230) : Hex(0xFFFFFF); }

Mark SymbolMark(int id) {
  const Symbol symbol = SymbolForId(id);
  return [symbol](Vec2 p) { return SymbolSd(symbol, p / 0.5f) < 0 ? 1.0f : 0.0f; };
}

std::map<std::string, std::optional<GlyphMask>>& GlyphCache() {
  static std::map<std::string, std::optional<GlyphMask>> cache;
  return cache;
}
std::mutex& GlyphMutex() {
  static std::mutex mutex;
  return mutex;
}

const GlyphMask* GlyphOf(const std::string& text) {
  std::lock_guard lock(GlyphMutex());
  auto& cache = GlyphCache();
  auto it = cache.find(text);
  if (it == cache.end()) it = cache.emplace(text, GlyphMask::Render(FontFile(), text)).first;
  return it->second ? &*it->second : nullptr;
}

Mark GlyphMarkOf(const std::string& text, float inkHeight, Vec2 centre, float maxWidth) {
  const GlyphMask* glyph = GlyphOf(text);
  if (!glyph) return {};
  float h = inkHeight, w = inkHeight * glyph->Aspect();
  if (w > maxWidth) h *= maxWidth / w, w = maxWidth;
  return [glyph, centre, w, h](Vec2 p) {
    const float u = (p.x - centre.x) / w + 0.5f, v = (centre.y - p.y) / h + 0.5f;
    return glyph->Coverage(u, v);
  };
}

// ---- styles ---------------------------------------------------------------------------------

Finish GlossyFinish() { return {}; }

Finish SatinFinish() {
  Finish f;
  f.wrap = 0.45f;
  f.shadowLevel = 0.62f;
  f.rimDark = 0.55f;
  f.window = 0.6f;
  f.specular = 0.55f;
  f.shininess = 28;
  return f;
}

Raster Glossy(Col color, int size, const Mark& mark = {}, std::optional<Col> ink = std::nullopt) {
  const Col markInk = ink.value_or(InkFor(color));
  const Col shadowInk = Darken(Saturate(color, 1.2f), 0.5f);
  return ShadedSphere(size, [&](const Sample& s) { return WithMark(s, color, mark, markInk, shadowInk); },
                      GlossyFinish());
}

Raster Satin(Col color, int size, const Mark& mark = {}) {
  const Col ink = InkFor(color);
  return ShadedSphere(size, [&](const Sample& s) { return WithMark(s, color, mark, ink, Darken(color, 0.35f)); },
                      SatinFinish());
}

Raster Billiard(Col color, int id, int size) {
  const Vec2 discCentre{0, 0.03f};
  const Mark number = GlyphMarkOf(std::to_string(id), 0.44f, discCentre + Vec2{0, -0.005f}, 0.62f);
  const Col ivory = Hex(0xF8F4EA);
  Finish f = GlossyFinish();
  f.shininess = 130;
  return ShadedSphere(size, [&](const Sample& s) {
    const float disc = Cover((Length(s.p - discCentre) - 0.47f) * 60.0f);
    Col c = Mix(color, ivory, disc);
    if (number) c = Mix(c, Hex(0x15161C), number(s.p) * disc);
    return c;
  }, f);
}

// The facets of a round brilliant seen from the top: the octagonal table, eight star facets
// on its edges, eight kites between them and sixteen upper girdle facets at the rim.
struct Facet {
  std::vector<Vec2> points;
  Vec2 lean;     // which way its normal leans out
  float shade;   // how much of the light it throws back, 0..1
  bool table = false;
};

Vec2 Polar(float radius, float angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }

const std::vector<Facet>& BrilliantFacets() {
  static const std::vector<Facet> facets = [] {
    constexpr float kTable = 0.44f, kStar = 0.70f, kGirdle = 1.02f;
    const float step = eng::kPi / 4;
    std::vector<Facet> f;
    Facet table;
    table.table = true;
    for (int i = 0; i < 8; ++i) table.points.push_back(Polar(kTable, step * float(i) + step / 2));
    table.lean = {0, 0};
    table.shade = 0.5f;
    f.push_back(table);
    for (int i = 0; i < 8; ++i) {
      const float mid = step * float(i), left = mid - step / 2, right = mid + step / 2;
      Facet star;
      star.points = {Polar(kTable, left), Polar(kStar, mid), Polar(kTable, right)};
      star.lean = Polar(0.35f, mid);
      star.shade = Random01(i, 1, 5);
      f.push_back(star);
      Facet kite;
      kite.points = {Polar(kTable, right), Polar(kStar, mid), Polar(kGirdle, right), Polar(kStar, mid + step)};
      kite.lean = Polar(0.62f, right);
      kite.shade = Random01(i, 2, 5);
      f.push_back(kite);
      for (int side = 0; side < 2; ++side) {
        Facet girdle;
        const float corner = side == 0 ? left : right;
        girdle.points = {Polar(kStar, mid), Polar(kGirdle, corner), Polar(kGirdle, mid)};
        girdle.lean = Polar(0.95f, (mid + corner) / 2);
        girdle.shade = Random01(i, 3 + side, 5);
        f.push_back(girdle);
      }
    }
    return f;
  }();
  return facets;
}

Raster Gem(Col color, int size) {
  const auto& facets = BrilliantFacets();
  const Col deep = Darken(Saturate(color, 1.4f), 0.72f);
  const Col rich = Darken(Saturate(color, 1.25f), 0.25f);
  const Col bright = Lighten(Saturate(color, 1.1f), 0.5f);
  return Sphere(size, [&](const Sample& s) {
    const Facet* hit = &facets.back();
    float edgeDistance = 1;
    for (const Facet& facet : facets) {
      const float d = PolygonSd(s.p, facet.points);
      if (d < 0) {
        hit = &facet;
        edgeDistance = -d;
        break;
      }
    }
    float level;
    if (hit->table) {
      // Through the table the pavilion's facets show as a dark and light star.
      const float angle = std::atan2(s.p.y, s.p.x) + eng::kPi / 8;
      const float sector = std::fmod(angle / (eng::kPi / 4) + 16, 2.0f);
      const float pavilion = sector < 1 ? 0.35f : 0.62f;
      level = Mixf(pavilion, 0.85f, Smooth(0.42f, 0.1f, Length(s.p - Vec2{-0.16f, 0.18f})) * 0.6f);
    } else {
      const Vec3f normal = Normalized({hit->lean.x, hit->lean.y, 1});
      const float lit = Clamp01(Dot3(normal, kLight) * 1.4f - 0.45f);
      level = Clamp01(0.08f + 0.5f * lit + 0.55f * hit->shade * hit->shade);
    }
    Col c = level < 0.5f ? Mix(deep, rich, level * 2) : Mix(rich, bright, (level - 0.5f) * 2);
    // Fine bright lines where facets meet.
    const float edge = 1 - Smooth(0.0f, 0.022f, edgeDistance);
    c = Mix(c, Lighten(color, 0.65f), 0.5f * edge);
    // The girdle: a dark thin rim.
    c = Mix(c, Darken(color, 0.75f), 0.8f * Smooth(0.94f, 1.0f, s.r));
    auto glint = [&](Vec2 at, float k) {
      const Vec2 d = s.p - at;
      const float cross = std::exp(-std::abs(d.x) * 55) * std::exp(-std::abs(d.y) * 8) +
                          std::exp(-std::abs(d.y) * 55) * std::exp(-std::abs(d.x) * 8);
      const float core = std::exp(-Dot(d, d) * 260);
      return k * Clamp01(cross * 0.85f + core);
    };
    c = Mix(c, Col(1, 1, 1, 1), Clamp01(glint({-0.40f, 0.40f}, 1.0f) + glint({0.36f, -0.30f}, 0.5f)));
    return c;
  }, 3);
}

Raster Neon(Col color, int size) {
  const Col glass = Mix(Hex(0x0C0E16), color, 0.16f);
  // Black keeps a dim ring and a faint reflection, so it reads as a dark ball, not grey.
  const float lift = 1 - 0.6f * DarkNeutral(color);
  Finish f = GlossyFinish();
  f.rimDark = 0.3f;
  f.bounce = 0.2f;
  f.window = 0.6f * (0.4f + 0.6f * lift);
  return Sphere(size, [&](const Sample& s) {
    Col c = Shade(s, glass, f, s.n);
    const float ring = std::exp(-std::pow((s.r - 0.80f) / 0.085f, 2.0f));
    const float glow = std::exp(-std::pow((s.r - 0.80f) / 0.26f, 2.0f));
    const float core = 1 - Smooth(0.0f, 0.6f, s.r);
    c = Add(c, color, 0.55f * glow + 0.5f * core);
    c = Mix(c, Lighten(color, 0.55f * lift), ring);
    c = Mix(c, Col(1, 1, 1, 1), 0.6f * lift * std::pow(ring, 6.0f));
    // The glass still catches the highlight on top of the glow.
    const float highlight = std::pow(std::max(0.0f, Dot3(s.n, kHalf)), 90.0f);
    c = Mix(c, Col(1, 1, 1, 1), std::min(1.0f, highlight));
    return Col(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1);
  }, 3);
}

Raster Marble(Col color, int id, int size) {
  const uint32_t seed = uint32_t(id) * 7919u;
  const Col glass = Mix(Darken(Saturate(color, 1.2f), 0.25f), color, 0.35f);
  const Col ribbon = Lighten(Saturate(color, 1.15f), 0.18f);
  Finish f = GlossyFinish();
  f.rimDark = 0.7f;
  f.shininess = 140;
  return ShadedSphere(size, [&](const Sample& s) {
    // A ribbon twisted round the middle, seen through the glass.
    const Vec2 q = Rotate(s.p, 2.4f * (1 - s.r) + float(id) * 0.7f);
    const float warp = Fbm(q.x * 2.2f + 3, q.y * 2.2f, 3, seed);
    const float band = std::abs(std::sin(q.x * 3.4f + warp * 3.2f));
    Col c = Mix(glass, ribbon, Smooth(0.62f, 0.38f, band));
    const float streak = Smooth(0.10f, 0.0f, std::abs(std::sin(q.y * 5.0f + warp * 4.0f)));
    c = Mix(c, Lighten(color, 0.75f), 0.45f * streak * Smooth(0.95f, 0.4f, s.r));
    // The glass focuses light into a bright crescent opposite the light.
    const float caustic = Smooth(0.55f, 0.85f, s.r) * Smooth(0.98f, 0.85f, s.r) * Clamp01(-s.p.y * 1.2f + s.p.x * 0.4f);
    return Mix(c, Lighten(color, 0.6f), 0.5f * caustic);
  }, f, 3);
}

Raster Candy(Col color, int size) {
  // Black gets a stripe tinted with its colour, so the sweet still reads dark and not grey.
  const Col cream = Mix(Hex(0xFFF8F0), color, Mixf(0.12f, 0.55f, DarkNeutral(color)));
  Finish f = GlossyFinish();
  f.wrap = 0.25f;
  f.shadowLevel = 0.5f;
  return ShadedSphere(size, [&](const Sample& s) {
    const float angle = std::atan2(s.p.y, s.p.x);
    const float stripe = std::sin(6 * angle + 7.5f * s.r);
    const float swirl = Cover((0.38f - stripe) * 18.0f);
    Col c = Mix(color, cream, swirl * Smooth(0.12f, 0.22f, s.r));
    return c;
  }, f, 4);
}

Raster Planet(Col color, int id, int size) {
  const uint32_t seed = uint32_t(id) * 104729u;
  const Col dark = Darken(Saturate(color, 1.2f), 0.35f);
  const Col light = Lighten(color, 0.35f);
  Finish f;
  f.wrap = 0.05f;
  f.shadowLevel = 0.28f;
  f.rimDark = 0.4f;
  f.window = 0.15f;
  f.specular = 0.15f;
  f.shininess = 30;
  return Sphere(size, [&](const Sample& s) {
    const float latitude = std::asin(std::clamp(s.n.y, -1.0f, 1.0f));
    const float longitude = std::atan2(s.n.x, s.n.z);
    const float turbulence = Fbm(longitude * 1.6f + 5, latitude * 5.0f, 4, seed);
    const float band = std::sin(latitude * 9.0f + turbulence * 2.6f);
    Col c = Mix(dark, light, 0.5f + 0.5f * band);
    c = Mix(c, color, 0.45f);
    Col shaded = Shade(s, c, f, s.n);
    // A thin atmosphere glows along the lit edge.
    const float lit = Clamp01(Dot3(s.n, kLight) + 0.3f);
    shaded = Add(shaded, Lighten(color, 0.6f), 0.5f * Smooth(0.82f, 1.0f, s.r) * lit);
    return Col(Clamp01(shaded.r), Clamp01(shaded.g), Clamp01(shaded.b), 1);
  }, 3);
}

}  // namespace

void PrepareGlyphs() {
  GlyphOf("?");
  for (int id = 1; id <= 14; ++id) GlyphOf(std::to_string(id));
}

Raster RenderBall(BallStyle style, Col color, int id, int size) {
  color.a = 1;
  switch (style) {
    case BallStyle::Glossy: return Glossy(color, size);
    case BallStyle::Satin: return Satin(color, size);
    case BallStyle::Symbol: return Glossy(color, size, SymbolMark(id));
    case BallStyle::Gem: return Gem(color, size);
    case BallStyle::Billiard: return Billiard(color, id, size);
    case BallStyle::Neon: return Neon(color, size);
    case BallStyle::Marble: return Marble(color, id, size);
    case BallStyle::Candy: return Candy(color, size);
    case BallStyle::Planet: return Planet(color, id, size);
  }
  return Glossy(color, size);
}

namespace {

// A question mark laid over a finished ball, with an edge in `halo` so it reads on any pattern.
void OverlayQuestion(Raster& ball, const Mark& question, Col ink, Col halo) {
  if (!question) return;
  const float radius = ball.W() / 2.0f - 1.5f;
  auto markAt = [&](Vec2 px, Vec2 shift) {
    const Vec2 p{(px.x - ball.W() / 2.0f) / radius + shift.x, (ball.H() / 2.0f - px.y) / radius + shift.y};
    return question(p);
  };
  ball.PaintSupersampled(ball.All(), [&](Vec2 px) {
    float edge = 0;
    for (Vec2 d : {Vec2{0.03f, 0}, Vec2{-0.03f, 0}, Vec2{0, 0.03f}, Vec2{0, -0.03f}}) edge = std::max(edge, markAt(px, d));
    return halo.WithAlpha(halo.a * edge);
  }, 3);
  ball.PaintSupersampled(ball.All(), [&](Vec2 px) { return ink.WithAlpha(markAt(px, {0, 0})); }, 3);
}

// The cover's own pattern: broad diagonal stripes in two neutral greys, between the darkest
// and the lightest ball colour, so that it is never read as a colour (black or white above all).
Col CoverStripes(Vec2 p) {
  const float stripe = std::sin((p.x + p.y) * 9.0f);
  return Mix(Hex(0x5C616B), Hex(0xDADEE4), Clamp01(0.5f + 4.0f * stripe));
}

}  // namespace

Raster RenderCover(BallStyle style, int size) {
  // A dark question mark with a light halo on the striped grey: the mark gives the cover a shape
  // no ball has, the halo keeps it readable on both stripes.
  const Mark question = GlyphMarkOf("?", 0.86f, {0.0f, 0.0f}, 0.72f);
  const Col ink = Hex(0x1D2230), halo = Hex(0xF4F6FA, 0.9f);
  const Finish finish = style == BallStyle::Satin ? SatinFinish() : GlossyFinish();
  Raster out = ShadedSphere(size, [](const Sample& s) { return CoverStripes(s.p); }, finish);
  OverlayQuestion(out, question, ink, halo);
  return out;
}

}  // namespace artgen
