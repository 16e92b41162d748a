/*
 * Paints a lid in layers: a shadow slightly below the body, the body itself in the material of the
 * style, and for glass a round knob on top. Within the body, u and v run from 0 to 1 across and
 * down it and drive the cylinder shading and the edge tones. Grain, rings and brushing are taken
 * from pixel positions instead, so their size does not follow that of the picture.
 */
#include "tools/artgen/lib/LidArt.h"

#include "tools/artgen/lib/Noise.h"
#include "tools/artgen/lib/Shapes.h"

namespace artgen {
namespace {

// Brightness of a cylinder seen from the front, lit from the upper left: u from 0 (left) to 1.
float CylinderLight(float u) {
  // x runs from -1 to 1 and nz is how far the surface faces the viewer. The middle gives 0.35 +
  // 0.55 * 0.8 = 0.79, the left edge 0.54 and the right edge 0.16; a narrow glint around x = -0.42
  // comes on top.
  const float x = u * 2 - 1;
  const float nz = std::sqrt(std::max(0.0f, 1 - x * x));
  return Clamp01(0.35f + 0.55f * (nz * 0.8f - x * 0.35f) + 0.25f * std::pow(std::max(0.0f, 1 - std::abs(x + 0.42f) * 3.2f), 2.0f));
}

// Metal: several bands of light and dark across the cylinder.
float MetalLight(float u) {
  // A broad cosine wave, brightest a little left of the middle, carries a strong narrow glint at x
  // = -0.45 and a weaker one at x = 0.55.
  const float x = u * 2 - 1;
  float v = 0.45f + 0.30f * std::cos(x * 2.6f + 0.5f) + 0.25f * std::exp(-std::pow((x + 0.45f) * 5, 2.0f)) +
            0.12f * std::exp(-std::pow((x - 0.55f) * 6, 2.0f));
  return Clamp01(v);
}

// Centre, half width, half height and corner radius, all in pixels.
struct Body {
  float cx, cy, hw, hh, radius;
};

}  // namespace

Raster RenderLid(LidStyle style, int width, int height) {
  Raster out(width, height);
  const float W = float(width), H = float(height);
  // Glass stoppers have a knob above a narrower plug; the others are one cap.
  const bool knob = style == LidStyle::Glass;
  // The plug spans 0.42 to 0.98 of the height and the knob below 0.02 to 0.70, so the two overlap
  // and look joined. The other caps leave one pixel free on each side.
  const Body body = knob ? Body{W / 2, H * 0.70f, W * 0.44f, H * 0.28f, H * 0.2f}
                         : Body{W / 2, H / 2, W / 2 - 1.0f, H / 2 - 1.0f, H * 0.32f};
  auto u = [&](Vec2 p) { return Clamp01((p.x - (body.cx - body.hw)) / (2 * body.hw)); };
  auto v = [&](Vec2 p) { return Clamp01((p.y - (body.cy - body.hh)) / (2 * body.hh)); };
  auto bodySd = [&](Vec2 p) { return RoundBoxSd(p, {body.cx, body.cy}, {body.hw, body.hh}, body.radius); };

  // A soft shadow line under the cap keeps it apart from the glass below.
  out.Paint(out.All(), [&](Vec2 p) { return Cover(RoundBoxSd(p, {body.cx, body.cy + 1.5f}, {body.hw, body.hh}, body.radius)); },
            [&](Vec2) { return Col(0.02f, 0.02f, 0.06f, 0.35f); });

  out.PaintSupersampled(out.All(), [&](Vec2 p) {
    if (bodySd(p) > 0) return Col(0, 0, 0, 0);
    const float uu = u(p), vv = v(p);
    Col c;
    switch (style) {
      case LidStyle::Cork: {
        const float grain = Fbm(p.x * 0.35f, p.y * 0.35f, 4, 17);
        // Noise below 0.66 leaves the cork plain and from 0.74 on it is a full pore, so only the
        // peaks show as dark specks.
        const float pores = Smooth(0.66f, 0.74f, Fbm(p.x * 0.9f + 40, p.y * 0.9f, 2, 23));
        c = Mix(Hex(0xA8783F), Hex(0xE0B679), grain);
        c = Mix(c, Hex(0x6E4A22), 0.55f * pores);
        c = c.Scaled(0.55f + 0.6f * CylinderLight(uu));
        break;
      }
      case LidStyle::Red:
      case LidStyle::Rubber: {
        const Col base = style == LidStyle::Red ? Hex(0xE02B3A) : Hex(0x1FA3A0);
        // One ridge per W / 26 pixels, but never narrower than 4: a width of 260 gives 10 pixels,
        // a width of 52 gives 4 instead of 2, which would be too fine to show.
        const float ridges = 0.5f + 0.5f * std::cos(p.x * 2 * eng::kPi / std::max(4.0f, W / 26));
        c = base.Scaled(0.45f + 0.75f * CylinderLight(uu));
        c = Mix(c, Darken(base, 0.4f), 0.22f * ridges * Smooth(0.15f, 0.3f, vv));
        if (style == LidStyle::Red) c = Mix(c, Col(1, 1, 1, 1), 0.55f * std::exp(-std::pow((uu - 0.3f) * 9, 2.0f)) * Smooth(0.8f, 0.3f, vv));
        else c = Mix(c, Col(1, 1, 1, 1), 0.18f * std::exp(-std::pow((uu - 0.32f) * 5, 2.0f)));
        break;
      }
      case LidStyle::Silver:
      case LidStyle::Gold: {
        const bool gold = style == LidStyle::Gold;
        const Col dark = gold ? Hex(0x7A4E0E) : Hex(0x4A5260);
        const Col light = gold ? Hex(0xFFF0B8) : Hex(0xF4F7FB);
        // The random value depends on the row alone, so each streak runs straight across the lid;
        // it shifts the brightness by at most 0.03 either way.
        const float brushed = 0.06f * (Random01(0, int(p.y), 3) - 0.5f);
        c = Mix(dark, light, Clamp01(MetalLight(uu) + brushed));
        const float ridges = 0.5f + 0.5f * std::cos(p.x * 2 * eng::kPi / std::max(4.0f, W / 30));
        c = Mix(c, dark, 0.18f * ridges * Smooth(0.18f, 0.32f, vv) * Smooth(0.9f, 0.76f, vv));
        break;
      }
      case LidStyle::Glass: {
        // Opacity grows from 0.55 in the middle to 0.85 at the sides, as glass looks denser where
        // it is seen edge-on.
        c = Hex(0xD4ECFF, 0.55f + 0.3f * std::abs(uu - 0.5f) * 2);
        c = Mix(c, Col(1, 1, 1, 0.95f), 0.7f * std::exp(-std::pow((uu - 0.25f) * 10, 2.0f)));
        break;
      }
      case LidStyle::Wood: {
        // The sine makes upright stripes about 29 pixels apart, and the noise bends them by up to
        // 3 radians of phase.
        const float rings = std::sin(p.x * 0.22f + 3.0f * Fbm(p.x * 0.05f, p.y * 0.25f, 3, 9));
        c = Mix(Hex(0x7A4A24), Hex(0xB77A45), 0.5f + 0.5f * rings);
        c = c.Scaled(0.6f + 0.55f * CylinderLight(uu));
        break;
      }
    }
    // A light top edge and a darker bottom edge give the cap its thickness.
    c = Mix(c, Lighten(c, 0.6f), 0.5f * Smooth(0.22f, 0.0f, vv));
    c = Mix(c, Darken(c, 0.5f), 0.55f * Smooth(0.78f, 1.0f, vv));
    // The shading above scales colours by up to 1.2, so the channels are brought back into range
    // here.
    return Col(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), c.a <= 0 ? 1 : c.a);
  }, 3);

  if (knob) {
    // The stopper's knob: a glass ball on top.
    const Vec2 centre{W / 2, H * 0.36f};
    const float r = H * 0.34f;
    out.PaintSupersampled(out.All(), [&](Vec2 p) {
      // Distance in radii, so the rim is at 1. Opacity rises from 0.55 at the centre to 0.9 there,
      // and the highlight sits 0.35 radii left of and above the centre.
      const float d = Length(p - centre) / r;
      if (d >= 1) return Col(0, 0, 0, 0);
      Col c = Hex(0xD4ECFF, 0.55f + 0.35f * d * d);
      const Vec2 hp = (p - centre) / r - Vec2{-0.35f, -0.35f};
      c = Mix(c, Col(1, 1, 1, 1), 0.9f * (1 - Smooth(0.0f, 0.35f, Length(hp))));
      return c;
    }, 3);
  }
  return out;
}

}  // namespace artgen
