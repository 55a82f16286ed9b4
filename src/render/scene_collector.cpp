/*
 * Turns a World into the flat, sorted lists a frame is drawn from. One walk over the object tree
 * notes canvases, meshes, figures, sprites, particles and effect strengths, and picks the camera;
 * later steps cull, sort and pack these finds into the SceneLists. The order matters: the camera
 * comes first because culling and depth need it, the sprites come before the light because the
 * backdrop colours it, and the quads come last because they also draw the shadows and glows that
 * meshes asked for. Without a main camera, just the canvases and effect strengths are filled in.
 */
#include "render/scene_collector.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <tuple>

#include "engine/animation_player.h"
#include "engine/camera.h"
#include "engine/figure.h"
#include "engine/particle_effect.h"
#include "engine/renderer.h"
#include "engine/scene_object.h"
#include "engine/screen_effects.h"
#include "engine/ui_canvas.h"
#include "engine/world.h"

namespace render {

namespace {

using engine::Color;
using engine::vec3;
using engine::vec4;

// A sprite this far ahead of the camera that hangs on it is its backdrop.
constexpr float kBackdropDistance = 50.0f;
// Blob shadows: casters up to this high above the ground and this wide cast one.
constexpr float kShadowMaxHeight = 4.0f;
constexpr float kShadowMaxHalfWidth = 3.0f;
// Shadow quads lie at this world height, a little above y = 0, which is taken as the ground
// everywhere. At exactly 0 they would fight a ground plane there for depth.
constexpr float kShadowGround = 0.02f;

// An axis-aligned box in world space, kept as centre and half extents so that its bounding sphere
// is just the centre and the length of half.
struct Box {
  vec3 centre{0.0f};
  vec3 half{0.0f};
};

// Bounds a transformed local box without visiting its eight corners: each world half extent is the
// sum of the absolute matrix columns scaled by the local halves. A cube with halves of 1 turned 45
// degrees about y gets x and z halves of 0.707 + 0.707 = 1.414, while y stays 1.
Box worldBox(const glm::mat4& m, vec3 lo, vec3 hi) {
  vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  glm::mat3 a(m);
  vec3 half = glm::abs(a[0]) * h.x + glm::abs(a[1]) * h.y + glm::abs(a[2]) * h.z;
  return {vec3(m * vec4(c, 1.0f)), half};
}

// Goes through the corners because centres and halves cannot be combined directly. The result is
// the smallest box around both.
Box merge(const Box& a, const Box& b) {
  vec3 lo = glm::min(a.centre - a.half, b.centre - b.half);
  vec3 hi = glm::max(a.centre + a.half, b.centre + b.half);
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

float luminance(vec3 c) {
  return glm::dot(c, vec3(0.299f, 0.587f, 0.114f));
}

std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Matches "spin" anywhere in the clip name, in either case. The cast to unsigned char is needed
// because tolower is undefined for negative char values.
bool isSpinClip(const engine::AnimationPlayer& player) {
  const std::string& name = player.currentClipName();
  if (name.size() < 4) return false;
  std::string lower(name);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower.find("spin") != std::string::npos;
}

// Stands in wherever a renderer has no material, so callers can hold a reference without a null
// check. One static object, so the reference stays valid.
const engine::Material& defaultMaterial() {
  static const engine::Material m;
  return m;
}

// This and the structs below hold what the walk found until the camera is known. Their pointers
// are not owned, so the World must not change while a Walk runs.
struct RawSprite {
  engine::SpriteRenderer* renderer;
  engine::SceneObject* object;
};

struct RawParticles {
  engine::ParticleEffect* effect;
  const engine::Material* material;  // a Particle material on the same object, or nullptr
};

struct Caster {
  Box box;
};

// A glow to be drawn around an emissive mesh; its radius is in world units.
struct Halo {
  vec3 centre;
  float radius;
  vec3 colour;
};

// The view volume as six planes whose normals point inward. A point is inside when -w <= x, y, z
// <= w in clip space, so each plane is the matrix's last row plus or minus another row; glm stores
// columns, hence the transpose.
struct Frustum {
  std::array<vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Dividing by the normal's length makes the plane equation give a distance in world units,
    // which the comparison with a radius relies on.
    for (vec4& p : planes) p /= glm::length(vec3(p));
  }
  // Rejects a sphere lying wholly behind one plane. A sphere near a corner can pass though it is
  // out of view, which costs a draw but loses nothing visible.
  bool sees(vec3 centre, float radius) const {
    for (const vec4& p : planes)
      if (glm::dot(vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

// Holds the state of one collection and is good for one run: its vectors are filled and never
// cleared.
class Walk {
 public:
  Walk(GpuResources& resources, const OwnTextures& own, SceneLists& out)
      : res_(resources), own_(own), out_(out) {}

  void run(engine::World& world);

 private:
  void visit(engine::SceneObject& o, bool underCaster);
  bool addMesh(engine::SceneObject& o, engine::MeshRenderer& mr, engine::AnimationPlayer* player,
               bool underCaster);
  bool addFigure(engine::SceneObject& o, const engine::Figure& figure,
                 const engine::MeshRenderer* mr, const engine::AnimationPlayer* player,
                 bool underCaster);
  void addVolume(const engine::ScreenEffectsVolume& volume);
  void setUpCamera();
  void placeSprites();
  void buildLight();
  void buildMeshBatches();
  void buildQuads();
  BillboardQuad billboard(TextureEntry* texture, QuadKind kind, vec3 centre, float size,
                          Color c) const;

  GpuResources& res_;
  const OwnTextures& own_;
  SceneLists& out_;
  // The first enabled main camera in tree order; it stays null when there is none, and the steps
  // after setUpCamera must not run then.
  engine::Camera* camera_ = nullptr;
  // Mesh batching keeps pointers into this vector, so nothing may be added to it once that step
  // has begun.
  std::vector<MeshDraw> draws_;
  std::vector<RawSprite> sprites_;
  std::vector<RawParticles> particles_;
  std::vector<Caster> casters_;
  std::vector<Halo> halos_;
  std::vector<BillboardQuad> blended_;  // sprites and blended particles
  std::vector<BillboardQuad> additive_;
};

// Canvases are looked for on root objects alone. A root with an enabled canvas is not walked
// further, so a mesh, camera or effects volume beneath it adds nothing to the scene.
void Walk::run(engine::World& world) {
  for (engine::SceneObject* root : world.roots()) {
    if (!root->activeInHierarchy()) continue;
    if (auto* canvas = root->getComponent<engine::Canvas>(); canvas && canvas->enabled()) {
      out_.canvases.push_back(root);
      continue;
    }
    visit(*root, false);
  }
  // Stable, so canvases of equal sorting order keep the order of the roots.
  std::stable_sort(out_.canvases.begin(), out_.canvases.end(),
                   [](engine::SceneObject* a, engine::SceneObject* b) {
                     return a->getComponent<engine::Canvas>()->sortingOrder <
                            b->getComponent<engine::Canvas>()->sortingOrder;
                   });
  setUpCamera();
  if (!out_.camera.valid) return;
  placeSprites();
  buildLight();
  buildMeshBatches();
  buildQuads();
}

// Depth first, parents before children. An inactive object cuts off its whole subtree. underCaster
// is true when some ancestor already casts a blob shadow.
void Walk::visit(engine::SceneObject& o, bool underCaster) {
  if (!o.activeInHierarchy()) return;
  engine::MeshRenderer* mr = nullptr;
  engine::Figure* figure = nullptr;
  engine::AnimationPlayer* player = nullptr;
  engine::ParticleEffect* effect = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  // The first enabled component of each kind wins and later ones are ignored, except effects
  // volumes, which all count.
  for (const auto& owned : o.components()) {
    engine::Component* c = owned.get();
    if (!c->enabled()) continue;
    if (auto* m = dynamic_cast<engine::MeshRenderer*>(c)) {
      if (!mr) mr = m;
    } else if (auto* a = dynamic_cast<engine::AnimationPlayer*>(c)) {
      if (!player) player = a;
    } else if (auto* f = dynamic_cast<engine::Figure*>(c)) {
      if (!figure) figure = f;
    } else if (auto* s = dynamic_cast<engine::SpriteRenderer*>(c)) {
      if (!sprite) sprite = s;
    } else if (auto* p = dynamic_cast<engine::ParticleEffect*>(c)) {
      if (!effect) effect = p;
    } else if (auto* cam = dynamic_cast<engine::Camera*>(c)) {
      if (!camera_ && cam->isMain) camera_ = cam;
    } else if (auto* v = dynamic_cast<engine::ScreenEffectsVolume*>(c)) {
      addVolume(*v);
    }
  }
  // Beside a particle effect, a mesh renderer with a Particle material just lends that material to
  // the particles; its mesh is not drawn.
  const engine::Material* particleMaterial = nullptr;
  if (effect && mr && mr->sharedMaterial() &&
      mr->sharedMaterial()->shader == engine::ShaderKind::Particle)
    particleMaterial = mr->sharedMaterial().get();

  bool caster = false;
  // A figure with a rig takes the place of the object's own mesh. A mesh renderer next to it then
  // supplies material, visibility and shadow setting, and may be absent.
  if (figure && figure->rig) {
    if (!mr || mr->visible) caster = addFigure(o, *figure, mr, player, underCaster);
  } else if (mr && mr->visible && mr->mesh && !particleMaterial) {
    caster = addMesh(o, *mr, player, underCaster);
  }
  if (sprite && sprite->visible && sprite->sprite) sprites_.push_back({sprite, &o});
  if (effect && effect->particleCount() > 0) particles_.push_back({effect, particleMaterial});
  // Once an object casts, its descendants do not, so something built of nested parts gets one blob
  // rather than a stack of overlapping dark ones.
  for (engine::SceneObject* child : o.children()) visit(*child, underCaster || caster);
}

// Copies what a draw needs out of the material, so later steps can change the draw without
// touching the shared material.
MeshDraw drawFor(MeshEntry* mesh, TextureEntry* texture, const engine::Material& m,
                 const glm::mat4& model, bool flatMesh) {
  MeshDraw d;
  d.mesh = mesh;
  d.texture = texture;
  d.model = model;
  d.blend = m.blend;
  d.doubleSided = m.doubleSided;
  d.colour = m.color;
  // Emission's alpha acts as its strength and is multiplied in here, leaving three components to
  // pass on.
  d.emission = vec3(m.emission.r, m.emission.g, m.emission.b) * m.emission.a;
  d.gloss = m.getFloat("glossiness", 0.35f);
  d.textureTransform = {m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y};
  switch (m.shader) {
    case engine::ShaderKind::Lit:
      d.shading = flatMesh ? MeshShading::LitFlat : MeshShading::LitRich;
      break;
    case engine::ShaderKind::Sprite:
      d.shading = MeshShading::Unlit;
      // Sprite materials are blended even when marked opaque, which also sends them to the
      // back-to-front list.
      if (d.blend == engine::BlendMode::Opaque) d.blend = engine::BlendMode::Transparent;
      break;
    default:
      d.shading = MeshShading::Unlit;
      break;
  }
  return d;
}

// Queues the mesh, with a halo if it glows, and returns whether it became a shadow caster. A mesh
// that is drawn but casts nothing also returns false, which leaves its children free to cast.
bool Walk::addMesh(engine::SceneObject& o, engine::MeshRenderer& mr,
                   engine::AnimationPlayer* player, bool underCaster) {
  MeshEntry* mesh = res_.mesh(mr.mesh);
  if (!mesh || !mesh->usable) return false;
  const engine::Material& m = mr.sharedMaterial() ? *mr.sharedMaterial() : defaultMaterial();
  // A copy, so the spin below turns this mesh alone; children still take their place from the
  // unturned object.
  glm::mat4 model = o.localToWorld();
  // A baked "spin" clip turns the object about its up axis once per clip length.
  if (player && player->isPlaying() && isSpinClip(*player))
    model = glm::rotate(model, player->normalizedTime() * 6.2831853f, engine::kUp);
  MeshDraw d = drawFor(mesh, res_.texture(m.mainTexture), m, model, mesh->flat);
  draws_.push_back(d);
  // A skybox is forced opaque and leaves before the box tests, so it gets neither a halo nor a
  // shadow.
  if (m.shader == engine::ShaderKind::Skybox) {
    draws_.back().blend = engine::BlendMode::Opaque;
    draws_.back().skybox = true;
    return false;
  }
  // Taken after the spin, so halo and shadow follow the turned mesh. A unit cube has a half
  // diagonal of 0.866, giving a halo radius of 0.866 * 2.2 + 0.25 = 2.16.
  const Box box = worldBox(model, mesh->boundsMin, mesh->boundsMax);
  if (luminance(d.emission) > 0.02f)
    halos_.push_back({box.centre, glm::length(box.half) * 2.2f + 0.25f, d.emission});
  if (!mr.castShadows || underCaster || m.blend != engine::BlendMode::Opaque) return false;
  const float bottom = box.centre.y - box.half.y;
  // Leaves out flat things, those starting too high, those wholly below the ground and those too
  // wide. A floor slab 0.08 thick has a half height of 0.04 and so casts nothing.
  if (box.half.y < 0.05f || bottom > kShadowMaxHeight || box.centre.y + box.half.y < 0.0f ||
      std::max(box.half.x, box.half.z) > kShadowMaxHalfWidth)
    return false;
  casters_.push_back({box});
  return true;
}

// Queues one draw per rig part but at most one shadow for the whole figure, from the merged box of
// its drawn parts. Unlike meshes, figures are not tested for flatness or width.
bool Walk::addFigure(engine::SceneObject& o, const engine::Figure& figure,
                     const engine::MeshRenderer* mr, const engine::AnimationPlayer* player,
                     bool underCaster) {
  const engine::FigureRig& rig = *figure.rig;
  // Without a player the rig is sampled with no clip, so the figure still gets a pose to be drawn
  // in.
  const engine::FigurePose pose =
      player ? engine::poseFor(rig, *player) : engine::samplePose(rig, nullptr, 0.0f, 0.0f, true);
  const engine::Material& dressMaterial =
      mr && mr->sharedMaterial() ? *mr->sharedMaterial() : defaultMaterial();
  TextureEntry* dressTexture = res_.texture(dressMaterial.mainTexture);
  const glm::mat4 base = o.localToWorld();
  engine::Material own;  // the figure's own colours: lit, untextured
  bool any = false;
  Box bounds;
  // Rig and pose are matched by index; the shorter length keeps both lookups in range.
  const std::size_t n = std::min(rig.parts.size(), pose.parts.size());
  for (std::size_t i = 0; i < n; ++i) {
    const engine::FigurePart& part = rig.parts[i];
    MeshEntry* mesh = res_.mesh(part.mesh);
    if (!mesh || !mesh->usable) continue;
    const glm::mat4 model = base * pose.parts[i];
    MeshDraw d;
    // Only parts dressed in Material take the renderer's material and texture. The others reuse
    // the local material with its colour changed, which works because drawFor copies the colour at
    // once.
    if (part.dress == engine::FigureDress::Material) {
      d = drawFor(mesh, dressTexture, dressMaterial, model, mesh->flat);
    } else {
      switch (part.dress) {
        case engine::FigureDress::Skin:
          own.color = rig.skin;
          break;
        case engine::FigureDress::Trousers:
          own.color = rig.trousers;
          break;
        case engine::FigureDress::Shoes:
          own.color = rig.shoes;
          break;
        default:
          own.color = rig.accent;
          break;
      }
      d = drawFor(mesh, nullptr, own, model, mesh->flat);
    }
    draws_.push_back(d);
    const Box box = worldBox(model, mesh->boundsMin, mesh->boundsMax);
    // The first part replaces the empty box instead of merging with it; otherwise the bounds would
    // always reach to the world origin.
    bounds = any ? merge(bounds, box) : box;
    any = true;
  }
  if (!any || underCaster || (mr && !mr->castShadows)) return false;
  if (bounds.centre.y - bounds.half.y > kShadowMaxHeight) return false;
  casters_.push_back({bounds});
  return true;
}

// Volumes do not add up: for each effect the strongest one counts, where strength is clamped
// intensity times clamped weight. Intensity 0.8 at weight 0.5 gives 0.4 and loses to a plain 0.5.
void Walk::addVolume(const engine::ScreenEffectsVolume& volume) {
  if (!volume.profile) return;
  const float weight = std::clamp(volume.weight, 0.0f, 1.0f);
  if (auto* ca = volume.profile->tryGet<engine::ChromaticAberration>(); ca && ca->active)
    out_.aberration = std::max(out_.aberration, std::clamp(ca->intensity, 0.0f, 1.0f) * weight);
  if (auto* v = volume.profile->tryGet<engine::Vignette>(); v && v->active) {
    const float strength = std::clamp(v->intensity, 0.0f, 1.0f) * weight;
    // Smoothness and colour come along with the winning strength, so they are never mixed from two
    // volumes. On a tie the volume found first stays.
    if (strength > out_.vignette) {
      out_.vignette = strength;
      out_.vignetteSmoothness = std::clamp(v->smoothness, 0.01f, 1.0f);
      out_.vignetteColour = v->color;
    }
  }
}

void Walk::setUpCamera() {
  if (!camera_) return;
  CameraView& v = out_.camera;
  const engine::SceneObject& o = camera_->object();
  v.valid = true;
  v.view = camera_->viewMatrix();
  v.projection = camera_->projectionMatrix();
  v.viewProjection = v.projection * v.view;
  v.position = o.position();
  v.forward = o.forward();
  v.right = o.right();
  v.up = o.up();
  v.background = camera_->background;
  v.farClip = camera_->farClip;
  // The height of the view's upper edge as the y of a unit direction. A level camera with a 60
  // degree field of view gives tan 30 = 0.577 up for 1 forward, so y = 0.5 once normalised.
  // Looking down, it stops at 0.05.
  const float halfFov = glm::radians(camera_->fieldOfView) * 0.5f;
  const vec3 top =
      camera_->orthographic ? v.forward : glm::normalize(v.forward + v.up * std::tan(halfFov));
  v.topElevation = std::max(top.y, 0.05f);
}

// Corners and uvs pair up by index, going round from the uv origin: (0,0), (1,0), (1,1), (0,1). uv
// holds a start and a size, and a negative size mirrors the picture.
BillboardQuad quad(TextureEntry* texture, QuadKind kind, const std::array<vec3, 4>& corners,
                   Color c, float depth, int order = 0, vec4 uv = {0, 0, 1, 1}) {
  BillboardQuad q;
  q.texture = texture;
  q.depth = depth;
  q.order = order;
  const engine::vec2 uvs[4] = {
      {uv.x, uv.y}, {uv.x + uv.z, uv.y}, {uv.x + uv.z, uv.y + uv.w}, {uv.x, uv.y + uv.w}};
  for (int i = 0; i < 4; ++i) {
    BillboardVertex& v = q.corners[i];
    v.position = corners[static_cast<std::size_t>(i)];
    v.uv = uvs[i];
    v.colour[0] = byte(c.r);
    v.colour[1] = byte(c.g);
    v.colour[2] = byte(c.b);
    v.colour[3] = byte(c.a);
    v.kind = static_cast<float>(kind);
  }
  return q;
}

// Splits the sprites into the backdrop's layers and quads in the world.
void Walk::placeSprites() {
  const engine::SceneObject& cameraObject = camera_->object();
  const Frustum frustum(out_.camera.viewProjection);
  const glm::mat4 toCamera = cameraObject.worldToLocal();
  for (const RawSprite& s : sprites_) {
    const engine::Sprite& sprite = *s.renderer->sprite;
    TextureEntry* texture = res_.texture(sprite.texture);
    const engine::Texture* t = sprite.texture.get();
    // A missing or zero-sized texture counts as 1 wide and high, so the divisions below stay
    // finite.
    const float tw = t && t->width > 0 ? static_cast<float>(t->width) : 1.0f;
    const float th = t && t->height > 0 ? static_cast<float>(t->height) : 1.0f;
    vec4 uv{sprite.rectPosition.x / tw, sprite.rectPosition.y / th, sprite.rectSize.x / tw,
            sprite.rectSize.y / th};
    if (!t) uv = {0, 0, 1, 1};
    const Color tint = s.renderer->color();
    const vec3 local = vec3(toCamera * vec4(s.object->position(), 1.0f));
    // Both conditions matter: the sprite must hang below the camera in the tree and lie far along
    // the camera's own z axis. Others are ordinary quads in the world.
    if (s.object->isDescendantOf(cameraObject) && local.z > kBackdropDistance) {
      BackdropLayer layer;
      layer.texture = texture;
      layer.uvRect = uv;
      layer.tint = tint;
      layer.distance = local.z;
      // The horizon is the bottom row of the sprite's rectangle; its mean the whole rectangle.
      Color bottom = tint, mean = tint;
      // Must come before pixels is read on the next line.
      if (t) t->paint();
      if (t && !t->pixels.empty()) {
        const int x0 = static_cast<int>(sprite.rectPosition.x);
        const int y0 = static_cast<int>(sprite.rectPosition.y);
        const int w = std::max(1, static_cast<int>(sprite.rectSize.x));
        const int h = std::max(1, static_cast<int>(sprite.rectSize.y));
        vec4 row(0.0f), all(0.0f);
        // Steps through about eight rows rather than all of them, each at full width: a height of
        // 256 gives steps of 32 and 8 rows, a height of 100 steps of 12 and 9 rows. Hence the mean
        // divides by the counted rows.
        const int step = std::max(1, h / 8);
        int rows = 0;
        for (int y = y0; y < y0 + h; y += step, ++rows)
          for (int x = x0; x < x0 + w; ++x) {
            vec4 c = t->pixel(x, y).toVec4();
            all += c;
            if (y == y0) row += c;
          }
        row /= static_cast<float>(w);
        all /= static_cast<float>(w * std::max(1, rows));
        bottom = Color::fromVec4(row * tint.toVec4());
        mean = Color::fromVec4(all * tint.toVec4());
      }
      layer.horizon = bottom;
      layer.average = mean;
      // A layer without a texture is a plain tint, so it counts as flat, and its tint's alpha
      // alone decides whether it covers or is invisible.
      layer.flat = !texture || GpuResources::uniform(*texture);
      layer.covers = tint.a >= 1.0f && (!texture || GpuResources::opaque(*texture));
      layer.invisible = tint.a <= 0.0f || (texture && GpuResources::invisible(*texture));
      out_.backdrop.push_back(layer);
      continue;
    }
    // A sprite in the world: a quad in its object's plane, its pivot at the object.
    const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
    // Pixels to local units: 200 pixels at 100 per unit are 2 units wide, and a pivot of 0.5 puts
    // the left edge at -1.
    const float w = sprite.rectSize.x / ppu, h = sprite.rectSize.y / ppu;
    const float x0 = -sprite.pivot.x * w, y0 = -sprite.pivot.y * h;
    const glm::mat4& m = s.object->localToWorld();
    auto at = [&](float x, float y) { return vec3(m * vec4(x, y, 0.0f, 1.0f)); };
    // Flipping starts at the far edge and runs backwards: a start of 0.25 with size 0.5 becomes
    // 0.75 with size -0.5. The corners, and so the pivot, stay put.
    if (s.renderer->flipX) uv = {uv.x + uv.z, uv.y, -uv.z, uv.w};
    if (s.renderer->flipY) uv = {uv.x, uv.y + uv.w, uv.z, -uv.w};
    const vec3 centre = at(x0 + w * 0.5f, y0 + h * 0.5f);
    const float radius = 0.5f * std::hypot(w, h) * glm::length(vec3(m[0]));
    if (!frustum.sees(centre, radius)) continue;
    blended_.push_back(quad(texture, QuadKind::Blended,
                            {at(x0, y0), at(x0 + w, y0), at(x0 + w, y0 + h), at(x0, y0 + h)}, tint,
                            glm::dot(centre - out_.camera.position, out_.camera.forward),
                            s.renderer->sortingOrder, uv));
  }
  // Farthest first, which buildLight depends on when it lays the layers over one another.
  std::stable_sort(
      out_.backdrop.begin(), out_.backdrop.end(),
      [](const BackdropLayer& a, const BackdropLayer& b) { return a.distance > b.distance; });
}

// Lays each layer's mean and horizon colours over the background, far to near, as blending would.
// An opaque layer replaces what is behind it; one with alpha 0.25 shifts the colour a quarter of
// the way. Alpha serves as the weight, so the colour blended in has alpha 1.
void Walk::buildLight() {
  Color sky = out_.camera.background, horizon = out_.camera.background;
  for (const BackdropLayer& l : out_.backdrop) {
    sky = lerp(sky, l.average.withAlpha(1.0f), l.average.a);
    horizon = lerp(horizon, l.horizon.withAlpha(1.0f), l.horizon.a);
  }
  out_.light = lightingFor(sky, horizon, out_.camera.farClip);
}

void pack(const MeshDraw& d, InstanceData& out) {
  const float* m = glm::value_ptr(d.model);
  std::copy(m, m + 16, out.model);
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, where
  // the model matrix itself would tilt them.
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
  const float* n = glm::value_ptr(normal);
  std::copy(n, n + 9, out.normal);
  out.colour[0] = d.colour.r;
  out.colour[1] = d.colour.g;
  out.colour[2] = d.colour.b;
  out.colour[3] = d.colour.a;
  out.emission[0] = d.emission.x;
  out.emission[1] = d.emission.y;
  out.emission[2] = d.emission.z;
  // Gloss travels in the fourth emission slot, which is free because emission's alpha was already
  // multiplied in.
  out.emission[3] = d.gloss;
}

// What must agree for draws to share a batch. Colour, emission, gloss and model are left out
// because they travel per instance. Ordering by pointer has no meaning beyond bringing equal keys
// together.
auto batchKey(const MeshDraw& d) {
  return std::make_tuple(d.mesh, d.texture, static_cast<int>(d.shading), static_cast<int>(d.blend),
                         d.doubleSided, d.textureTransform.x, d.textureTransform.y,
                         d.textureTransform.z, d.textureTransform.w);
}

void Walk::buildMeshBatches() {
  const Frustum frustum(out_.camera.viewProjection);
  std::vector<MeshDraw*> opaque, transparent, sky;
  for (MeshDraw& d : draws_) {
    const Box box = worldBox(d.model, d.mesh->boundsMin, d.mesh->boundsMax);
    const bool skybox = d.skybox;
    // A skybox skips the test because it is about to be moved to the camera, so its present place
    // says nothing.
    if (!skybox && !frustum.sees(box.centre, glm::length(box.half))) continue;
    d.depth = glm::dot(box.centre - out_.camera.position, out_.camera.forward);
    if (skybox) {
      // Replaces just the translation, keeping rotation and scale, and has to happen before pack
      // copies the matrix.
      d.model[3] = vec4(out_.camera.position, 1.0f);  // the sky goes with the camera
      sky.push_back(&d);
    } else if (d.blend == engine::BlendMode::Opaque)
      opaque.push_back(&d);
    else
      transparent.push_back(&d);
  }
  // Opaque: grouped into batches, each drawn front to back, the nearest batches first, so the
  // depth test turns away hidden pixels early.
  std::sort(opaque.begin(), opaque.end(), [](const MeshDraw* a, const MeshDraw* b) {
    auto ka = batchKey(*a), kb = batchKey(*b);
    if (ka != kb) return ka < kb;
    return a->depth < b->depth;
  });
  struct Group {
    std::size_t begin, end;
    float nearest;
  };
  std::vector<Group> groups;
  for (std::size_t i = 0; i < opaque.size(); ++i) {
    // Equal keys are neighbours after the sort, so comparing with the group's first draw is
    // enough. That draw is also its nearest, since depth breaks ties within a key.
    if (groups.empty() || batchKey(*opaque[groups.back().begin]) != batchKey(*opaque[i]))
      groups.push_back({i, i + 1, opaque[i]->depth});
    else
      groups.back().end = i + 1;
  }
  std::sort(groups.begin(), groups.end(),
            [](const Group& a, const Group& b) { return a.nearest < b.nearest; });
  // Appends one instance and either extends the last batch or opens a new one. A batch covers a
  // contiguous range of instances, so the index check keeps it from claiming instances that belong
  // to another list.
  auto emit = [&](std::vector<MeshBatch>& batches, const MeshDraw& d, bool skybox) {
    const int index = static_cast<int>(out_.instances.size());
    out_.instances.emplace_back();
    pack(d, out_.instances.back());
    MeshBatch* last = batches.empty() ? nullptr : &batches.back();
    if (last && last->first + last->count == index && last->mesh == d.mesh &&
        last->texture == d.texture && last->shading == d.shading && last->blend == d.blend &&
        last->doubleSided == d.doubleSided && last->textureTransform == d.textureTransform) {
      ++last->count;
      return;
    }
    MeshBatch b;
    b.mesh = d.mesh;
    b.texture = d.texture;
    b.shading = d.shading;
    b.blend = d.blend;
    b.doubleSided = d.doubleSided;
    b.skybox = skybox;
    b.textureTransform = d.textureTransform;
    b.first = index;
    b.count = 1;
    batches.push_back(b);
  };
  for (const Group& g : groups)
    for (std::size_t i = g.begin; i < g.end; ++i) emit(out_.opaqueBatches, *opaque[i], false);
  // Transparent: back to front; neighbours that match still share a draw.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const MeshDraw* a, const MeshDraw* b) { return a->depth > b->depth; });
  // Depth order comes before batching here: A at depth 10, B at 8 and A at 5 take three draws,
  // since joining both A would put one on the wrong side of B.
  for (const MeshDraw* d : transparent) emit(out_.transparentBatches, *d, false);
  for (const MeshDraw* d : sky) emit(out_.skyboxBatches, *d, true);
  for (const MeshBatch& b : out_.opaqueBatches)
    out_.triangles +=
        b.count * (b.mesh->usable ? static_cast<int>(b.mesh->mesh->triangleCount()) : 0);
}

BillboardQuad Walk::billboard(TextureEntry* texture, QuadKind kind, vec3 centre, float size,
                              Color c) const {
  // A quad stands half its size nearer the camera, shrunk to look as large as before, so that the
  // ground under a glow does not cut its lower half off with a hard line.
  const float depth = glm::dot(centre - out_.camera.position, out_.camera.forward);
  const float pull = size * 0.5f;
  vec3 at = centre;
  // At depth 10 a quad of size 2 moves to depth 9 and shrinks to 1.8, and 1.8 / 9 equals 2 / 10.
  // Nearer than its own size it stays put, as the pull would bring it too close to the camera or
  // past it.
  if (depth > 2.0f * pull) {
    at = centre - out_.camera.forward * pull;
    size *= (depth - pull) / depth;
  }
  const vec3 r = out_.camera.right * (size * 0.5f), u = out_.camera.up * (size * 0.5f);
  // Passes on the depth of the original centre, so the pull does not change the sorting.
  return quad(texture, kind, {at - r - u, at + r - u, at + r + u, at - r + u}, c, depth);
}

// Joins neighbouring quads of one texture without reordering them, so the caller's sorting holds.
// first counts quads from the start of the whole list, not from begin.
void batchQuads(const std::vector<BillboardQuad>& quads, std::size_t begin, std::size_t end,
                std::vector<QuadBatch>& out) {
  for (std::size_t i = begin; i < end; ++i) {
    if (!out.empty() && out.back().texture == quads[i].texture &&
        static_cast<std::size_t>(out.back().first + out.back().count) == i) {
      ++out.back().count;
    } else {
      out.push_back({quads[i].texture, static_cast<int>(i), 1});
    }
  }
}

// Fills one shared quad list in three stretches: shadows, then blended, then additive. Each
// stretch gets its own batches, so they can be drawn in separate steps.
void Walk::buildQuads() {
  const Frustum frustum(out_.camera.viewProjection);
  std::vector<BillboardQuad>& quads = out_.quads;
  for (const Caster& c : casters_) {
    // Height is that of the box's underside. At 1 the strength is 0.75, so alpha is 0.55 * 0.75 =
    // 0.41 and the widening factor 1.4 - 0.3 = 1.1; on the ground the factor is 1.
    const float height = std::max(0.0f, c.box.centre.y - c.box.half.y);
    const float strength = std::clamp(1.0f - height / kShadowMaxHeight, 0.0f, 1.0f);
    // A higher caster's shadow is fainter and wider.
    const float r =
        (std::max(c.box.half.x, c.box.half.z) * 1.25f + 0.1f) * (1.4f - 0.4f * strength);
    const vec3 p{c.box.centre.x, kShadowGround, c.box.centre.z};
    // The 1.5 covers the quad's corners, which lie 1.414 r from its middle.
    if (strength <= 0.0f || !frustum.sees(p, r * 1.5f)) continue;
    quads.push_back(
        quad(own_.shadow, QuadKind::Shadow,
             {p + vec3(-r, 0, -r), p + vec3(r, 0, -r), p + vec3(r, 0, r), p + vec3(-r, 0, r)},
             Color{0.05f, 0.03f, 0.1f, 0.55f * strength}, 0.0f));
  }
  const std::size_t shadowEnd = quads.size();

  for (const RawParticles& p : particles_) {
    const engine::Material* m = p.material;
    // Particles without a textured material fall back to the shared glow. Only a Transparent
    // material makes them blended; the rest are additive and need no depth sorting.
    TextureEntry* texture = m && m->mainTexture ? res_.texture(m->mainTexture) : own_.glow;
    const bool blended = m && m->blend == engine::BlendMode::Transparent;
    const Color tint = m ? m->color : Color::white();
    for (const engine::Particle& particle : p.effect->particles()) {
      // Size is the quad's full width, so as a radius it leaves room for the corners at 0.71 of it
      // and for the pull towards the camera.
      if (!frustum.sees(particle.position, particle.size)) continue;
      const Color c = Color::fromVec4(particle.color.toVec4() * tint.toVec4());
      (blended ? blended_ : additive_)
          .push_back(billboard(texture, blended ? QuadKind::Blended : QuadKind::Additive,
                               particle.position, particle.size, c));
    }
  }
  for (const Halo& h : halos_) {
    if (!frustum.sees(h.centre, h.radius)) continue;
    additive_.push_back(billboard(own_.glow, QuadKind::Additive, h.centre, h.radius * 2.0f,
                                  Color{h.colour.x, h.colour.y, h.colour.z, 1.0f}));
  }
  // Blended quads back to front (by sorting order first); additive ones in any order, so
  // grouped by texture.
  std::stable_sort(blended_.begin(), blended_.end(),
                   [](const BillboardQuad& a, const BillboardQuad& b) {
                     if (a.order != b.order) return a.order < b.order;
                     return a.depth > b.depth;
                   });
  std::stable_sort(
      additive_.begin(), additive_.end(),
      [](const BillboardQuad& a, const BillboardQuad& b) { return a.texture < b.texture; });
  // Offsets are taken before each insertion, as they mark where one stretch ends and the next
  // begins.
  const std::size_t blendedBegin = quads.size();
  quads.insert(quads.end(), blended_.begin(), blended_.end());
  const std::size_t additiveBegin = quads.size();
  quads.insert(quads.end(), additive_.begin(), additive_.end());
  batchQuads(quads, 0, shadowEnd, out_.shadowBatches);
  batchQuads(quads, blendedBegin, additiveBegin, out_.blendedBatches);
  batchQuads(quads, additiveBegin, quads.size(), out_.additiveBatches);
}

}  // namespace

// Clears out first, so nothing is carried over from an earlier frame. The lists then hold plain
// pointers to scene objects and to mesh and texture entries, and are good only while those live.
void collectScene(engine::World& world, GpuResources& resources, const OwnTextures& own,
                  SceneLists& out) {
  out = SceneLists{};
  Walk walk(resources, own, out);
  walk.run(world);
}

}  // namespace render
