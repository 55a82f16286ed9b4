#pragma once
// The game's colours, in one place so that every screen speaks the same language: the track and
// scenery mid-dark and calm, the items bright (stars warm yellow, the soda can cyan), the runner
// the most saturated thing in sight, the crowd in mid tones wearing the run's shirt colour, and
// the menus in deep violets with one pink accent for the thing to tap.

#include <array>

#include "engine/colour.h"

namespace palette {

using engine::Color;

// ---- Interface ------------------------------------------------------------------------------

inline constexpr Color kAccent = Color::rgba8(255, 64, 129);  // the one obvious thing to tap
inline constexpr Color kAccentLight = Color::rgba8(255, 150, 200);
inline constexpr Color kGold = Color::rgba8(255, 200, 64);  // stars, videos, best scores
inline constexpr Color kGoldLight = Color::rgba8(255, 240, 170);
inline constexpr Color kGoldInk = Color::rgba8(70, 36, 8);  // marks drawn on gold
inline constexpr Color kLavender = Color::rgba8(200, 190, 255);
inline constexpr Color kGo = Color::rgba8(48, 200, 112);  // continue: the offer to go on
inline constexpr Color kGoEdge = Color::rgba8(160, 255, 200);
inline constexpr Color kLike = Color::rgba8(255, 70, 110);
inline constexpr Color kText = Color::white();
inline constexpr Color kTextSoft = Color::rgba8(220, 214, 255);
inline constexpr Color kTextDim = Color::rgba8(170, 160, 210);
inline constexpr Color kTextLocked = Color::rgba8(150, 146, 170);
inline constexpr Color kShadow = Color::rgba8(8, 2, 24, 150);  // drop shadows under panels

// Panels and backgrounds, darkest first.
inline constexpr Color kNight = Color::rgba8(14, 8, 40);
inline constexpr Color kDusk = Color::rgba8(74, 26, 112);
inline constexpr Color kPanel = Color::rgba8(46, 30, 96);
inline constexpr Color kPanelDeep = Color::rgba8(30, 16, 70);
inline constexpr Color kPanelEdge = Color::rgba8(130, 100, 235);
inline constexpr Color kVideoPanel = Color::rgba8(84, 46, 30);
inline constexpr Color kShade = Color::rgba8(6, 2, 20, 225);  // behind modal panels

// ---- Items, effects and the runner -----------------------------------------------------------

inline constexpr Color kStar = Color::rgba8(255, 206, 48);
inline constexpr Color kStarGlow = Color::rgba8(255, 232, 130);
inline constexpr Color kPerfect = Color::rgba8(255, 170, 30);  // the perfect catch's burst
inline constexpr Color kSoda = Color::rgba8(40, 210, 255);
inline constexpr Color kSodaGlow = Color::rgba8(150, 240, 255);
inline constexpr Color kSodaLid = Color::rgba8(220, 236, 245);
inline constexpr Color kRing = Color::rgba8(255, 255, 255, 200);  // the timing ring
inline constexpr Color kKnock = Color::rgba8(255, 110, 60);       // a dancer knocked over
inline constexpr Color kFever = Color::rgba8(255, 60, 200);       // fever aura and trail
inline constexpr Color kFeverHot = Color::rgba8(255, 200, 80);
inline constexpr Color kShield = Color::rgba8(24, 72, 120);
inline constexpr Color kWin = Color::rgba8(255, 240, 120);
inline constexpr Color kBlobShadow = Color::rgba8(10, 4, 30, 110);

// The runner: its own colour on cap, scarf and trousers, never worn by the crowd.
inline constexpr Color kHero = Color::rgba8(255, 28, 120);
inline constexpr Color kHeroDeep = Color::rgba8(110, 30, 230);
inline constexpr Color kHeroShoes = Color::rgba8(250, 250, 255);
inline constexpr Color kHeroSkin = Color::rgba8(255, 206, 170);

// The crowd's own colours, mid tones under the bright shirts; one set per dancer in a group.
struct DancerLook {
  Color skin, hair, trousers, shoes;
};
inline constexpr std::array<DancerLook, 3> kDancerLooks = {{
    {Color::rgba8(236, 188, 150), Color::rgba8(70, 44, 34), Color::rgba8(52, 62, 108),
     Color::rgba8(36, 32, 48)},
    {Color::rgba8(170, 118, 84), Color::rgba8(30, 24, 30), Color::rgba8(84, 74, 96),
     Color::rgba8(220, 220, 228)},
    {Color::rgba8(250, 214, 182), Color::rgba8(200, 140, 60), Color::rgba8(60, 88, 96),
     Color::rgba8(120, 60, 50)},
}};

// The run's shirts: a bright ground and a print colour each. The track builder picks one per run.
struct ShirtLook {
  Color ground, print;
};
inline constexpr std::array<ShirtLook, 4> kShirts = {{
    {Color::rgba8(60, 150, 255), Color::rgba8(235, 245, 255)},   // blue, white stripes
    {Color::rgba8(90, 210, 110), Color::rgba8(255, 250, 160)},   // green, yellow dots
    {Color::rgba8(255, 140, 40), Color::rgba8(255, 236, 200)},   // orange, a big star
    {Color::rgba8(170, 100, 255), Color::rgba8(255, 190, 240)},  // purple, zigzags
}};

// ---- The track's surroundings, one set per scenery variant ------------------------------------

struct Scenery {
  Color track, trackLine;    // the playing surface and its lane marks
  Color verge, vergeDetail;  // the ground beside the track
  Color dayTop, dayHorizon;  // the day sky from its top to the horizon
  Color nightTop, nightHorizon;
  Color propMain, propSecond, propLight;  // the things by the track, and their lights
};
inline constexpr std::array<Scenery, 3> kScenery = {{
    // Park: trees and flower beds under a blue sky.
    {Color::rgba8(62, 58, 100), Color::rgba8(150, 150, 210), Color::rgba8(58, 112, 78),
     Color::rgba8(84, 140, 90), Color::rgba8(70, 150, 255), Color::rgba8(190, 232, 255),
     Color::rgba8(12, 16, 60), Color::rgba8(60, 50, 130), Color::rgba8(60, 170, 90),
     Color::rgba8(255, 110, 160), Color::rgba8(255, 240, 150)},
    // Boulevard: street lamps and speaker stacks in a peach sunset.
    {Color::rgba8(78, 56, 90), Color::rgba8(230, 170, 200), Color::rgba8(100, 72, 92),
     Color::rgba8(124, 92, 110), Color::rgba8(255, 130, 120), Color::rgba8(255, 214, 160),
     Color::rgba8(40, 14, 60), Color::rgba8(120, 40, 110), Color::rgba8(60, 52, 80),
     Color::rgba8(255, 160, 60), Color::rgba8(255, 230, 170)},
    // Beach: palms and speakers under a mint sky.
    {Color::rgba8(44, 78, 96), Color::rgba8(140, 230, 230), Color::rgba8(170, 148, 106),
     Color::rgba8(196, 176, 130), Color::rgba8(80, 210, 220), Color::rgba8(200, 250, 226),
     Color::rgba8(6, 40, 60), Color::rgba8(30, 110, 120), Color::rgba8(50, 160, 110),
     Color::rgba8(120, 90, 60), Color::rgba8(180, 255, 240)},
}};

}  // namespace palette
