// The run scene's shared art (run_art.h).
#include "run/art/run_art.h"

#include "art/art.h"
#include "art/palette.h"
#include "run/art/run_meshes.h"
#include "run/art/shapes.h"
#include "run/base/track_geometry.h"

namespace scenes {

using engine::BlendMode;
using engine::Color;
using engine::ShaderKind;
using engine::vec3;

namespace {

// The runner's models are drawn under its object's scale of 49.
constexpr float kUnderRunner = 1.0f / 49.0f;
// The ring a dancer stands in hangs 0.9 above the dancer, which stands at its height.
constexpr float kDancerChildHeight = 0.9f + kDancerHeight;

// Without a `glow` the emission is black, so the material gives off no light of its own.
std::shared_ptr<engine::Material> lit(const std::string& name, Color colour,
                                      Color glow = Color::black()) {
  auto m = art::material(name, ShaderKind::Lit, colour);
  m->emission = glow;
  return m;
}

std::shared_ptr<engine::Material> unlit(const std::string& name, Color colour, BlendMode blend,
                                        std::shared_ptr<engine::Texture> texture = nullptr) {
  auto m = art::material(name, ShaderKind::Unlit, colour, std::move(texture));
  m->blend = blend;
  return m;
}

// Scales the colour but sets alpha to 1 whatever it was. At k = 0.55 a channel of 0.8 becomes
// 0.44; nothing is clamped, so k should not push a channel past 1.
Color dimmed(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, 1.0f};
}

// The tint is white, so the look comes from the texture.
std::shared_ptr<engine::Material> particles(const std::string& name, BlendMode blend,
                                            std::shared_ptr<engine::Texture> texture) {
  auto m = art::material(name, ShaderKind::Particle, Color::white(), std::move(texture));
  m->blend = blend;
  return m;
}

// Fills the whole set in one go; runArt() then hands it out as const, so later changes belong in
// here.
std::shared_ptr<RunArt> make() {
  auto a = std::make_shared<RunArt>();
  for (int i = 0; i < kDancerLooks; ++i) {
    a->dancerRigs[static_cast<std::size_t>(i)] = dancerRig(i);
    // The second dancerRig call returns the same shared rig, so the body is baked from the very
    // rig stored above and nothing is built twice.
    a->dancerBodies[static_cast<std::size_t>(i)] = restMesh(*dancerRig(i));
  }
  a->runnerRig = runnerRig();
  a->runnerBody = restMesh(*a->runnerRig);
  // The drop cancels the height the ring hangs at, which leaves it 0.02 * 0.42 = 0.0084 above the
  // ground. If the ring's object is hung at another height, kDancerChildHeight has to follow.
  a->dancerRing = art::groundRing(0.42f, 0.06f, kDancerChildHeight);

  // The items are not under the runner's scale, so their sizes are plain full-size numbers. The
  // hoop's radius of 0.9 is twice the star's, which leaves a clear gap round it.
  a->starMesh = art::puffyStar(0.45f, 0.22f);
  a->canMesh = art::sodaCan(0.22f, 0.62f);
  a->ringMesh = art::hoop(0.9f, 0.05f);
  a->markerMesh = art::gem(0.3f);

  // Sizes under the runner are written as they appear on screen and divided by 49: a width of 0.7
  // is stored as about 0.0143 and drawn at 0.7 again. The roll's streak is wider but shorter.
  a->trail = art::trailRibbon(0.7f * kUnderRunner, 3.2f * kUnderRunner);
  a->rollTrail = art::trailRibbon(1.5f * kUnderRunner, 2.4f * kUnderRunner);
  // As shown, the bubble runs from 0.10 below the runner's feet to 1.80 above them, which takes in
  // a figure about 1.62 tall.
  a->shieldMesh = art::bubble(0.95f * kUnderRunner, 0.85f * kUnderRunner);
  // The aura hugs the runner: taller than wide.
  a->auraMesh = art::MeshBuilder("aura")
                    .ellipsoid(vec3(0.52f, 0.98f, 0.42f) * kUnderRunner, 14, 9,
                               art::placed({0.0f, 0.84f * kUnderRunner, 0.0f}))
                    .build();
  // The two rings can show together without overlapping: this one covers radii 0.69 to 0.81, the
  // home ring 0.51 to 0.59.
  a->feverRing = art::groundRing(0.75f * kUnderRunner, 0.12f * kUnderRunner);
  a->homeRing = art::groundRing(0.55f * kUnderRunner, 0.08f * kUnderRunner);
  // Full size, with a band from 0.75 to 1.25 and an open middle.
  a->startPad = art::groundRing(1.0f, 0.5f);
  // The goal object stands at (-1.73, -0.5) beside the centre line; its arch spans the track,
  // its feet just beyond the edges.
  a->goalArch = art::goalArch({1.73f, 0.5f, 0.0f}, kTrackWidth + 0.6f);

  a->starMat = lit("star", palette::kStar, dimmed(palette::kStar, 0.55f));
  // White, because sodaCan() colours its own parts; the glow is a faint cyan over the whole can.
  a->canMat = lit("soda", Color::white(), dimmed(palette::kSoda, 0.22f));
  a->ringMat = unlit("ring", palette::kRing.withAlpha(0.42f), BlendMode::Transparent);
  a->sodaRingMat = unlit("sodaRing", palette::kSoda, BlendMode::Additive);
  a->markerMat = lit("hint", palette::kFever, dimmed(palette::kFever, 0.5f));
  a->dancerMat = lit("dancer", Color::white());
  a->shirtMat = lit("shirt", Color::white());
  a->dangerMat = unlit("danger", palette::kKnock.withAlpha(0.5f), BlendMode::Transparent);
  a->dangerMat->doubleSided = true;
  // Additive, so that the runner shows through it as bright as ever.
  a->shieldMat = unlit("shield", palette::kShield, BlendMode::Additive);
  a->trailMat = unlit("trail", palette::kAccentLight.withAlpha(0.55f), BlendMode::Additive,
                      art::trailTexture());
  // The ribbon is a single flat sheet, so without this it would vanish when seen from its other
  // side.
  a->trailMat->doubleSided = true;
  a->rollTrailMat = unlit("rollTrail", palette::kAccentLight.withAlpha(0.9f), BlendMode::Additive,
                          art::trailTexture());
  a->rollTrailMat->doubleSided = true;
  a->auraMat = unlit("feverAura", palette::kFever.withAlpha(0.35f), BlendMode::Additive);
  a->feverRingMat = unlit("feverRing", palette::kFeverHot, BlendMode::Additive);
  a->feverRingMat->doubleSided = true;
  a->homeRingMat = unlit("homeRing", palette::kHero.withAlpha(0.75f), BlendMode::Transparent);
  a->homeRingMat->doubleSided = true;
  // White for the same reason as the can: goalArch() gives its posts, beam and balloons their
  // colours.
  a->archMat = lit("goal", Color::white());
  a->ringParticleMat = particles("ringParticle", BlendMode::Additive, art::ringParticleTexture());
  a->sparkleMat = particles("sparkle", BlendMode::Additive, art::sparkleTexture());
  a->confettiMat = particles("confetti", BlendMode::Transparent, art::confettiTexture());

  a->trackMesh = art::ground(kTrackWidth, kGroundTileLength);
  // The width has to match the 40 units that vergeColour spreads its texture across, or the kerb
  // and shore would be painted in the wrong place.
  a->vergeMesh = art::ground(40.0f, kGroundTileLength);
  a->groundMat = lit("ground", Color::white());
  a->propsMat = lit("scenery", Color::white());
  a->propLightsMat = unlit("sceneryLights", Color::white(), BlendMode::Opaque);

  for (int i = 0; i < art::kShirtCount; ++i) a->shirts.push_back(art::shirtTexture(i));
  // The four lists are filled together, so one scenery variant has the same index in each of them.
  for (int v = 0; v < art::kSceneryCount; ++v) {
    a->daySkies.push_back(art::skySprite(v, false));
    a->nightSkies.push_back(art::skySprite(v, true));
    a->tracks.push_back(art::trackTexture(v));
    a->verges.push_back(art::vergeTexture(v));
  }
  // Gives the banners for 20, 40, 60 and 80 percent, in that order.
  for (int i = 0; i < 4; ++i)
    a->milestones[static_cast<std::size_t>(i)] = art::milestoneSprite((i + 1) * 20);
  return a;
}

}  // namespace

// The reference is to a static that lives as long as the process, so callers may keep it without
// copying the pointer.
const std::shared_ptr<const RunArt>& runArt() {
  static const std::shared_ptr<const RunArt> art = make();
  return art;
}

}  // namespace scenes
