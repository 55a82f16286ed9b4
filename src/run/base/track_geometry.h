#pragma once
// The track's measures, in world units, that the scene's builders, its art and its parts share.

namespace scenes {

// Lateral scale of a group's end points: a dancer's walk ends this many units from the centre
// line per unit of the dancers' spread (0.4 early in a run, 0.25 from the sixteenth group on):
// 2.8 to 1.75 units, so the crowd closes in on the centre as the run goes on, and an item next to
// a dancer's end can still be taken from the side away from the dancer.
inline constexpr float kDancerWalkScale = 7.0f;
// The farthest the character steers from the centre line, either way.
inline constexpr float kLateralReach = 3.5f;
// The road holds the character's whole reach with its ground ring inside the edge lines, even at
// its fever size, and the crowd's starting places; the scenery stands beyond its edges.
inline constexpr float kTrackWidth = 9.6f;
inline constexpr int kGroundTiles = 6;
inline constexpr float kGroundTileLength = 30.0f;
// The height every dancer stands at in its group's frame.
inline constexpr float kDancerHeight = 0.6959285f;

}  // namespace scenes
