#pragma once
// The run scene (build index 2), as code: the runner with the character and its decorations, the
// beat track, the track builder with its ground ring and the pool "array1" of beat groups, the
// effect objects, the head-up display and the goal. The values an author would set in an editor
// are set here; docs/run-scene.md lists the tuned ones and why.

namespace engine {
class World;
}

namespace scenes {

inline constexpr int kRunScene = 2;

// Lateral scale of a group's end points: a dancer's walk ends this many units from the centre
// line per unit of the difficulty spread (0.4 early in a run, 0.25 from the sixteenth group on):
// 2.8 to 1.75 units, so the crowd closes in on the centre as the run goes on, and an item next to
// a dancer's end can still be taken from the side away from the dancer.
inline constexpr float kDancerWalkScale = 7.0f;
inline constexpr float kMaxDistance = 3.5f;
// The road holds the character's whole reach with its ground ring inside the edge lines, even at
// its fever size, and the crowd's starting places; the scenery stands beyond its edges.
inline constexpr float kTrackWidth = 9.6f;
inline constexpr int kGroundTiles = 6;
inline constexpr float kGroundTileLength = 30.0f;

void buildRunScene(engine::World& world);

}  // namespace scenes
