// The run's figures: the crowd's and the runner's rigs (figures.h).
#include "run/art/figures.h"

#include <array>

#include "art/palette.h"
#include "run/art/figure_clips.h"
#include "run/art/shapes.h"
#include "run/base/track_geometry.h"

namespace scenes {

using engine::Color;
using engine::FigureDress;
using engine::vec3;

namespace {

// The runner's models are drawn under its object's scale of 49.
constexpr float kRunnerSize = 1.0f / 49.0f;

// A full-size figure, in metres from the ground: hips at 0.70, head top at about 1.62.
constexpr float kHipHeight = 0.70f;
// Half the distance between the shoulders: bodyParts puts the left arm at minus this x and the
// right arm at plus it, so they sit 0.41 apart. kHipWidth does the same for the legs.
constexpr float kShoulderWidth = 0.205f;
constexpr float kHipWidth = 0.095f;
constexpr Color kEyes = Color::rgba8(34, 24, 40);

// Builds the meshes of one rig at `size` times full size.
class RigMaker {
 public:
  explicit RigMaker(float size) : size_(size) {}

  // The size is applied last, over the part's own placing, so offsets shrink together with shapes.
  // The makers below can therefore keep their numbers in full-size metres: at 1/49 an offset of
  // 0.49 comes out as 0.01.
  glm::mat4 at(vec3 where, vec3 degrees = vec3(0.0f), vec3 scale = vec3(1.0f)) const {
    return glm::scale(glm::mat4(1.0f), vec3(size_)) * art::placed(where, degrees, scale);
  }
  // Joints take the same factor as the meshes; if the two differed, limbs would come apart or sink
  // into each other.
  vec3 joint(vec3 where) const { return where * size_; }

  std::shared_ptr<engine::Mesh> pelvis() const {
    return art::MeshBuilder("pelvis")
        .lathe({{0.0f, -0.1f}, {0.15f, -0.08f}, {0.172f, 0.0f}, {0.158f, 0.07f}, {0.0f, 0.09f}}, 8,
               at(vec3(0.0f)), Color::white(), {1.0f, 0.68f}, 2.6f)
        .build();
  }
  std::shared_ptr<engine::Mesh> torso() const {
    return art::MeshBuilder("torso")
        .lathe({{0.0f, -0.03f},
                {0.15f, 0.0f},
                {0.165f, 0.16f},
                {0.19f, 0.3f},
                {0.155f, 0.41f},
                {0.0f, 0.45f}},
               8, at(vec3(0.0f)), Color::white(), {1.0f, 0.64f}, 2.5f)
        .build();
  }
  // The head with a neck under it and two dark eyes on its face.
  std::shared_ptr<engine::Mesh> head() const {
    // Built about the neck joint and not the middle of the skull, whose centre lies 0.22 higher,
    // so a nod turns about the neck.
    art::MeshBuilder b("head");
    b.ellipsoid({0.21f, 0.215f, 0.2f}, 10, 6, at({0.0f, 0.22f, 0.01f}));
    // Reaches 0.02 below the joint, which bodyParts puts at 0.44 in a torso 0.45 tall, so the neck
    // stays sunk in the torso when the head turns.
    b.capsule(0.06f, -0.02f, 0.065f, 0.07f, 6, 0, at(vec3(0.0f)));
    for (float side : {-1.0f, 1.0f})
      b.ellipsoid({0.03f, 0.042f, 0.02f}, 4, 3, at({side * 0.075f, 0.235f, 0.192f}), kEyes);
    return b.build();
  }
  // Modelled in the head's space, since the headwear joint adds no offset. The dome is wider than
  // the skull, 0.222 against 0.21, so its sides lie outside it.
  std::shared_ptr<engine::Mesh> hair() const {
    return art::MeshBuilder("hair")
        .dome({0.222f, 0.2f, 0.215f}, 10, 4, at({0.0f, 0.225f, -0.012f}, {14.0f, 0.0f, 0.0f}))
        .build();
  }
  // A cap worn backwards: the crown, its brim over the neck and a button on top.
  std::shared_ptr<engine::Mesh> cap() const {
    art::MeshBuilder b("cap");
    b.dome({0.228f, 0.17f, 0.222f}, 10, 4, at({0.0f, 0.255f, 0.0f}, {6.0f, 0.0f, 0.0f}));
    // The face looks toward +z, where head() puts the eyes, so z = -0.19 is the back of the head.
    b.ellipsoid({0.15f, 0.022f, 0.13f}, 8, 3, at({0.0f, 0.275f, -0.19f}, {14.0f, 0.0f, 0.0f}));
    b.ellipsoid({0.03f, 0.02f, 0.03f}, 4, 3, at({0.0f, 0.43f, -0.02f}));
    return b.build();
  }
  // The height of 0.42 is part of the mesh because makeRunner gives the scarf a zero joint;
  // setting it there as well would lift the scarf twice.
  std::shared_ptr<engine::Mesh> scarf() const {
    return art::MeshBuilder("scarf")
        .torus(0.12f, 0.045f, 8, 3, at({0.0f, 0.42f, 0.0f}, vec3(0.0f), {1.05f, 1.0f, 0.85f}))
        .build();
  }
  // Hangs from y = 0 down to -0.3 and leaves its place on the body to the joint, so the tail
  // swings about its upper end.
  std::shared_ptr<engine::Mesh> scarfTail() const {
    return art::MeshBuilder("scarfTail")
        .capsule(0.0f, -0.3f, 0.05f, 0.04f, 6, 0, at(vec3(0.0f), vec3(0.0f), {1.3f, 1.0f, 0.35f}))
        .build();
  }
  // The limb meshes start at y = 0 and run downwards, so turning a part swings it about the
  // shoulder, elbow, hip or knee at its top.
  std::shared_ptr<engine::Mesh> upperArm() const {
    return art::MeshBuilder("upperArm")
        .capsule(0.0f, -0.19f, 0.066f, 0.056f, 6, 0, at(vec3(0.0f)))
        .build();
  }
  // The forearm and a big round hand.
  std::shared_ptr<engine::Mesh> lowerArm() const {
    return art::MeshBuilder("lowerArm")
        .capsule(0.0f, -0.16f, 0.052f, 0.046f, 6, 0, at(vec3(0.0f)))
        .ellipsoid({0.074f, 0.08f, 0.068f}, 6, 5, at({0.0f, -0.235f, 0.0f}))
        .build();
  }
  std::shared_ptr<engine::Mesh> upperLeg() const {
    return art::MeshBuilder("upperLeg")
        .capsule(0.0f, -0.27f, 0.085f, 0.07f, 6, 0, at(vec3(0.0f)))
        .build();
  }
  std::shared_ptr<engine::Mesh> lowerLeg() const {
    return art::MeshBuilder("lowerLeg")
        .capsule(0.0f, -0.27f, 0.068f, 0.058f, 6, 0, at(vec3(0.0f)))
        .build();
  }
  // Centred 0.05 in front of the ankle, so the toes reach further forward than the heel goes back:
  // z runs from -0.085 to 0.185.
  std::shared_ptr<engine::Mesh> foot() const {
    return art::MeshBuilder("foot")
        .ellipsoid({0.078f, 0.062f, 0.135f}, 6, 5, at({0.0f, -0.0f, 0.05f}))
        .build();
  }

 private:
  float size_;
};

// The parts every figure has, in joint order, hanging so that the feet stand `groundBelow`
// under the object's origin; the head's part (hair or cap) comes last.
std::vector<engine::FigurePart> bodyParts(const RigMaker& m, float hipAbove,
                                          std::shared_ptr<engine::Mesh> headwear) {
  // Left and right share one mesh, which works because the limbs are centred on x = 0 and the side
  // comes from the joint. A change to a shared mesh shows on both sides.
  auto upperArm = m.upperArm(), lowerArm = m.lowerArm();
  auto upperLeg = m.upperLeg(), lowerLeg = m.lowerLeg(), foot = m.foot();
  // The slots are filled by index, so kHeadwear has to stay the highest of these constants.
  std::vector<engine::FigurePart> parts(kHeadwear + 1);
  // The pelvis is the root, marked by parent -1. `hipAbove` is the height of the hips over the
  // object's origin, before the maker's scaling; the other joints are offsets from their parents.
  parts[kPelvis] = {"pelvis", -1, m.joint({0.0f, hipAbove, 0.0f}), m.pelvis(),
                    FigureDress::Trousers};
  parts[kSpine] = {"spine", kPelvis, m.joint({0.0f, 0.05f, 0.0f}), m.torso(),
                   FigureDress::Material};
  parts[kHead] = {"head", kSpine, m.joint({0.0f, 0.44f, 0.0f}), m.head(), FigureDress::Skin};
  parts[kUpperArmLeft] = {"upperArmLeft", kSpine, m.joint({-kShoulderWidth, 0.37f, 0.0f}), upperArm,
                          FigureDress::Material};
  parts[kLowerArmLeft] = {"lowerArmLeft", kUpperArmLeft, m.joint({0.0f, -0.21f, 0.0f}), lowerArm,
                          FigureDress::Skin};
  parts[kUpperArmRight] = {"upperArmRight", kSpine, m.joint({kShoulderWidth, 0.37f, 0.0f}),
                           upperArm, FigureDress::Material};
  parts[kLowerArmRight] = {"lowerArmRight", kUpperArmRight, m.joint({0.0f, -0.21f, 0.0f}), lowerArm,
                           FigureDress::Skin};
  parts[kUpperLegLeft] = {"upperLegLeft", kPelvis, m.joint({-kHipWidth, -0.05f, 0.0f}), upperLeg,
                          FigureDress::Trousers};
  parts[kLowerLegLeft] = {"lowerLegLeft", kUpperLegLeft, m.joint({0.0f, -0.29f, 0.0f}), lowerLeg,
                          FigureDress::Trousers};
  parts[kUpperLegRight] = {"upperLegRight", kPelvis, m.joint({kHipWidth, -0.05f, 0.0f}), upperLeg,
                           FigureDress::Trousers};
  parts[kLowerLegRight] = {"lowerLegRight", kUpperLegRight, m.joint({0.0f, -0.29f, 0.0f}), lowerLeg,
                           FigureDress::Trousers};
  // From hips at 0.70 the leg comes down 0.05, 0.29 and 0.30, which leaves the ankle at 0.06; the
  // foot's half-height of 0.062 then brings the sole to the ground. A change to a leg's length
  // needs the same change to kHipHeight.
  parts[kFootLeft] = {"footLeft", kLowerLegLeft, m.joint({0.0f, -0.3f, 0.0f}), foot,
                      FigureDress::Shoes};
  parts[kFootRight] = {"footRight", kLowerLegRight, m.joint({0.0f, -0.3f, 0.0f}), foot,
                       FigureDress::Shoes};
  parts[kHeadwear] = {"headwear", kHead, vec3(0.0f), std::move(headwear), FigureDress::Accent};
  return parts;
}

// `look` indexes the palette's table directly, so it must already be in range; dancerRig passes 0,
// 1 and 2.
std::shared_ptr<const engine::FigureRig> makeDancer(int look) {
  RigMaker maker(1.0f);
  auto rig = std::make_shared<engine::FigureRig>();
  rig->name = "dancer" + std::to_string(look);
  // The object's origin is kDancerHeight above the ground, so the hips are lowered by that much to
  // keep the feet on it.
  rig->parts = bodyParts(maker, kHipHeight - kDancerHeight, maker.hair());
  rig->clips = figureClips(dancerClips(), 1.0f);
  const palette::DancerLook& colours = palette::kDancerLooks[static_cast<std::size_t>(look)];
  rig->skin = colours.skin;
  rig->trousers = colours.trousers;
  rig->shoes = colours.shoes;
  rig->accent = colours.hair;
  return rig;
}

std::shared_ptr<const engine::FigureRig> makeRunner() {
  RigMaker maker(kRunnerSize);
  auto rig = std::make_shared<engine::FigureRig>();
  rig->name = "runner";
  // Here the origin is on the ground, so the hips keep their full height, which the maker scales
  // to 0.70 / 49, about 0.0143.
  rig->parts = bodyParts(maker, kHipHeight, maker.cap());
  // Pushed after the body, the scarf takes index kHeadwear + 1 and its tail kHeadwear + 2.
  rig->parts.push_back({"scarf", kSpine, vec3(0.0f), maker.scarf(), FigureDress::Accent});
  rig->parts.push_back({"scarfTail", kSpine, maker.joint({0.0f, 0.43f, -0.13f}), maker.scarfTail(),
                        FigureDress::Accent});
  // The clips get the same size as the maker, so that movement and body stay in proportion.
  rig->clips = figureClips(runnerClips(), kRunnerSize);
  rig->skin = palette::kHeroSkin;
  rig->trousers = palette::kHeroDeep;
  rig->shoes = palette::kHeroShoes;
  rig->accent = palette::kHero;
  return rig;
}

}  // namespace

std::shared_ptr<const engine::FigureRig> dancerRig(int look) {
  // Built on the first call. The list needs an entry per look: raising kDancerLooks without adding
  // a makeDancer call would leave a null rig at the end.
  static const std::array<std::shared_ptr<const engine::FigureRig>, kDancerLooks> rigs = {
      makeDancer(0), makeDancer(1), makeDancer(2)};
  // The second addition and remainder bring negative looks into range, as C++ keeps the sign: -1
  // gives -1, then 2, while 4 gives 1.
  const int wrapped = ((look % kDancerLooks) + kDancerLooks) % kDancerLooks;
  return rigs[static_cast<std::size_t>(wrapped)];
}

std::shared_ptr<const engine::FigureRig> runnerRig() {
  static const std::shared_ptr<const engine::FigureRig> rig = makeRunner();
  return rig;
}

// Moves the vertices of each part by its rest-pose matrix and joins them into one mesh. The rig's
// dress colours are not carried over.
std::shared_ptr<engine::Mesh> restMesh(const engine::FigureRig& rig) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = rig.name + "Rest";
  const engine::FigurePose pose = engine::samplePose(rig, nullptr, 0.0f, 0.0f, false);
  for (std::size_t p = 0; p < rig.parts.size(); ++p) {
    const engine::Mesh* part = rig.parts[p].mesh.get();
    if (!part) continue;
    const glm::mat4& place = pose.parts[p];
    // The inverse transpose keeps normals at right angles to their surface even where the matrix
    // scales unevenly.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
    // Taken before this part's vertices are added: if 100 are there already, the part's index 0
    // becomes 100.
    const auto base = static_cast<std::uint32_t>(mesh->positions.size());
    for (std::size_t v = 0; v < part->positions.size(); ++v) {
      mesh->positions.push_back(vec3(place * glm::vec4(part->positions[v], 1.0f)));
      mesh->normals.push_back(v < part->normals.size() ? glm::normalize(turn * part->normals[v])
                                                       : engine::kUp);
      mesh->uvs.push_back(v < part->uvs.size() ? part->uvs[v] : engine::vec2(0.0f));
    }
    for (std::uint32_t i : part->indices) mesh->indices.push_back(base + i);
  }
  mesh->touch();
  return mesh;
}

}  // namespace scenes
