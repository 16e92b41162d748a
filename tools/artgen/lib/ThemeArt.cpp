/*
 * Paints the background pictures of the art tool from gradients, noise and simple shapes.
 * RenderTheme is the way in and hands the size to one painter per style; each painter lays down an
 * opaque base and blends its layers over it, so the order of calls is the order of depth, back to
 * front. Most measures are fractions of the canvas, which lets a picture keep its look at another
 * size. Random placement comes from generators with fixed seeds, local to each call, so no state
 * passes from one picture to the next. FillOf has to agree with the kind of picture RenderTheme
 * makes for the same style.
 */
#include "tools/artgen/lib/ThemeArt.h"

#include <vector>

#include "tools/artgen/lib/Noise.h"
#include "tools/artgen/lib/Shapes.h"

namespace artgen {

// Tile styles are the ones RenderTheme paints as a square from the width alone, and Frame is the
// one that uses a border width. A new style falls into Screen unless it gets a case here.
ThemeFill FillOf(ThemeStyle style) {
  switch (style) {
    case ThemeStyle::Candy:
    case ThemeStyle::Geo: return ThemeFill::Tile;
    case ThemeStyle::Royal: return ThemeFill::Frame;
    default: return ThemeFill::Screen;
  }
}

namespace {

// One colour of a gradient, at a position from 0 (top) to 1 (bottom).
struct Stop {
  float at;
  Col color;
};

// Needs at least one stop, in rising order of position, because the first stop at or beyond t ends
// the search. Outside the range the end colours hold.
Col GradientAt(const std::vector<Stop>& stops, float t) {
  if (t <= stops.front().at) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].at) {
      // Easing flattens the change at each stop, so no crease shows where two spans meet. In Dusk,
      // t = 0.1125 lies a quarter of the way to the stop at 0.45, and Smooth turns 0.25 into about
      // 0.16 of the second colour.
      const float k = (t - stops[i - 1].at) / std::max(1e-6f, stops[i].at - stops[i - 1].at);
      return Mix(stops[i - 1].color, stops[i].color, Smooth(0, 1, k));
    }
  return stops.back().color;
}

void VerticalGradient(Raster& r, const std::vector<Stop>& stops) {
  for (int y = 0; y < r.H(); ++y) {
    // Sampled at the row's centre, once per row, since the colour does not depend on x.
    const Col c = GradientAt(stops, (y + 0.5f) / float(r.H()));
    for (int x = 0; x < r.W(); ++x) r.Set(x, y, c);
  }
}

// A soft round glow: alpha falls off smoothly to nothing at `radius`.
void Glow(Raster& r, Vec2 centre, float radius, Col color) {
  r.Paint(r.Around(centre, radius), [&](Vec2 p) {
    // The curve (1 - t²)² is level at both the centre and the rim, so neither shows as a ring;
    // halfway out it gives 0.56. The clamp makes the corners of the box, which lie beyond the
    // radius, come out as 0.
    const float t = Clamp01(Length(p - centre) / radius);
    return (1 - t * t) * (1 - t * t);
  }, [&](Vec2) { return color; });
}

// Out-of-focus lights: discs with a soft edge and a slightly brighter rim.
void Bokeh(Raster& r, int count, float minRadius, float maxRadius, const std::vector<Col>& colors, float minAlpha,
           float maxAlpha, uint32_t seed, float yFrom = 0, float yTo = 1) {
  Rng rng(seed);
  const float W = float(r.W()), H = float(r.H());
  for (int i = 0; i < count; ++i) {
    // Braces evaluate left to right, so x is drawn before y. Adding or removing a draw in this
    // loop shifts the values of all later discs. Centres may lie 5% outside the sides, which lets
    // the canvas edge cut some discs.
    const Vec2 c{rng.Range(-0.05f, 1.05f) * W, rng.Range(yFrom, yTo) * H};
    const float radius = rng.Range(minRadius, maxRadius) * W;
    // The modulo keeps the index valid even if the product reaches the size; the list must not be
    // empty.
    const Col color = colors[size_t(rng.Next() * float(colors.size())) % colors.size()];
    const float alpha = rng.Range(minAlpha, maxAlpha);
    const float soft = std::max(1.5f, radius * 0.12f);
    r.Paint(r.Around(c, radius), [&](Vec2 p) { return Clamp01((radius - Length(p - c)) / soft); }, [&](Vec2 p) {
      // Alpha runs from 0.75 of the chosen value in the middle to 1.1 of it near the rim, while
      // the coverage above fades the outermost part.
      const float t = Length(p - c) / radius;
      return color.WithAlpha(alpha * (0.75f + 0.35f * Smooth(0.6f, 0.95f, t)));
    });
  }
}

void Vignette(Raster& r, float strength) {
  const float W = float(r.W()), H = float(r.H());
  r.Paint(r.All(), [&](Vec2 p) {
    // Both offsets run from -1 to 1 across the canvas. A corner gives √1.6 ≈ 1.26, hence about
    // 0.78 of the strength; the middle, below 0.6, stays untouched.
    const float dx = (p.x / W - 0.5f) * 2, dy = (p.y / H - 0.5f) * 2;
    return Smooth(0.6f, 1.55f, std::sqrt(dx * dx * 0.9f + dy * dy * 0.7f)) * strength;
  }, [&](Vec2) { return Col(0.01f, 0.01f, 0.04f, 1); });
}

void Stars(Raster& r, int count, uint32_t seed, float yTo, float brightness) {
  Rng rng(seed);
  const float W = float(r.W()), H = float(r.H());
  for (int i = 0; i < count; ++i) {
    const Vec2 c{rng.Next() * W, std::pow(rng.Next(), 1.3f) * yTo * H};
    // The cube keeps most stars near the smallest size, and the last factor scales sizes that are
    // written for a canvas 720 wide. Only a draw above about 0.855 makes a star large enough for
    // the halo below.
    const float size = (0.6f + 1.6f * std::pow(rng.Next(), 3.0f)) * W / 720;
    const float alpha = (0.35f + 0.65f * rng.Next()) * brightness;
    const Col color = Mix(Hex(0xFFFFFF), rng.Next() < 0.5f ? Hex(0xBFD4FF) : Hex(0xFFE7C2), rng.Next() * 0.6f);
    if (size > 1.6f * W / 720) Glow(r, c, size * 5, color.WithAlpha(alpha * 0.25f));
    r.Paint(r.Around(c, size), [&](Vec2 p) { return Cover(Length(p - c) - size); }, [&](Vec2) { return color.WithAlpha(alpha); });
  }
}

void Hills(Raster& r, float baseY, float amplitude, float frequency, float phase, Col color, uint32_t seed) {
  const float W = float(r.W()), H = float(r.H());
  r.Paint(r.All(), [&](Vec2 p) {
    const float x = p.x / W;
    // The ridge is a height as a fraction of H, and y grows downwards, so subtracting raises it.
    // The two sines run at unrelated rates to keep the outline from looking regular, and the noise
    // roughens it.
    const float ridge = baseY - amplitude * (0.6f * std::sin(x * frequency + phase) + 0.4f * std::sin(x * frequency * 2.3f + phase * 1.7f)) -
                        amplitude * 0.5f * Fbm(x * 6, 0.5f, 3, seed);
    // Negative below the ridge, so everything down to the bottom edge is filled. This is the
    // vertical distance, not the shortest one.
    return Cover((ridge * H - p.y) * 1.0f);
  }, [&](Vec2) { return color; });
}

// ---- the themes -------------------------------------------------------------------------------

Raster Dusk(int w, int h) {
  Raster r(w, h);
  VerticalGradient(r, {{0, Hex(0x2E2468)}, {0.45f, Hex(0x18133F)}, {1, Hex(0x0B0C22)}});
  const float W = float(w), H = float(h);
  Glow(r, {W * 0.5f, H * 0.30f}, W * 0.95f, Hex(0x7A5CE0, 0.16f));
  Glow(r, {W * 0.15f, H * 0.85f}, W * 0.6f, Hex(0x2F6BD8, 0.16f));
  Bokeh(r, 30, 0.03f, 0.13f, {Hex(0x9D8CFF), Hex(0x6FB2FF), Hex(0xD08BFF)}, 0.04f, 0.11f, 11);
  Bokeh(r, 40, 0.008f, 0.025f, {Hex(0xCFC6FF), Hex(0xA6D4FF)}, 0.08f, 0.2f, 12);
  Vignette(r, 0.55f);
  return r;
}

Raster Sunset(int w, int h) {
  Raster r(w, h);
  VerticalGradient(r, {{0, Hex(0x1C1440)}, {0.45f, Hex(0x341A52)}, {0.8f, Hex(0x3A2258)}, {0.92f, Hex(0xD06A5A)}, {1, Hex(0xF09A58)}});
  const float W = float(w), H = float(h);
  // The sun's glow sits at the height of the first ridge, so the hills painted later hide its
  // lower part.
  Glow(r, {W * 0.5f, H * 0.90f}, W * 0.5f, Hex(0xFFC27A, 0.45f));
  Glow(r, {W * 0.5f, H * 0.90f}, W * 0.16f, Hex(0xFFE3B0, 0.7f));
  // Long soft clouds.
  Rng rng(5);
  for (int i = 0; i < 9; ++i) {
    const Vec2 c{rng.Range(0, 1) * W, rng.Range(0.12f, 0.72f) * H};
    const Vec2 radii{rng.Range(0.25f, 0.55f) * W, rng.Range(0.012f, 0.03f) * W};
    r.Paint(r.Around(c, radii.x, radii.y * 3), [&](Vec2 p) {
      // The ellipse reaches 2.6 radii.y up and down, inside the box of 3, so the box never cuts a
      // cloud.
      const Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / (radii.y * 2.6f)};
      // The noise changes faster down than across, which draws it out into flat streaks. Both axes
      // are divided by W so the canvas proportions do not distort it.
      const float wisp = Fbm(p.x / W * 5 + float(i), p.y / W * 18, 4, 8 + uint32_t(i));
      return Smooth(1.0f, 0.1f, Length(q)) * Smooth(0.35f, 0.75f, wisp);
    }, [&](Vec2 p) { return Mix(Hex(0xFFA08A), Hex(0xB65C8C), p.y / H).WithAlpha(0.15f); });
  }
  Stars(r, 60, 6, 0.35f, 0.6f);
  Hills(r, 0.90f, 0.035f, 7, 1.0f, Hex(0x5A2A55, 0.85f), 3);
  Hills(r, 0.95f, 0.03f, 5, 2.5f, Hex(0x2E1636), 4);
  Vignette(r, 0.4f);
  return r;
}

Raster Ocean(int w, int h) {
  Raster r(w, h);
  VerticalGradient(r, {{0, Hex(0x1F7A96)}, {0.35f, Hex(0x12506F)}, {1, Hex(0x08203A)}});
  const float W = float(w), H = float(h);
  // Light rays from the surface.
  Rng rng(21);
  for (int i = 0; i < 7; ++i) {
    const float x0 = rng.Range(-0.1f, 1.1f) * W, slope = rng.Range(-0.35f, -0.15f), width = rng.Range(0.04f, 0.12f) * W;
    const float alpha = rng.Range(0.04f, 0.09f);
    r.Paint(r.All(), [&](Vec2 p) {
      // The slope is negative, so rays lean left on the way down. They also widen with depth and
      // fade out at 85% of the height.
      const float centre = x0 + slope * p.y;
      const float t = std::abs(p.x - centre) / (width * (1 + p.y / H));
      return Smooth(1.0f, 0.0f, t) * Smooth(0.85f, 0.0f, p.y / H);
    }, [&](Vec2) { return Hex(0xBFF6FF, alpha); });
  }
  // Rippled light at the surface.
  r.Paint(Box{0, 0, w, int(H * 0.2f)}, [&](Vec2 p) {
    const float n = Fbm(p.x / W * 9, p.y / W * 20, 3, 31);
    // Reaches zero at 0.2, where the box ends, so no line shows there.
    return Smooth(0.55f, 0.75f, n) * Smooth(0.2f, 0.0f, p.y / H);
  }, [&](Vec2) { return Hex(0xD9FBFF, 0.14f); });
  // Bubbles rising along the sides.
  Rng bubbles(22);
  for (int i = 0; i < 34; ++i) {
    const bool leftSide = i % 2 == 0;
    // Even bubbles go left and odd ones right, leaving the middle clear. Only the chosen branch
    // draws a number, so either side uses the same count.
    const Vec2 c{(leftSide ? bubbles.Range(0.02f, 0.22f) : bubbles.Range(0.78f, 0.98f)) * W, bubbles.Range(0.1f, 1.0f) * H};
    const float radius = bubbles.Range(0.006f, 0.022f) * W;
    r.Paint(r.Around(c, radius), [&](Vec2 p) { return Cover(std::abs(Length(p - c) - radius) - std::max(0.8f, radius * 0.12f)); },
            [&](Vec2) { return Hex(0xCFF8FF, 0.32f); });
    r.Paint(r.Around(c, radius), [&](Vec2 p) { return Cover(Length(p - (c + Vec2{-radius * 0.4f, -radius * 0.4f})) - radius * 0.22f); },
            [&](Vec2) { return Hex(0xFFFFFF, 0.45f); });
  }
  Bokeh(r, 18, 0.02f, 0.07f, {Hex(0x7FE3FF), Hex(0x4FB6E0)}, 0.03f, 0.07f, 23);
  Vignette(r, 0.5f);
  return r;
}

Raster Forest(int w, int h) {
  Raster r(w, h);
  VerticalGradient(r, {{0, Hex(0x355F3B)}, {0.4f, Hex(0x1F4330)}, {1, Hex(0x0D2219)}});
  const float W = float(w), H = float(h);
  Glow(r, {W * 0.25f, H * 0.05f}, W * 0.9f, Hex(0xE8F59A, 0.22f));
  Bokeh(r, 34, 0.02f, 0.1f, {Hex(0xE6F7A0), Hex(0xA9E58A), Hex(0xFFF1B0)}, 0.05f, 0.13f, 41, 0, 0.6f);
  // Leaves in the corners, out of focus.
  Raster leaves(w, h);
  // Leaves go on a canvas of their own so that the blur softens them without touching the
  // background.
  Rng rng(42);
  for (int i = 0; i < 16; ++i) {
    const bool top = i < 10;
    const Vec2 c{(i % 2 == 0 ? rng.Range(-0.08f, 0.2f) : rng.Range(0.8f, 1.08f)) * W,
                 (top ? rng.Range(-0.04f, 0.2f) : rng.Range(0.84f, 1.04f)) * H};
    const float length = rng.Range(0.12f, 0.22f) * W, angle = rng.Range(0, 6.28f);
    const Col color = Mix(Hex(0x0B2616), Hex(0x1E5A2E), rng.Next());
    leaves.Paint(leaves.Around(c, length), [&](Vec2 p) {
      // Turns the pixel into the leaf's own frame. The overlap of the discs is about 1.02 × length
      // long and 0.4 × length wide, so it fits the box at any angle.
      const Vec2 q = Rotate(p - c, -angle);
      // A leaf: where two offset discs overlap.
      const float d = std::max(Length(q - Vec2{0, length * 0.55f}) - length * 0.75f, Length(q + Vec2{0, length * 0.55f}) - length * 0.75f);
      return Cover(d);
    }, [&](Vec2) { return color; });
  }
  r.DrawOver(leaves.Blurred(W * 0.012f), 0, 0, 0.9f);
  Vignette(r, 0.5f);
  return r;
}

Raster Night(int w, int h) {
  Raster r(w, h);
  VerticalGradient(r, {{0, Hex(0x080D26)}, {0.55f, Hex(0x0F1436)}, {1, Hex(0x1E1A40)}});
  const float W = float(w), H = float(h);
  // A faint band of the galaxy across the sky.
  r.Paint(r.All(), [&](Vec2 p) {
    // Offset from a slanting line, in units of the width. An offset of 0.1 leaves 74% of the band,
    // 0.3 only 7%.
    const float across = (p.y / W - (0.2f + 0.55f * p.x / W));
    const float band = std::exp(-across * across * 30);
    return band * (0.4f + 0.6f * Fbm(p.x / W * 6, p.y / W * 6, 4, 51));
  }, [&](Vec2) { return Hex(0x8C86D8, 0.22f); });
  Stars(r, 260, 52, 1.0f, 1.0f);
  Glow(r, {W * 0.80f, H * 0.11f}, W * 0.45f, Hex(0xB9C6FF, 0.22f));
  Glow(r, {W * 0.80f, H * 0.11f}, W * 0.12f, Hex(0xFFF6DD, 0.35f));
  // The same centre is written out in the two glows above; move all three together.
  const Vec2 moon{W * 0.80f, H * 0.11f};
  const float moonR = W * 0.055f;
  r.Paint(r.Around(moon, moonR), [&](Vec2 p) { return Cover(Length(p - moon) - moonR); }, [&](Vec2 p) {
    const float n = Fbm(p.x / W * 40, p.y / W * 40, 3, 53);
    return Mix(Hex(0xFFF6DD), Hex(0xE2D7BF), Smooth(0.45f, 0.7f, n));
  });
  Hills(r, 0.94f, 0.03f, 6, 0.3f, Hex(0x120E2A), 54);
  Vignette(r, 0.45f);
  return r;
}

Raster Aurora(int w, int h) {
  Raster r(w, h);
  VerticalGradient(r, {{0, Hex(0x07162B)}, {0.5f, Hex(0x0A2030)}, {1, Hex(0x0B1A2C)}});
  const float W = float(w), H = float(h);
  Stars(r, 140, 61, 0.75f, 0.8f);
  // Curtains of light: a wavy line with rays hanging from it.
  auto curtain = [&](float base, float wave, float phase, Col low, Col high, float strength, uint32_t seed) {
    r.Paint(Box{0, 0, w, int(H * 0.75f)}, [&](Vec2 p) {
      const float x = p.x / W, y = p.y / H;
      const float line = base + wave * std::sin(x * 5 + phase) + 0.04f * (Fbm(x * 3, phase, 2, seed) - 0.5f);
      const float below = y - line;  // rays hang down from the line
      const float rays = 0.45f + 0.55f * Fbm(x * 36, y * 1.5f, 3, seed + 1);
      // Both branches give 1 on the line, so they meet without a step. At a tenth of the height
      // below, 41% of the light is left; the same distance above, 2%.
      const float fall = below > 0 ? std::exp(-below * 9) : std::exp(below * 40);
      return strength * fall * rays;
    }, [&](Vec2 p) {
      const float x = p.x / W, y = p.y / H;
      // Leaves out the small noise term of the line above, so the colour change follows the plain
      // wave.
      const float line = base + wave * std::sin(x * 5 + phase);
      return Mix(high, low, Smooth(-0.05f, 0.12f, y - line));
    });
  };
  curtain(0.12f, 0.05f, 0.5f, Hex(0x3CFFB0), Hex(0xB06CFF), 0.7f, 71);
  curtain(0.2f, 0.04f, 2.3f, Hex(0x2BE6C8), Hex(0x5A7CFF), 0.4f, 73);
  Glow(r, {W * 0.5f, H * 0.35f}, W * 0.8f, Hex(0x1BD6A0, 0.08f));
  Hills(r, 0.86f, 0.07f, 9, 0.8f, Hex(0x0E2333), 74);
  Hills(r, 0.92f, 0.05f, 6, 2.0f, Hex(0x07131F), 75);
  Vignette(r, 0.4f);
  return r;
}

Raster CandyTile(int size) {
  Raster r(size, size);
  const float S = float(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) r.Set(x, y, Hex(0xC7A2D6));
  // Two lattices of dots (corners and middle), so the tile repeats seamlessly.
  auto dot = [&](Vec2 c, float radius, Col color) {
    // Repeats each dot one tile away in all eight directions, so a part cut off at one edge
    // appears at the opposite one. The dot at (0, 0) thus leaves a quarter in each corner.
    for (int oy = -1; oy <= 1; ++oy)
      for (int ox = -1; ox <= 1; ++ox) {
        const Vec2 cc = c + Vec2{S * float(ox), S * float(oy)};
        r.Paint(r.Around(cc, radius), [&](Vec2 p) { return Cover(Length(p - cc) - radius); }, [&](Vec2 p) {
          const float t = Length(p - (cc + Vec2{-radius * 0.3f, -radius * 0.3f})) / radius;
          return Mix(Lighten(color, 0.12f), color, Smooth(0.0f, 1.0f, t));
        });
      }
  };
  dot({0, 0}, S * 0.10f, Hex(0xD2B0DF));
  dot({S / 2, S / 2}, S * 0.10f, Hex(0xD2B0DF));
  dot({S / 2, 0}, S * 0.035f, Hex(0xCDA9DB));
  dot({0, S / 2}, S * 0.035f, Hex(0xCDA9DB));
  return r;
}

Raster GeoTile(int size) {
  Raster r(size, size);
  const float S = float(size);
  // Studded diamonds: each diamond split into four faces lit from the upper left.
  const Col base = Hex(0x28505F);
  r.PaintSupersampled(r.All(), [&](Vec2 p) {
    // Position inside the diamond lattice (diamonds centred on the corners and the middle).
    const Vec2 q{p.x / S * 2, p.y / S * 2};  // two diamonds across the tile
    // Tries the nearest whole-number centre first; beyond 0.5 the point belongs to a diamond
    // centred on halves. For q = (0.4, 0.3) the sum is 0.7, so c becomes (0.5, 0.5) and d (-0.1,
    // -0.2), an upper left face. The pattern repeats every 1 in q and the tile spans 2, so
    // opposite edges match.
    Vec2 c{std::round(q.x), std::round(q.y)};
    Vec2 d = q - c;
    if (std::abs(d.x) + std::abs(d.y) > 0.5f) {
      c = {std::floor(q.x) + 0.5f, std::floor(q.y) + 0.5f};
      d = q - c;
    }
    const float edge = 0.5f - (std::abs(d.x) + std::abs(d.y));
    float light;
    if (d.x < 0 && d.y < 0) light = 0.10f;        // upper left face
    else if (d.x >= 0 && d.y < 0) light = 0.04f;  // upper right
    else if (d.x < 0) light = -0.03f;             // lower left
    else light = -0.09f;                           // lower right
    Col col = light > 0 ? Lighten(base, light) : Darken(base, -light);
    // A dark seam where edge nears 0, the border between diamonds.
    col = Mix(col, Darken(base, 0.22f), Smooth(0.02f, 0.0f, edge));
    return col;
  }, 3);
  return r;
}

Raster Royal(int w, int h, int border) {
  Raster r(w, h);
  const float W = float(w), H = float(h), B = float(border);
  // Velvet: a vertical gradient only, so the stretched middle stays smooth.
  VerticalGradient(r, {{0, Hex(0x5B1842)}, {0.5f, Hex(0x45113A)}, {1, Hex(0x2A0A26)}});
  // A darker edge, then the gold frame.
  r.Paint(r.All(), [&](Vec2 p) {
    const float d = std::min(std::min(p.x, W - p.x), std::min(p.y, H - p.y));
    return Smooth(B * 0.55f, 0.0f, d) * 0.8f;
  }, [&](Vec2) { return Hex(0x16040F); });
  auto frameLine = [&](float inset, float width, Col color) {
    r.Paint(r.All(), [&](Vec2 p) {
      // The zero line is a rounded rectangle at the inset, and abs makes a stroke centred on it.
      // With B = 100 the first frame line covers 39 to 45 pixels from the edge.
      const float d = RoundBoxSd(p, {W / 2, H / 2}, {W / 2 - inset, H / 2 - inset}, B * 0.12f);
      return Cover(std::abs(d) - width / 2);
    }, [&](Vec2 p) {
      const float sheen = 0.5f + 0.5f * std::sin((p.x + p.y) / std::max(8.0f, B) * 3.0f);
      return Mix(color, Hex(0xFFF1C2), 0.35f * sheen);
    });
  };
  frameLine(B * 0.42f, std::max(2.0f, B * 0.06f), Hex(0xC9962E));
  frameLine(B * 0.58f, std::max(1.0f, B * 0.022f), Hex(0xB48226));
  // Corner ornaments: a diamond and two dots at each corner.
  for (int corner = 0; corner < 4; ++corner) {
    // Centred where the straight runs of the outer line would meet. The diamond reaches from 0.22
    // B to 0.62 B, so it stays within the border.
    const Vec2 c{corner % 2 == 0 ? B * 0.42f : W - B * 0.42f, corner < 2 ? B * 0.42f : H - B * 0.42f};
    const std::vector<Vec2> diamond = {c + Vec2{0, -B * 0.2f}, c + Vec2{B * 0.2f, 0}, c + Vec2{0, B * 0.2f}, c + Vec2{-B * 0.2f, 0}};
    r.PaintSupersampled(r.Around(c, B * 0.25f), [&](Vec2 p) {
      // Zero alpha leaves the frame below visible around the diamond.
      if (PolygonSd(p, diamond) > 0) return Col(0, 0, 0, 0);
      const Vec2 d = p - c;
      return d.x + d.y < 0 ? Hex(0xF4CF6A) : Hex(0xA8761F);
    }, 3);
  }
  return r;
}

}  // namespace

Raster RenderTheme(ThemeStyle style, int width, int height, int frameBorder) {
  switch (style) {
    case ThemeStyle::Dusk: return Dusk(width, height);
    case ThemeStyle::Sunset: return Sunset(width, height);
    case ThemeStyle::Ocean: return Ocean(width, height);
    case ThemeStyle::Forest: return Forest(width, height);
    case ThemeStyle::Candy: return CandyTile(width);
    case ThemeStyle::Night: return Night(width, height);
    case ThemeStyle::Aurora: return Aurora(width, height);
    // A border of zero or less means a quarter of the width; the other styles ignore it.
    case ThemeStyle::Royal: return Royal(width, height, frameBorder > 0 ? frameBorder : width / 4);
    case ThemeStyle::Geo: return GeoTile(width);
  }
  // Reached only by a value outside the listed styles.
  return Dusk(width, height);
}

}  // namespace artgen
