#pragma once
// The pictures of the unlock progress and the coin wheel, drawn by code: the progress bar's
// track and fill (nine-sliced pills), the round frame behind a prize, and the wheel, a half
// ring of four coloured zones from left to right with a bright copy of each zone for its
// highlight, and the needle that swings over it.
//
// Sizes are canvas units of the 1080 x 1920 reference screen, drawn one pixel per unit.
#include <array>

#include "engine/core/Math.h"
#include "engine/present/Picture.h"

namespace nUI::nUnlockProgress::art {

// A pill `height` units tall, nine-sliced so it stretches to any width.
eng::PicturePtr BarTrack(float height);
eng::PicturePtr BarFill(float height);
// The soft round plate a prize stands on, `size` units across.
eng::PicturePtr PrizePlate(float size);

// The wheel's half ring: outer radius, ring width. Its picture is 2 × (outer + margin) wide
// and outer + margin tall, the centre of the ring at the middle of its bottom edge.
inline constexpr float kWheelOuter = 330;
inline constexpr float kWheelInner = 170;
inline constexpr float kWheelMargin = 14;
// The zones by needle angle from the left end (0) over the top to the right end (180 degrees).
inline constexpr std::array<float, 5> kZoneEdges = {0, 44, 90, 135, 180};
inline constexpr std::array<eng::Color, 4> kZoneColors = {eng::Color::FromBytes(86, 196, 112),
                                                          eng::Color::FromBytes(72, 150, 236),
                                                          eng::Color::FromBytes(150, 96, 230),
                                                          eng::Color::FromBytes(246, 160, 40)};
eng::PicturePtr WheelRing();
// One zone alone, lit (drawn over the ring when the needle is in it): a picture of the zone's
// own size whose pivot is the wheel's centre.
eng::PicturePtr WheelZoneGlow(size_t zone);
float WheelPictureWidth();
float WheelPictureHeight();

// The needle: pointing left from its hub, `length` units from the hub to its tip. Its picture
// is `length` + hub radius wide; the hub's centre sits HubFraction() of the width from the left.
eng::PicturePtr Needle(float length);
eng::Vec2 NeedleSize(float length);
float NeedleHubFraction(float length);

}  // namespace nUI::nUnlockProgress::art
