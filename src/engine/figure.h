#pragma once
// A jointed figure as data: a rig of rigid parts (pelvis, spine, head, arms, legs, ...), each
// hanging from a parent joint, and clips of keyframed joint rotations by name. A Figure component
// on an object asks the renderer to draw the rig there, posed by the object's AnimationPlayer
// (clip, time and cross-fade), instead of the object's MeshRenderer mesh; the renderer still takes
// that MeshRenderer's material (its texture and colour dress the parts that wear it).
//
// Posing is pure data work and runs headless; nothing here draws, and nothing in the game's logic
// reads a pose, so figures never change a run.

#include <memory>
#include <string>
#include <vector>

#include "engine/colour.h"
#include "engine/component.h"
#include "engine/mesh.h"
#include "engine/transform_math.h"

namespace engine {

class AnimationPlayer;

// What dresses a part: the object's material (the run's shirt texture, say), or a colour of the
// figure's own.
enum class FigureDress { Material, Skin, Trousers, Shoes, Accent };

struct FigurePart {
  std::string name;
  int parent = -1;   // an earlier part, or -1 for the root
  vec3 joint{0.0f};  // where the part turns, in its parent's space (the root: object space)
  std::shared_ptr<Mesh> mesh;  // in the part's own space, the joint at its origin
  FigureDress dress = FigureDress::Material;
};

// One moment of a clip: a rotation (Euler degrees, applied z, x, y as the engine does) for each
// part, and the root's offset from its rest place (bounce, lean, a fall).
struct FigureKey {
  float time = 0.0f;  // seconds into the clip
  std::vector<vec3> rotations;
  vec3 rootOffset{0.0f};
};

struct FigureClip {
  std::string name;
  std::vector<FigureKey> keys;  // in time order; the first at 0
};

struct FigureRig {
  std::string name;
  std::vector<FigurePart> parts;
  std::vector<FigureClip> clips;
  // The figure's own colours for the parts not dressed by the material.
  Color skin = Color::rgba8(240, 196, 160);
  Color trousers = Color::rgba8(50, 60, 110);
  Color shoes = Color::rgba8(30, 30, 40);
  Color accent = Color::rgba8(255, 120, 60);

  const FigureClip* clip(const std::string& name) const;
};

// Each part's transform in the object's space.
struct FigurePose {
  std::vector<glm::mat4> parts;
};

// The pose of `clip` at `seconds`, keyframes interpolated smoothly; a looping clip wraps at
// `length` (a key at the length closes the loop, and each lap goes on from where the last one
// ended, so a clip can keep turning), another holds its last key. An unknown clip (nullptr)
// gives the rest pose.
FigurePose samplePose(const FigureRig& rig, const FigureClip* clip, float seconds, float length,
                      bool loop);
// The pose an animation player shows now, its cross-fade blended in.
FigurePose poseFor(const FigureRig& rig, const AnimationPlayer& player);

class Figure : public Component {
 public:
  Figure() = default;
  explicit Figure(std::shared_ptr<const FigureRig> rig) : rig(std::move(rig)) {}

  std::shared_ptr<const FigureRig> rig;
};

}  // namespace engine
