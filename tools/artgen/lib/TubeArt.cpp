#include "tools/artgen/lib/TubeArt.h"

#include "tools/artgen/lib/Shapes.h"

namespace artgen {

TubeBands BandsOf(TubeStyle style, bool creative) {
  TubeBands bands;
  if (style == TubeStyle::Lab) {
    // One band per ball: a mark between neighbouring balls lines up on every capacity,
    // since the height is bottom + top + 1.2 × (capacity - 1).
    bands.bottom = 1.0f;
    bands.middle = 1.2f;
    bands.top = 0.7f;
  }
  if (creative) bands.top += 0.6f;
  return bands;
}

namespace {

struct Look {
  Col glass{0.86f, 0.93f, 1.0f, 1};  // tint of the body and the walls
  float bodyAlpha = 0.10f;          // in the middle of the body
  float sideAlpha = 0.16f;          // extra towards the walls
  float wallAlpha = 0.80f;
  float shineAlpha = 0.42f;
  Col lip{0.90f, 0.96f, 1.0f, 0.88f};
  float outline = 0.28f;  // a thin dark line outside the wall, for light backgrounds
};

Look LookOf(TubeStyle style) {
  Look look;
  switch (style) {
    case TubeStyle::Frost:
      look.glass = Hex(0xB9DAFF);
      look.bodyAlpha = 0.30f;
      look.sideAlpha = 0.22f;
      look.wallAlpha = 0.7f;
      look.shineAlpha = 0.35f;
      look.lip = Hex(0xE6F2FF, 0.92f);
      break;
    case TubeStyle::Crystal:
      look.glass = Hex(0xC9A8FF);
      look.bodyAlpha = 0.14f;
      look.sideAlpha = 0.16f;
      look.lip = Hex(0xD9C2FF, 0.9f);
      break;
    case TubeStyle::Flask:
      look.glass = Hex(0xB4F5D6);
      look.bodyAlpha = 0.12f;
      look.lip = Hex(0xC8FAE2, 0.9f);
      break;
    case TubeStyle::Neon:
      look.glass = Hex(0x2A1E4A);
      look.bodyAlpha = 0.30f;
      look.sideAlpha = 0.12f;
      look.wallAlpha = 0.0f;
      look.shineAlpha = 0.22f;
      look.lip = Hex(0x3A2C66, 0.9f);
      look.outline = 0;
      break;
    default: break;
  }
  return look;
}

Col GoldAt(float t) {
  // Across a gold band, 0..1: dark edges, a bright line left of centre.
  const float k = 0.55f + 0.45f * std::cos((t - 0.33f) * 5.2f);
  return Mix(Hex(0x8A5A12), Hex(0xFFE9A6), Clamp01(k));
}

}  // namespace

Raster RenderTube(TubeStyle style, float width, float height, float ppu, const TubeBands& bands) {
  const int w = std::max(8, int(std::lround(width * ppu)));
  const int h = std::max(8, int(std::lround(height * ppu)));
  Raster out(w, h);
  const Look look = LookOf(style);
  const float W = float(w), H = float(h);
  const float lipH = (style == TubeStyle::Lab ? 0.17f : 0.15f) * ppu;
  const float inset = (style == TubeStyle::Neon ? 0.085f : 0.045f) * W;  // the body is narrower than the lip
  const float wall = std::max(2.0f, 0.022f * ppu);
  const float bodyTop = lipH * 0.55f;
  const float left = inset, right = W - inset, half = (right - left) / 2, cx = W / 2;
  // Top band of a flask: the neck flares out to its lip.
  const float creativeTop = bands.top > 0.9f ? (bands.top - 0.45f) * ppu : 0;
  auto halfWidthAt = [&](float y) {
    if (creativeTop <= 0 || y > creativeTop + lipH) return half;
    // t runs from 0 where the neck begins to 1 at the lip: it narrows, then flares.
    const float t = Clamp01((creativeTop + lipH - y) / creativeTop);
    return half * (1 - 0.10f * std::sin(eng::kPi * std::min(t / 0.8f, 1.0f)) + 0.06f * Smooth(0.8f, 1.0f, t));
  };
  // The body: straight sides, a round bottom, open at the top.
  auto bodySd = [&](Vec2 p) {
    const float hw = halfWidthAt(p.y);
    const float bottomCentreY = H - half - 0.5f;
    if (p.y > bottomCentreY) return Length(p - Vec2{cx, bottomCentreY}) - half;
    return std::max(std::abs(p.x - cx) - hw, bodyTop - p.y);
  };
  auto across = [&](Vec2 p) { return Clamp01((p.x - (cx - half)) / (2 * half)); };
  const Col glass = look.glass;

  // Soft dark outline just outside the wall, so the glass reads on light themes too.
  if (look.outline > 0)
    out.Paint(out.All(), [&](Vec2 p) {
      const float d = bodySd(p);
      return Cover(d - 1.5f) * (1 - Cover(d + 0.5f));
    }, [&](Vec2) { return Col(0.05f, 0.07f, 0.15f, look.outline); });
  // Body: faint glass, denser towards the walls where light passes through more of it.
  out.Paint(out.All(), [&](Vec2 p) { return Cover(bodySd(p)); }, [&](Vec2 p) {
    const float side = std::abs(across(p) - 0.5f) * 2;
    float a = look.bodyAlpha + look.sideAlpha * side * side * side;
    if (style == TubeStyle::Frost) a += 0.08f * (1 - side);
    return glass.WithAlpha(a);
  });
  if (style == TubeStyle::Crystal) {
    // Facets: vertical bands of differing brightness with crisp light edges.
    const float cuts[] = {0.0f, 0.13f, 0.32f, 0.5f, 0.68f, 0.87f, 1.0f};
    const float levels[] = {0.22f, 0.06f, 0.14f, 0.03f, 0.10f, 0.2f};
    out.Paint(out.All(), [&](Vec2 p) { return Cover(bodySd(p) + wall); }, [&](Vec2 p) {
      const float t = across(p);
      int band = 0;
      while (band < 5 && t > cuts[band + 1]) ++band;
      const float edge = std::min(t - cuts[band], cuts[band + 1] - t) * 2 * half;
      const float line = 1 - Smooth(0.0f, 1.6f, edge);
      return Col(1, 1, 1, levels[band] + 0.35f * line * (band > 0 ? 1.0f : 0.0f));
    });
  }
  // Walls: a bright edge all round.
  if (look.wallAlpha > 0)
    out.Paint(out.All(), [&](Vec2 p) {
      const float d = bodySd(p);
      return Cover(d) * (1 - Cover(d + wall));
    }, [&](Vec2 p) {
      const float t = across(p);
      // Brighter on the lit left side.
      return Lighten(glass, 0.55f).WithAlpha(look.wallAlpha * (0.75f + 0.25f * (1 - t)));
    });
  if (style == TubeStyle::Neon) {
    // A neon line along the wall with its glow, kept inside the picture.
    Raster line(w, h);
    line.Paint(line.All(), [&](Vec2 p) {
      const float d = bodySd(p) + wall * 0.8f;
      return Cover(std::abs(d) - wall * 0.55f);
    }, [&](Vec2) { return Hex(0x3FF2FF); });
    Raster glow = line.Blurred(0.09f * ppu).Silhouette(Hex(0x29D8FF), 1.0f);
    out.DrawOver(glow, 0, 0, 0.9f);
    out.DrawOver(line, 0, 0, 1.0f);
    Raster core(w, h);
    core.Paint(core.All(), [&](Vec2 p) {
      const float d = bodySd(p) + wall * 0.8f;
      return Cover(std::abs(d) - wall * 0.18f);
    }, [&](Vec2) { return Col(0.9f, 1, 1, 1); });
    out.DrawOver(core, 0, 0, 0.9f);
  }
  // Shine down the left side and a thinner one on the right; they fade out into the bottom.
  const float shineBottom = H - half * 1.05f;
  auto strip = [&](float centre, float stripWidth, float alpha) {
    out.Paint(out.All(), [&](Vec2 p) {
      const float d = std::abs(p.x - centre) - stripWidth / 2;
      return Cover(d * 1.5f) * Smooth(shineBottom, shineBottom - 0.35f * ppu, p.y) *
             Smooth(bodyTop + lipH * 0.6f, bodyTop + lipH * 1.6f, p.y);
    }, [&](Vec2 p) {
      const float t = Clamp01(std::abs(p.x - centre) / (stripWidth / 2));
      return Col(1, 1, 1, alpha * (1 - t * t));
    });
  };
  strip(cx - half * 0.62f, std::max(3.0f, half * 0.20f), look.shineAlpha);
  strip(cx - half * 0.36f, std::max(1.5f, half * 0.05f), look.shineAlpha * 0.6f);
  strip(cx + half * 0.66f, std::max(1.5f, half * 0.07f), look.shineAlpha * 0.55f);
  // The bottom catches a bright crescent inside.
  out.Paint(out.All(), [&](Vec2 p) {
    const Vec2 c{cx, H - half - 0.5f};
    const float r = Length(p - c);
    const float ring = Cover(std::abs(r - half * 0.80f) - half * 0.05f);
    return ring * Smooth(c.y + half * 0.25f, c.y + half * 0.7f, p.y) * Smooth(half * 0.85f, half * 0.2f, std::abs(p.x - cx));
  }, [&](Vec2) { return Col(1, 1, 1, 0.32f); });

  if (style == TubeStyle::Lab) {
    // Graduation marks on the right: a long mark between neighbouring balls, a short one
    // half-way. Measured from the bottom so that every repeat of the middle band matches.
    const float first = bands.bottom + 0.22f;
    for (float mark = first - 1.2f; mark < height; mark += 0.6f) {
      const bool major = std::fmod(std::abs(mark - first) + 0.01f, 1.2f) < 0.1f;
      const float y = H - mark * ppu;
      if (y < lipH * 2.2f || y > H - half * 1.35f) continue;
      const float len = (major ? 0.30f : 0.17f) * 2 * half;
      out.Paint(out.All(), [&](Vec2 p) {
        return Cover(SegmentSd(p, {cx + half * 0.82f - len, y}, {cx + half * 0.82f, y}, std::max(0.8f, wall * 0.45f)));
      }, [&](Vec2) { return Col(1, 1, 1, major ? 0.62f : 0.42f); });
    }
  }
  if (style == TubeStyle::Gold) {
    // A gold wire round the bottom and a gold collar under the lip.
    out.Paint(out.All(), [&](Vec2 p) {
      const float d = bodySd(p);
      return Cover(d) * (1 - Cover(d + wall * 1.6f)) * Smooth(H - half * 1.1f, H - half * 0.9f, p.y);
    }, [&](Vec2 p) { return GoldAt(across(p)); });
    const float collarY = lipH * 1.55f;
    out.Paint(out.All(), [&](Vec2 p) {
      return Cover(RoundBoxSd(p, {cx, collarY}, {half + wall * 0.3f, lipH * 0.28f}, lipH * 0.1f));
    }, [&](Vec2 p) { return GoldAt(across(p)); });
  }
  if (look.wallAlpha > 0) {
    // The inner face of the glass: a faint darker line just inside the bright edge.
    out.Paint(out.All(), [&](Vec2 p) {
      const float d = bodySd(p) + wall * 1.3f;
      return Cover(d) * (1 - Cover(d + wall * 0.7f)) * Smooth(bodyTop + lipH, bodyTop + lipH * 2, p.y);
    }, [&](Vec2) { return Col(0.1f, 0.14f, 0.3f, 0.16f); });
  }

  // The lip: a rounded band across the top, wider than the body.
  float lipTop = 0;
  if (creativeTop > 0) {
    // A flask's neck ends in a flared rim; a ring marks where the neck begins.
    const float ringY = creativeTop + lipH * 0.6f;
    out.Paint(out.All(), [&](Vec2 p) {
      return Cover(RoundBoxSd(p, {cx, ringY}, {halfWidthAt(ringY) + wall * 0.5f, lipH * 0.16f}, lipH * 0.16f));
    }, [&](Vec2) { return look.lip.WithAlpha(0.55f); });
  }
  const float lipRadius = lipH / 2;
  out.Paint(out.All(), [&](Vec2 p) { return Cover(RoundBoxSd(p, {cx, lipTop + lipH / 2}, {W / 2 - 0.5f, lipH / 2}, lipRadius)); },
            [&](Vec2 p) {
              const float t = p.x / W;
              Col c = style == TubeStyle::Gold ? GoldAt(t) : look.lip;
              const float band = Smooth(lipTop + lipH * 0.15f, lipTop + lipH * 0.4f, p.y) * Smooth(lipTop + lipH * 0.7f, lipTop + lipH * 0.45f, p.y);
              c = Mix(c, Col(1, 1, 1, c.a), 0.5f * band);
              return style == TubeStyle::Gold ? c.WithAlpha(1) : c;
            });
  if (style == TubeStyle::Neon) {
    out.Paint(out.All(), [&](Vec2 p) {
      const float d = RoundBoxSd(p, {cx, lipTop + lipH / 2}, {W / 2 - 2.0f, lipH / 2 - 1.5f}, lipRadius);
      return Cover(std::abs(d) - wall * 0.4f);
    }, [&](Vec2) { return Hex(0xFF5FD8); });
  }
  return out;
}

}  // namespace artgen
