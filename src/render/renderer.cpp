/*
 * Draws one frame of a World with OpenGL: scene and interface are first collected into lists on
 * the CPU, then the lists are drawn into whichever framebuffer the caller has bound. Meshes, blob
 * shadows, sky and blended things come first, at full size or into a smaller target that is scaled
 * up, then the colour fringe and vignette, and the interface last, at full size. All GL objects
 * and the per-frame lists live in one State, which the passes share along with GL's own state, so
 * several of them depend on what the pass before left set. init() has to succeed with a context
 * current before drawFrame() draws anything.
 */
#include "render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iostream>
#include <iterator>
#include <optional>

#include "engine/world.h"
#include "render/ad_panel.h"
#include "render/font_atlas.h"
#include "render/frame_lists.h"
#include "render/fringe_bands.h"
#include "render/gl_program.h"
#include "render/gpu_resources.h"
#include "render/procedural_textures.h"
#include "render/program_cache.h"
#include "render/render_scale.h"
#include "render/scene_collector.h"
#include "render/shader_sources.h"
#include "render/ui_atlas.h"
#include "render/ui_builder.h"
#include "render/ui_lists.h"

namespace render {

namespace {

using engine::vec2;
using engine::vec3;

// These setters write to the program in use, so glUseProgram comes before them. A name the program
// does not have gives a negative location and is skipped, which lets the same code feed variants
// that lack some of the uniforms.
void uniform(const GlProgram& p, const char* name, float v) {
  if (GLint l = p.uniform(name); l >= 0) glUniform1f(l, v);
}
void uniform(const GlProgram& p, const char* name, vec2 v) {
  if (GLint l = p.uniform(name); l >= 0) glUniform2f(l, v.x, v.y);
}
void uniform(const GlProgram& p, const char* name, vec3 v) {
  if (GLint l = p.uniform(name); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void uniform(const GlProgram& p, const char* name, engine::vec4 v) {
  if (GLint l = p.uniform(name); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
// GL_FALSE: glm keeps its matrices column by column, as OpenGL reads them, so nothing is
// transposed.
void uniform(const GlProgram& p, const char* name, const glm::mat4& m) {
  if (GLint l = p.uniform(name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
// Sets the number of a texture unit, not a texture's name: 1 samples whatever is bound to
// GL_TEXTURE1 at the draw.
void sampler(const GlProgram& p, const char* name, int unit) {
  if (GLint l = p.uniform(name); l >= 0) glUniform1i(l, unit);
}
vec3 rgb(engine::Color c) {
  return {c.r, c.g, c.b};
}

// The instance attributes after the mesh's own four.
constexpr GLuint kModelAttribute = 4;
// A matrix attribute takes one location a column: the model matrix fills 4 to 7, so the normal
// matrix starts at 8 and fills 8 to 10, and the colour follows at 11.
constexpr GLuint kNormalMatrixAttribute = 8;
constexpr GLuint kInstanceColourAttribute = 11;
constexpr GLuint kEmissionAttribute = 12;

}  // namespace

// Everything the renderer keeps between frames. The GL names in it belong to the context that was
// current in init() and are zero until then; the textures and lists on the CPU side outlast
// release(), so a later init() can go on with them.
struct Renderer::State {
  bool ready = false;
  FrameStats stats;
  ProgramStats programStats;
  GpuResources resources;
  GlProgram meshUnlit, meshFlat, meshRich, flatSky, oneLayerSky, twoLayerSky, billboard, uiImage,
      uiText, aberration, vignette, scaleUp, fringedScaleUp;

  GLuint instanceBuffer = 0;
  GLuint quadVao = 0, quadBuffer = 0, quadIndexBuffer = 0;
  // Counted in quads, not indices: how many quads the index buffer has indices for.
  std::size_t quadIndexCapacity = 0;
  GLuint uiVao = 0, uiBuffer = 0;
  GLuint emptyVao = 0;
  GLuint uiSampler = 0;
  GLuint uiNearestSampler = 0;
  GLuint fontTexture = 0;
  // The font revision last copied into fontTexture; uploadFont() compares it with the font's own
  // to see whether new pixels are waiting.
  std::uint64_t fontRevision = 0;
  GLuint postFramebuffer = 0, postColour = 0;
  // The size of the fringe's copy, already halved, not the frame's.
  int postWidth = 0, postHeight = 0;
  // The smaller target the scene is drawn into below full scale.
  float renderScale = 1.0f;
  GLuint sceneFramebuffer = 0, sceneColour = 0, sceneDepth = 0;
  int sceneWidth = 0, sceneHeight = 0;

  std::shared_ptr<engine::Texture> white = whiteTexture();
  std::shared_ptr<engine::Texture> glow = glowTexture();
  std::shared_ptr<engine::Texture> shadow = shadowTexture();
  // The size and corner radius are repeated in drawFrame() for the ad panel (roundedSize 64,
  // roundedRadius 24) and have to change together with these.
  std::shared_ptr<engine::Texture> rounded = roundedTexture(64, 24.0f);
  std::shared_ptr<engine::Texture> softRounded = roundedTexture(64, 24.0f, 14.0f);
  std::shared_ptr<engine::Texture> circle = roundedTexture(128, 64.0f);
  std::shared_ptr<engine::Texture> ring = ringTexture(256, 22.0f);
  std::shared_ptr<engine::Texture> cross = crossTexture(96, 12.0f);
  std::shared_ptr<engine::Texture> adBackdrop =
      gradientTexture(engine::Color::rgba8(12, 6, 34), engine::Color::rgba8(62, 22, 104));

  FontAtlas font;
  bool fontReady = false;
  UiAtlas atlas;
  // Empty until keepProgramsIn() names a folder; init() then compiles the programs without a
  // cache.
  std::optional<ProgramCache> programCache;
  int sceneLoads = -1;  // the world's scene loads when the atlas last started over
  // Filled by collectScene() each frame. The warm-up borrows its backdrop and aberration and
  // clears both again before it returns.
  SceneLists scene;
  UiLists uiLists;
  // A member only so that its memory is used again from frame to frame; draw3D() empties and
  // refills it.
  std::vector<BillboardVertex> quadVertices;

  // The 3D programs drawn once each, in the states the scene draws them in, while frames without
  // a 3D scene show (the boot screen): a software driver compiles a program's code for each state
  // at its first draw, which would otherwise stall the run's first frame. The next step to take.
  int warmUpStep = 0;
  std::shared_ptr<engine::Mesh> warmUpMesh;
  std::shared_ptr<engine::Texture> warmUpSky = [] {
    auto t = engine::Texture::make("warm-up sky", 6, 3);  // as the sky's: clamped, not a power of 2
    t->wrap = engine::TextureWrap::Clamp;
    return t;
  }();
  // As the ground's and the figures' textures: repeated, with smaller levels.
  std::shared_ptr<engine::Texture> warmUpTiles = engine::Texture::make("warm-up tiles", 4, 4);

  // Measuring: the GL finished after each pass, and when the last pass ended.
  bool measuringPasses = false;
  std::chrono::steady_clock::time_point passStart;

  // The ad on show: its length, known from the first frame it showed.
  bool adShowing = false;
  double adLength = 0.0;
  // The seconds left in the frame before. They should only fall, so a rise of more than a quarter
  // of a second is taken as another ad starting.
  double adLastLeft = 0.0;

  // Deletes GL objects if init() succeeded, so their context has to be current when the renderer
  // is destroyed.
  ~State() { release(); }
  void release();
  // A batch without a texture gets the plain white one, so the same programs serve textured and
  // untextured batches. The entry is passed through upload() at each use, which is where its GL
  // name comes from.
  GLuint textureId(TextureEntry* e) {
    if (!e) e = resources.texture(white);
    return resources.upload(*e);
  }
  void uploadFont();
  void preparePost(int width, int height);
  void prepareScene(int width, int height);
  void releaseScene();
  void draw3D(int width, int height);
  void drawMeshes(const std::vector<MeshBatch>& batches);
  void drawQuads(const std::vector<QuadBatch>& batches);
  void drawSky(int width);
  float fringeStrength() const;
  void copyForFringe(GLuint target, int width, int height);
  void drawAberration(GLuint target, int width, int height);
  void drawVignette(int width, int height);
  void drawScaleUp(int width, int height, bool fringe);
  void drawScreenTriangle();
  void drawUi(vec2 screen, int width, int height);
  void setMeshFrameUniforms(const GlProgram& p);
  bool warmUpNext(GLuint target, int width, int height);
  void startPasses();
  void endPass(Pass pass);
};

// One step of the warm-up; false once every step is taken. Each draws nothing that stays: the
// frame is cleared after it, and the meshes' one instance has no size.
bool Renderer::State::warmUpNext(GLuint target, int width, int height) {
  // Puts a single instance into the buffer drawMeshes() reads, then draws it twice, once with the
  // white texture and once with the tiled one, so that one step covers both kinds of texture for a
  // shading and blend mode.
  auto meshes = [&](MeshShading shading, engine::BlendMode blend) {
    if (!warmUpMesh) {
      warmUpMesh = std::make_shared<engine::Mesh>();
      warmUpMesh->positions = {vec3(0.0f), vec3(1.0f, 0.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f)};
      warmUpMesh->normals = {engine::kUp, engine::kUp, vec3(1.0f, 0.0f, 0.0f)};
      warmUpMesh->indices = {0, 1, 2};
    }
    const InstanceData none{};
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof none, &none, GL_STREAM_DRAW);
    // Untextured meshes draw with the plain white texture, the others with their own.
    MeshBatch batch;
    batch.mesh = resources.mesh(warmUpMesh);
    batch.shading = shading;
    batch.blend = blend;
    batch.count = 1;
    MeshBatch tiled = batch;
    batch.texture = resources.texture(white);
    tiled.texture = resources.texture(warmUpTiles);
    drawMeshes({batch, tiled});
  };
  // drawSky() picks its program from the backdrop, so the layers decide which one is warmed up:
  // one painted layer, two painted layers, or a flat one for the sky without textures. The
  // backdrop is emptied afterwards so the made-up layers do not stay in the scene.
  auto sky = [&](std::size_t layers, bool flat) {
    BackdropLayer layer;
    layer.texture = resources.texture(warmUpSky);
    layer.flat = flat;
    scene.backdrop.assign(layers, layer);
    drawSky(width);
    scene.backdrop.clear();
  };
  using engine::BlendMode;
  const std::function<void()> steps[] = {
      [&] { meshes(MeshShading::LitRich, BlendMode::Opaque); },
      [&] { meshes(MeshShading::LitFlat, BlendMode::Opaque); },
      [&] { meshes(MeshShading::Unlit, BlendMode::Opaque); },
      [&] { meshes(MeshShading::LitRich, BlendMode::Transparent); },
      [&] { meshes(MeshShading::Unlit, BlendMode::Transparent); },
      [&] { meshes(MeshShading::Unlit, BlendMode::Additive); },
      [&] { sky(1, false); },
      [&] { sky(2, false); },
      [&] { sky(1, true); },
      [&] {
        // The quads' one state: premultiplied blending over the depth, which they do not write.
        if (quadIndexCapacity == 0) {
          // The warm-up can run before draw3D() has filled the index buffer, so it adds the
          // indices of one quad itself. Setting the capacity to 1 tells draw3D() that it still has
          // to grow the buffer for two quads or more.
          const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
          glBindVertexArray(quadVao);
          glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
          glBindVertexArray(0);
          quadIndexCapacity = 1;
        }
        // Four corners at the same point make triangles without area: the draw goes through the
        // driver but colours no pixel.
        const BillboardVertex corners[4]{};
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawQuads({QuadBatch{resources.texture(glow), 0, 1}});
      },
  };
  // Each scene step into the frame, then into a small target of the formats the scene is drawn
  // into below full scale; then the steps that follow the scene at either scale.
  const int sceneSteps = static_cast<int>(std::size(steps));
  // With ten scene steps this is 22: steps 0 to 9 draw into the frame, 10 to 19 into the small
  // target, 20 runs the fringe and 21 the scaling up.
  const int count = 2 * sceneSteps + 2;
  if (warmUpStep >= count) return false;
  // Counted on before the step runs, so each step is taken once, one for each call.
  const int step = warmUpStep++;
  // A fringe strength above zero (0.4 * 0.08 = 0.032) for the two steps that draw the fringe; it
  // is set back to zero below before any return.
  scene.aberration = 0.4f;
  if (step == 2 * sceneSteps) {
    copyForFringe(target, width, height);
    drawAberration(target, width, height);
  } else if (step == 2 * sceneSteps + 1) {
    // Samples the small target the steps before this one made, so it has to come after them and
    // before releaseScene().
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    drawScaleUp(width, height, false);
    drawScaleUp(width, height, true);
    // Made again at its real size when the scene is first drawn smaller.
    releaseScene();
  }
  scene.aberration = 0.0f;
  if (step >= 2 * sceneSteps) return warmUpStep < count;
  const bool small = step >= sceneSteps;
  // Four pixels each way are enough, since the formats matter here and not the size.
  // prepareScene() binds its framebuffer only when it makes or resizes the target, hence the
  // explicit bind after it.
  if (small) prepareScene(4, 4);
  glBindFramebuffer(GL_FRAMEBUFFER, small ? sceneFramebuffer : target);
  glViewport(0, 0, small ? 4 : width, small ? 4 : height);
  // The same depth and culling state that draw3D() sets. A driver that compiles code for each
  // state gains nothing from the warm-up if the two differ, so a change there belongs here as
  // well.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);
  // The remainder picks the same entry for both targets: step 13 runs entry 3, as step 3 did, but
  // into the small target.
  steps[step % sceneSteps]();
  // The frame that follows is drawn without binding its framebuffer again, so the target has to be
  // back in place here, and the depth and blend state with it.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  return warmUpStep < count;
}

// Waits for the GL work issued so far, the warm-up's included, so that none of it is charged to
// the first pass.
void Renderer::State::startPasses() {
  if (!measuringPasses) return;
  glFinish();
  passStart = std::chrono::steady_clock::now();
}

// Waits until the GL has finished the pass, then charges it the time since the last pass ended,
// CPU work included. Moving passStart on makes the passes follow each other without gaps; a pass
// that is skipped keeps its zero. The waiting slows the frame, so it is done only while measuring.
void Renderer::State::endPass(Pass pass) {
  if (!measuringPasses) return;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  stats.passMilliseconds[static_cast<std::size_t>(pass)] +=
      std::chrono::duration<double, std::milli>(now - passStart).count();
  passStart = now;
}

// There is no default case, so a compiler that warns of unhandled enumerators points out a pass
// added without a name. Count is not a pass and gets an empty string.
const char* passName(Pass pass) {
  switch (pass) {
    case Pass::Scene:
      return "scene";
    case Pass::Shadows:
      return "shadows";
    case Pass::Sky:
      return "sky";
    case Pass::Blended:
      return "blended";
    case Pass::ScaleUp:
      return "scale up";
    case Pass::FringeCopy:
      return "fringe copy";
    case Pass::Fringe:
      return "fringe";
    case Pass::Vignette:
      return "vignette";
    case Pass::Interface:
      return "interface";
    case Pass::Count:
      break;
  }
  return "";
}

// Deletes the GL objects and sets their names to zero. Does nothing unless init() has finished, so
// it may be called twice, and both init() and the destructor call it. The context that made the
// objects has to be current.
void Renderer::State::release() {
  if (!ready) return;
  resources.clear();
  atlas.release();
  GLuint buffers[] = {instanceBuffer, quadBuffer, quadIndexBuffer, uiBuffer};
  glDeleteBuffers(4, buffers);
  GLuint arrays[] = {quadVao, uiVao, emptyVao};
  glDeleteVertexArrays(3, arrays);
  GLuint samplers[] = {uiSampler, uiNearestSampler};
  glDeleteSamplers(2, samplers);
  glDeleteTextures(1, &fontTexture);
  releaseScene();
  if (postFramebuffer) glDeleteFramebuffers(1, &postFramebuffer);
  if (postColour) glDeleteTextures(1, &postColour);
  instanceBuffer = quadBuffer = quadIndexBuffer = uiBuffer = 0;
  quadVao = uiVao = emptyVao = 0;
  uiSampler = uiNearestSampler = fontTexture = 0;
  postFramebuffer = postColour = 0;
  postWidth = postHeight = 0;
  quadIndexCapacity = 0;
  // The font's pixels stay in memory but their texture is gone; with the revision forgotten, the
  // next init() starts with an upload due.
  fontRevision = 0;
  ready = false;
}

Renderer::Renderer() : state_(std::make_unique<State>()) {}
// Defined here and not in the header because unique_ptr needs the whole of State to delete it.
Renderer::~Renderer() = default;

// Only init() looks at the cache, so this has to be called before it to have an effect. A second
// call replaces the earlier cache and its counts.
void Renderer::keepProgramsIn(std::filesystem::path folder) {
  state_->programCache.emplace(std::move(folder));
}

// Builds the programs, then the vertex arrays, buffers, samplers and font. It can be called again,
// for a new context for instance, since it releases the old objects first. On failure `error` is
// set and `ready` stays false, which makes drawFrame() return without drawing.
bool Renderer::init(std::string& error) {
  State& s = *state_;
  s.release();
  // epoxy gives the version as ten times the major number plus the minor: 3.3 is 33. Sampler
  // objects and per-instance attributes, both used below, are core from OpenGL 3.3 and OpenGL ES
  // 3.0 on.
  if (epoxy_is_desktop_gl() ? epoxy_gl_version() < 33 : epoxy_gl_version() < 30) {
    error = epoxy_is_desktop_gl() ? "the OpenGL context is older than OpenGL 3.3"
                                  : "the OpenGL context is older than OpenGL ES 3.0";
    return false;
  }
  // Each row builds one program in place through its reference. The defines turn one pair of
  // sources into several programs: three for meshes, three for the sky and two for scaling up, so
  // a change to a shared source reaches all its variants.
  const struct {
    GlProgram& program;
    const char* name;
    const char* defines;
    const char* vertex;
    const char* fragment;
  } programs[] = {
      {s.meshUnlit, "unlit mesh", "", shaders::kMeshVertex, shaders::kMeshFragment},
      {s.meshFlat, "lit mesh", "#define LIT\n", shaders::kMeshVertex, shaders::kMeshFragment},
      {s.meshRich, "shaded mesh", "#define LIT\n#define RICH\n", shaders::kMeshVertex,
       shaders::kMeshFragment},
      {s.flatSky, "sky", "", shaders::kSkyVertex, shaders::kSkyFragment},
      {s.oneLayerSky, "painted sky", "#define TEXTURED\n", shaders::kSkyVertex,
       shaders::kSkyFragment},
      {s.twoLayerSky, "two painted skies", "#define TEXTURED\n#define TWO_LAYERS\n",
       shaders::kSkyVertex, shaders::kSkyFragment},
      {s.billboard, "billboard", "", shaders::kBillboardVertex, shaders::kBillboardFragment},
      {s.uiImage, "interface image", "", shaders::kUiVertex, shaders::kUiImageFragment},
      {s.uiText, "interface text", "", shaders::kUiVertex, shaders::kUiTextFragment},
      {s.aberration, "colour fringe", "", shaders::kPostVertex, shaders::kAberrationFragment},
      {s.vignette, "vignette", "", shaders::kPostVertex, shaders::kVignetteFragment},
      {s.scaleUp, "scale up", "", shaders::kPostVertex, shaders::kScaleUpFragment},
      {s.fringedScaleUp, "fringed scale up", "#define FRINGE\n", shaders::kPostVertex,
       shaders::kScaleUpFragment},
  };
  // Null when no folder was given or the driver cannot hand out binaries; build() then works from
  // the sources alone.
  ProgramCache* cache = s.programCache && ProgramCache::supported() ? &*s.programCache : nullptr;
  // Counted from zero so that the statistics below describe this init() and not an earlier one.
  if (cache) cache->restartCounts();
  s.programStats = {};
  for (const auto& p : programs)
    if (!p.program.build(p.name, p.defines, p.vertex, p.fragment, error, cache)) return false;
  s.programStats.programs = static_cast<int>(std::size(programs));
  if (cache) {
    s.programStats.loaded = cache->loaded();
    s.programStats.refused = cache->refused();
    s.programStats.stored = cache->stored();
  }

  glGenBuffers(1, &s.instanceBuffer);
  // The core profile refuses to draw without a vertex array bound, even when the vertex shader
  // makes its corners without any attributes.
  glGenVertexArrays(1, &s.emptyVao);

  glGenVertexArrays(1, &s.quadVao);
  glGenBuffers(1, &s.quadBuffer);
  glGenBuffers(1, &s.quadIndexBuffer);
  glBindVertexArray(s.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.quadBuffer);
  // The vertex array remembers this binding, so later code needs only quadVao bound to reach the
  // index buffer. The GL_ARRAY_BUFFER binding is not remembered itself; each glVertexAttribPointer
  // call notes the buffer bound at that moment.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadIndexBuffer);
  const GLsizei qs = sizeof(BillboardVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, qs,
                        reinterpret_cast<const void*>(offsetof(BillboardVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, qs,
                        reinterpret_cast<const void*>(offsetof(BillboardVertex, uv)));
  glEnableVertexAttribArray(2);
  // Four bytes read as normalised values: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, qs,
                        reinterpret_cast<const void*>(offsetof(BillboardVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, qs,
                        reinterpret_cast<const void*>(offsetof(BillboardVertex, kind)));

  glGenVertexArrays(1, &s.uiVao);
  glGenBuffers(1, &s.uiBuffer);
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiBuffer);
  const GLsizei us = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us,
                        reinterpret_cast<const void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us,
                        reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us,
                        reinterpret_cast<const void*>(offsetof(UiVertex, colour)));
  glEnableVertexAttribArray(3);
  // Reads three floats from `kind` on, so the two floats after it in UiVertex belong to this
  // attribute and have to stay directly behind it.
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, us,
                        reinterpret_cast<const void*>(offsetof(UiVertex, kind)));
  glBindVertexArray(0);

  // Interface images are stretched and shrunk, never tiled. Bilinear without mipmaps is the
  // software rasteriser's cheapest filter by far, and sprites are painted near their shown size.
  glGenSamplers(1, &s.uiSampler);
  glSamplerParameteri(s.uiSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(s.uiSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(s.uiSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(s.uiSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // For images whose texture asks for nearest filtering. A sampler bound to a unit overrides the
  // filter and wrapping of the texture there, so the textures' own settings need not be touched
  // for the interface.
  glGenSamplers(1, &s.uiNearestSampler);
  glSamplerParameteri(s.uiNearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(s.uiNearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(s.uiNearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(s.uiNearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenTextures(1, &s.fontTexture);
  s.fontRevision = 0;
  // Loaded once and kept over later calls; after a failure the next init() tries again. A missing
  // font is no error: the interface is built with a null font, and the message is printed once in
  // the whole process.
  if (!s.fontReady) {
    std::string message;
    s.fontReady = s.font.load(kRegularFontPath, kBoldFontPath, message);
    static bool told = false;
    if (!s.fontReady && !told) {
      std::cerr << "pulserun: " << message << "\n";
      told = true;
    }
  }
  // Set last: release() and drawFrame() both take it to mean that every object above exists.
  s.ready = true;
  return true;
}

// Copies the whole font image to the GL, but only when its revision has changed. It goes through
// unit 1, where the text program looks for it, and leaves unit 0 active for the code that binds
// pictures without choosing a unit.
void Renderer::State::uploadFont() {
  if (!fontReady || fontRevision == font.revision()) return;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  // The rows are one byte a pixel and packed. GL's default alignment of 4 would expect a row of
  // 510 pixels to take 512 bytes and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glActiveTexture(GL_TEXTURE0);
  fontRevision = font.revision();
}

// The scene's own target: colour to scale up from, and a depth buffer as small as it.
void Renderer::State::prepareScene(int width, int height) {
  // With the size unchanged nothing is touched, not even the binding; otherwise the scene's
  // framebuffer is left bound. Callers therefore bind the framebuffer they want themselves.
  if (sceneFramebuffer && sceneWidth == width && sceneHeight == height) return;
  if (!sceneFramebuffer) {
    glGenFramebuffers(1, &sceneFramebuffer);
    glGenTextures(1, &sceneColour);
    glGenRenderbuffers(1, &sceneDepth);
  }
  glBindTexture(GL_TEXTURE_2D, sceneColour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Linear, so that scaling up mixes neighbouring pixels. A minifying filter has to be set in any
  // case: the default wants mipmaps, and without them the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  sceneWidth = width;
  sceneHeight = height;
}

void Renderer::State::releaseScene() {
  if (!sceneFramebuffer) return;
  glDeleteFramebuffers(1, &sceneFramebuffer);
  glDeleteTextures(1, &sceneColour);
  glDeleteRenderbuffers(1, &sceneDepth);
  sceneFramebuffer = sceneColour = sceneDepth = 0;
  sceneWidth = sceneHeight = 0;
}

// The fringe's copy of the frame is half its size each way: a quarter of the memory and of the
// copying, and red and blue a little soft only where they are already moved apart.
void Renderer::State::preparePost(int width, int height) {
  // Rounded up, so an odd row or column still has a place: 1081 becomes 541, and 1 stays 1.
  width = (width + 1) / 2;
  height = (height + 1) / 2;
  if (postFramebuffer && postWidth == width && postHeight == height) return;
  if (!postFramebuffer) {
    glGenFramebuffers(1, &postFramebuffer);
    glGenTextures(1, &postColour);
  }
  glBindTexture(GL_TEXTURE_2D, postColour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, postFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, postColour, 0);
  postWidth = width;
  postHeight = height;
}

// Everything that is the same for all batches of a frame. `p` has to be the program in use. The
// unlit program may lack the light uniforms; the setters skip those.
void Renderer::State::setMeshFrameUniforms(const GlProgram& p) {
  const CameraView& c = scene.camera;
  const Lighting& l = scene.light;
  uniform(p, "uViewProjection", c.viewProjection);
  uniform(p, "uCameraPosition", c.position);
  uniform(p, "uCameraForward", c.forward);
  uniform(p, "uSunDirection", l.sunDirection);
  uniform(p, "uSunColor", l.sunColour);
  uniform(p, "uSkyAmbient", l.skyAmbient);
  uniform(p, "uGroundAmbient", l.groundAmbient);
  uniform(p, "uRimColor", l.rimColour);
  uniform(p, "uFogColor", l.fogColour);
  uniform(p, "uFog", vec3(l.fogStart, l.fogEnd, l.fogMax));
  sampler(p, "uTexture", 0);
}

// Draws batches in the order given. Expects the instances already in instanceBuffer, texture unit
// 0 active and the depth test set up by the caller. Blending, culling and the depth mask are left
// as the last batch needed them, so whoever draws next sets its own.
void Renderer::State::drawMeshes(const std::vector<MeshBatch>& batches) {
  // Null at the start of each call, so the first batch sets the frame's uniforms afresh; after
  // that they are set only when the program changes.
  const GlProgram* current = nullptr;
  for (const MeshBatch& b : batches) {
    if (!b.mesh->usable) continue;
    const GlProgram& p = b.shading == MeshShading::Unlit     ? meshUnlit
                         : b.shading == MeshShading::LitFlat ? meshFlat
                                                             : meshRich;
    if (&p != current) {
      glUseProgram(p.id());
      setMeshFrameUniforms(p);
      current = &p;
    }
    const bool opaque = b.blend == engine::BlendMode::Opaque;
    if (opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      // Meshes are weighted by their alpha here, unlike the quads, whose colours are already
      // multiplied by it. Additive ones keep all of what is behind them.
      glBlendFunc(GL_SRC_ALPHA,
                  b.blend == engine::BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    // Transparent meshes are tested against the depth but do not write it, or a near one would
    // hide whatever is drawn later behind it. A skybox must not hide anything either.
    glDepthMask(opaque && !b.skybox ? GL_TRUE : GL_FALSE);
    if (b.doubleSided || b.skybox)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    uniform(p, "uAdditive", b.blend == engine::BlendMode::Additive ? 1.0f : 0.0f);
    uniform(p, "uSkybox", b.skybox ? 1.0f : 0.0f);
    uniform(p, "uTextureTransform", b.textureTransform);
    glBindTexture(GL_TEXTURE_2D, textureId(b.texture));
    // Before the vertex array is read from the entry and before the instance buffer is bound,
    // since uploading may create the one and change the binding of the other.
    resources.upload(*b.mesh);
    glBindVertexArray(b.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(InstanceData);
    // Drawing from a given first instance needs a newer OpenGL than the 3.3 asked for, so the
    // attributes are pointed at the batch's own start instead: a batch with first = 10 begins ten
    // InstanceData into the buffer.
    const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(InstanceData);
    auto point = [&](GLuint location, GLint size, std::size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offset));
      // Moves on once an instance instead of once a vertex.
      glVertexAttribDivisor(location, 1);
    };
    // One column of four floats for each location: column 2 goes to location 6, 32 bytes into the
    // matrix.
    for (GLuint i = 0; i < 4; ++i)
      point(kModelAttribute + i, 4, offsetof(InstanceData, model) + i * 4 * sizeof(float));
    // The columns are packed three floats each, 12 bytes apart, so the last one goes to location
    // 10 at byte 24. Padding inside the normal matrix would break this.
    for (GLuint i = 0; i < 3; ++i)
      point(kNormalMatrixAttribute + i, 3, offsetof(InstanceData, normal) + i * 3 * sizeof(float));
    point(kInstanceColourAttribute, 4, offsetof(InstanceData, colour));
    point(kEmissionAttribute, 4, offsetof(InstanceData, emission));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    ++stats.drawCalls;
    stats.triangles += b.count * (b.mesh->indexCount / 3);
  }
  glBindVertexArray(0);
}

// Leaves blending, culling and the depth mask to the caller. The vertices and indices of all quads
// are already in the buffers; a batch only names a range of them.
void Renderer::State::drawQuads(const std::vector<QuadBatch>& batches) {
  if (batches.empty()) return;
  glUseProgram(billboard.id());
  const CameraView& c = scene.camera;
  uniform(billboard, "uViewProjection", c.viewProjection);
  uniform(billboard, "uCameraPosition", c.position);
  uniform(billboard, "uCameraForward", c.forward);
  uniform(billboard, "uFogColor", scene.light.fogColour);
  uniform(billboard, "uFog", vec3(scene.light.fogStart, scene.light.fogEnd, scene.light.fogMax));
  sampler(billboard, "uTexture", 0);
  glBindVertexArray(quadVao);
  for (const QuadBatch& b : batches) {
    glBindTexture(GL_TEXTURE_2D, textureId(b.texture));
    // Six indices a quad: a batch with first = 5 and count = 3 draws 18 indices from byte 5 * 6 *
    // 4 = 120 on.
    glDrawElements(GL_TRIANGLES, b.count * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(b.first) * 6 *
                                                 sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += b.count * 2;
  }
  glBindVertexArray(0);
}

// Draws the sky as one triangle over the screen, with the depth test as the caller left it.
// `width` is that of the target being drawn into, which below full scale is the smaller one, and
// decides how fine a level of the layers is sampled.
void Renderer::State::drawSky(int width) {
  const CameraView& c = scene.camera;
  // The layers that show: none behind one that covers, none faded out; of those the two nearest
  // (a farther one is covered by them anyway in the usual day/night pair).
  std::vector<const BackdropLayer*> shown;
  // From far to near: with A, then B that covers, then a faded-out C, then D, what is left is B
  // and D.
  for (const BackdropLayer& l : scene.backdrop) {
    if (l.covers) shown.clear();
    if (!l.invisible) shown.push_back(&l);
  }
  if (shown.size() > 2) shown.erase(shown.begin(), shown.end() - 2);
  // Flat layers (the usual case) fold into one colour, and the sky samples no texture.
  bool flat = true;
  engine::Color base = c.background;
  for (const BackdropLayer* l : shown) {
    flat = flat && l->flat;
    // The average's alpha is the layer's weight: an alpha of 0.25 moves the colour a quarter of
    // the way to the layer's.
    base = lerp(base, l->average.withAlpha(1.0f), l->average.a);
  }
  // Without any layer left `flat` is still true, so the plain background is drawn by the program
  // without textures. One flat layer beside a painted one is not enough: both are then sampled.
  const GlProgram& sky = flat ? flatSky : shown.size() == 1 ? oneLayerSky : twoLayerSky;
  glUseProgram(sky.id());
  uniform(sky, "uInverseViewProjection", glm::inverse(c.viewProjection));
  uniform(sky, "uCameraPosition", c.position);
  uniform(sky, "uBaseColor", rgb(flat ? base : c.background));
  uniform(sky, "uTopElevation", c.topElevation);
  uniform(sky, "uHaze", scene.light.horizonHaze);
  if (!flat) {
    const char* textures[2] = {"uLayer0", "uLayer1"};
    const char* tints[2] = {"uLayerTint0", "uLayerTint1"};
    const char* rects[2] = {"uLayerRect0", "uLayerRect1"};
    const char* lods[2] = {"uLayerLod0", "uLayerLod1"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      const BackdropLayer& l = *shown[i];
      glBindTexture(GL_TEXTURE_2D, textureId(l.texture));
      sampler(sky, textures[i], static_cast<int>(i));
      uniform(sky, tints[i], l.tint.toVec4());
      uniform(sky, rects[i], l.uvRect);
      // The backdrop spans the screen's width: its texels across it against the pixels.
      const float texels =
          l.texture ? static_cast<float>(l.texture->texture->width) * std::abs(l.uvRect.z) : 1.0f;
      // The mipmap level at which a texel is about a pixel: 4096 texels over 1024 pixels give
      // log2(4) = 2. A layer with fewer texels than pixels would come out negative and is held at
      // level 0.
      uniform(sky, lods[i], std::max(0.0f, std::log2(texels / static_cast<float>(width))));
    }
    // The other passes bind their textures without choosing a unit and count on unit 0.
    glActiveTexture(GL_TEXTURE0);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  ++stats.triangles;
  glBindVertexArray(0);
}

// Clears and draws the scene into the framebuffer bound by the caller. Opaque meshes go first and
// fill the depth buffer, so that all later passes can be tested against it; whatever blends over
// the sky has to wait until the sky is there.
void Renderer::State::draw3D(int width, int height) {
  glViewport(0, 0, width, height);
  const engine::Color clear = scene.camera.valid ? scene.camera.background : engine::Color::black();
  // glClear obeys the scissor and the depth mask: with either left over from an earlier pass, part
  // of the frame or its depth would stay uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear above still happens, to black without a valid camera, so the interface has a clean
  // frame to lie on.
  if (!scene.camera.valid || !scene.hasContent()) {
    endPass(Pass::Scene);
    return;
  }

  glEnable(GL_DEPTH_TEST);
  // Also lets through a fragment at exactly the cleared depth of 1.0, which GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  // The engine's meshes wind counter-clockwise in its left-handed world; the view's mirror
  // (+z forward to OpenGL's -z) turns that clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(scene.instances.size() * sizeof(InstanceData)),
               scene.instances.data(), GL_STREAM_DRAW);

  quadVertices.clear();
  for (const BillboardQuad& q : scene.quads)
    quadVertices.insert(quadVertices.end(), q.corners, q.corners + 4);
  // The index buffer binding belongs to the vertex array, so quadVao has to be bound before the
  // indices are filled below, or they would go to another array's buffer.
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(quadVertices.size() * sizeof(BillboardVertex)),
               quadVertices.data(), GL_STREAM_DRAW);
  // The indices depend only on a quad's number, so they are written again only when there are more
  // quads than before. Doubling keeps that rare: from a capacity of 100, 120 quads make it 200,
  // while 500 make it 500.
  if (scene.quads.size() > quadIndexCapacity) {
    quadIndexCapacity = std::max<std::size_t>(scene.quads.size(), quadIndexCapacity * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(quadIndexCapacity * 6);
    // Two triangles over four corners: quad 2 gets 8, 9, 10 and 8, 10, 11.
    for (std::uint32_t q = 0; q < quadIndexCapacity; ++q)
      for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBindVertexArray(0);

  drawMeshes(scene.opaqueBatches);
  drawMeshes(scene.skyboxBatches);
  endPass(Pass::Scene);
  // Blob shadows and every blended quad are premultiplied: one blend state for all of them.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawQuads(scene.shadowBatches);
  endPass(Pass::Shadows);
  // The sky last of the opaque things: it fills only what nothing else covers (a skybox mesh,
  // when the World has one, is the sky instead).
  if (scene.skyboxBatches.empty()) drawSky(width);
  endPass(Pass::Sky);
  drawMeshes(scene.transparentBatches);
  // Set again because drawSky() and drawMeshes() have changed the blending and may have changed
  // the culling since the shadows.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawQuads(scene.blendedBatches);
  // Needs no blend state of its own: with GL_ONE and one minus alpha, a colour with zero alpha is
  // purely added, and one with full alpha replaces what is there.
  drawQuads(scene.additiveBatches);
  endPass(Pass::Blended);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

// At full strength the edges' fringes are about 2% of the screen wide.
float Renderer::State::fringeStrength() const {
  // The furthest shift is a quarter of this, as the reach in copyForFringe() counts it: 0.25 *
  // 0.08 = 0.02 of the screen.
  return scene.aberration * 0.08f;
}

// The scene is drawn where the frame goes, with that framebuffer's depth, and copied out for the
// fringe (a framebuffer of its own would need a second depth buffer as big as the screen): only
// the bands along the edges that the fringe reads.
void Renderer::State::copyForFringe(GLuint target, int width, int height) {
  // Comes before the bindings below, since it may bind its own framebuffer.
  preparePost(width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, postFramebuffer);
  const float strength = fringeStrength();
  // How far outside its band the fringe may read, in the frame's pixels, with two to spare for
  // filtering and rounding: at strength 0.08 and 1920 pixels, 38.4 rounds up to 39 and gives 41.
  const int reach =
      static_cast<int>(std::ceil(0.25f * strength * static_cast<float>(std::max(width, height)))) +
      2;
  // A blit is clipped by the scissor of the framebuffer it writes to. Each one below therefore
  // names the whole frame, which keeps the scaling the same for all bands, yet copies only its
  // band.
  glEnable(GL_SCISSOR_TEST);
  for (const PixelRect& band : fringeBands(width, height, strength, reach)) {
    // In the copy's pixels, half the frame's, rounded outwards.
    const int x0 = band.x / 2, y0 = band.y / 2;
    // Outwards: a band from 101 to 151 starts at 50 and ends at (151 + 1) / 2 = 76, so it is 26
    // wide and covers the frame's pixels 100 to 151.
    glScissor(x0, y0, (band.x + band.width + 1) / 2 - x0, (band.y + band.height + 1) / 2 - y0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, postWidth, postHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
  }
  glDisable(GL_SCISSOR_TEST);
}

// Draws the shifted colours back over the edge bands from the copy, so copyForFringe() has to run
// first at the same size. The bands need no extra reach here, as they are only written to.
void Renderer::State::drawAberration(GLuint target, int width, int height) {
  // Sets both reading and drawing back to the frame after the copy had split them.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Only red and blue are written; green and alpha stay as the scene left them. The mask has to be
  // opened again afterwards, as it would also hold back the next clear.
  glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
  glUseProgram(aberration.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, postColour);
  sampler(aberration, "uScene", 0);
  uniform(aberration, "uSize", vec2(static_cast<float>(width), static_cast<float>(height)));
  const float strength = fringeStrength();
  uniform(aberration, "uAberration", strength);
  glEnable(GL_SCISSOR_TEST);
  for (const PixelRect& band : fringeBands(width, height, strength, 0)) {
    glScissor(band.x, band.y, band.width, band.height);
    drawScreenTriangle();
  }
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Blends the vignette's colour over the picture already there, so no copy of the frame is needed.
// Draws into the framebuffer that is bound, which has to be the frame's own by now.
void Renderer::State::drawVignette(int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // The frame's alpha stays as it is.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glUseProgram(vignette.id());
  uniform(vignette, "uSize", vec2(static_cast<float>(width), static_cast<float>(height)));
  uniform(vignette, "uVignette", vec2(scene.vignette, scene.vignetteSmoothness * 0.5f));
  uniform(vignette, "uVignetteColor", scene.vignetteColour.toVec4());
  drawScreenTriangle();
  glDisable(GL_BLEND);
}

// The scene's smaller picture over the whole frame; with the fringe showing, the bands along
// the edges get it in the same pass and the middle is only scaled up.
void Renderer::State::drawScaleUp(int width, int height, bool fringe) {
  // The caller has already bound the frame's target: sceneColour cannot be sampled while it is
  // still being drawn into.
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColour);
  const vec2 size(static_cast<float>(width), static_cast<float>(height));
  const float strength = fringe ? fringeStrength() : 0.0f;
  // Each program keeps its own uniform values, so both are set. The order matters: fringedScaleUp
  // comes last and is therefore still in use for uAberration after the loop.
  for (const GlProgram* p : {&scaleUp, &fringedScaleUp}) {
    glUseProgram(p->id());
    sampler(*p, "uScene", 0);
    uniform(*p, "uSize", size);
  }
  uniform(fringedScaleUp, "uAberration", strength);
  glEnable(GL_SCISSOR_TEST);
  // Middle and bands are cut with the same strength so that they fit together. Without a fringe
  // the strength is zero and the picture is left to the middle.
  const PixelRect middle = fringeMiddle(width, height, strength);
  if (middle.width > 0 && middle.height > 0) {
    glUseProgram(scaleUp.id());
    glScissor(middle.x, middle.y, middle.width, middle.height);
    drawScreenTriangle();
  }
  glUseProgram(fringedScaleUp.id());
  for (const PixelRect& band : fringeBands(width, height, strength, 0)) {
    glScissor(band.x, band.y, band.width, band.height);
    drawScreenTriangle();
  }
  glDisable(GL_SCISSOR_TEST);
}

// One triangle over the whole screen, its corners made by the vertex shader.
void Renderer::State::drawScreenTriangle() {
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats.drawCalls;
  ++stats.triangles;
}

// Draws the batches in their order, later ones over earlier ones, and changes GL state only where
// a batch differs from the one before. Vertices are placed in `screen` units, while the viewport
// and the scissors are in the framebuffer's pixels.
void Renderer::State::drawUi(vec2 screen, int width, int height) {
  if (uiLists.batches.empty()) return;
  uploadFont();
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (GlProgram* p : {&uiImage, &uiText}) {
    glUseProgram(p->id());
    uniform(*p, "uScreen", screen);
    sampler(*p, "uImage", 0);
    sampler(*p, "uFont", 1);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiLists.vertices.size() * sizeof(UiVertex)),
               uiLists.vertices.data(), GL_STREAM_DRAW);
  const bool usesAtlas = std::any_of(uiLists.batches.begin(), uiLists.batches.end(),
                                     [](const UiBatch& b) { return b.atlas; });
  // Uploaded before the loop, so that any texture binding it makes cannot disturb a batch.
  const GLuint atlasId = usesAtlas ? atlas.upload() : 0;
  // Stands for the state GL is in now: the passes before this one leave the scissor test off.
  Scissor scissor;
  const GlProgram* current = nullptr;
  const vec2 atlasScale = atlas.uvScale(), noScale(1.0f);
  // Zero is no real scale, so the first image batch sets the uniform.
  vec2 uvScale(0.0f);
  for (const UiBatch& b : uiLists.batches) {
    if (!(b.scissor == scissor)) {
      if (b.scissor.on) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(b.scissor.x, b.scissor.y, b.scissor.width, b.scissor.height);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      scissor = b.scissor;
    }
    const GlProgram& p = b.text ? uiText : uiImage;
    if (&p != current) {
      glUseProgram(p.id());
      current = &p;
    }
    // Comes after the program switch: the uniform belongs to uiImage, which is in use for any
    // batch that is not text. Text has no such scale, so the remembered value stays right across
    // text batches.
    if (!b.text && uvScale != (b.atlas ? atlasScale : noScale)) {
      uvScale = b.atlas ? atlasScale : noScale;
      uniform(uiImage, "uUvScale", uvScale);
    }
    if (b.atlas) {
      glBindTexture(GL_TEXTURE_2D, atlasId);
      glBindSampler(0, uiSampler);
    } else if (!b.text) {
      glBindTexture(GL_TEXTURE_2D, textureId(b.image));
      const bool nearest = b.image && b.image->texture->filter == engine::TextureFilter::Nearest;
      glBindSampler(0, nearest ? uiNearestSampler : uiSampler);
    }
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++stats.drawCalls;
    stats.triangles += b.count / 3;
  }
  glDisable(GL_SCISSOR_TEST);
  // A sampler left on unit 0 would override the scene's textures in the next frame and take away
  // their tiling and mipmaps.
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void Renderer::drawFrame(engine::World& world, int width, int height) {
  drawFrame(world, width, height, nullptr);
}

// Builds all lists first and draws afterwards. The framebuffer bound on entry is the one the
// finished frame ends up in, and it has to have a depth buffer, since at full scale the scene is
// drawn straight into it.
void Renderer::drawFrame(engine::World& world, int width, int height, const AdPanel* ad) {
  State& s = *state_;
  // Reset before the check below, so a frame that is not drawn reports zeros and not the numbers
  // of the one before.
  s.stats = {};
  if (!s.ready || width <= 0 || height <= 0) return;
  const auto start = std::chrono::steady_clock::now();

  OwnTextures own{s.resources.texture(s.glow), s.resources.texture(s.shadow)};
  collectScene(world, s.resources, own, s.scene);
  const engine::Screen& screen = world.screen();
  const vec2 screenSize(static_cast<float>(std::max(1, screen.width)),
                        static_cast<float>(std::max(1, screen.height)));
  const vec2 framebuffer(static_cast<float>(width), static_cast<float>(height));
  s.uiLists.clear();
  // sceneLoads starts at -1, so the first frame starts the atlas over as well.
  if (world.scenes().loadCount() != s.sceneLoads) {
    s.sceneLoads = world.scenes().loadCount();
    s.atlas.startOver();
  }
  s.atlas.beginFrame();
  UiBuilder ui(s.resources, s.atlas, s.fontReady ? &s.font : nullptr, {s.white, s.glow}, s.uiLists,
               screenSize, framebuffer);
  // The canvases are built before the ad panel, which therefore lies over them.
  for (engine::SceneObject* canvas : s.scene.canvases) ui.canvas(*canvas);
  if (ad) {
    // An ad first seen with 15 seconds left is taken to be 15 long; with 6 left the progress is 1
    // - 6 / 15 = 0.6. If the count then jumps to 30, a new ad of 30 seconds begins at 0.
    if (!s.adShowing || ad->secondsLeft > s.adLastLeft + 0.25) s.adLength = ad->secondsLeft;
    s.adShowing = true;
    s.adLastLeft = ad->secondsLeft;
    const double progress =
        ad->finished ? 1.0 : (s.adLength > 0.0 ? 1.0 - ad->secondsLeft / s.adLength : 0.0);
    AdPanelArt art;
    art.rounded = s.rounded;
    art.softRounded = s.softRounded;
    art.circle = s.circle;
    art.ring = s.ring;
    art.cross = s.cross;
    art.glow = s.glow;
    art.backdrop = s.adBackdrop;
    art.roundedRadius = 24.0f;
    art.roundedSize = 64.0f;
    // From framebuffer pixels to screen units: a screen 1280 wide on a framebuffer of 2560 scales
    // by 0.5.
    const glm::mat4 fbToScreen = glm::scale(glm::mat4(1.0f), vec3(screenSize / framebuffer, 1.0f));
    buildAdPanel(ui, s.fontReady ? &s.font : nullptr, art, *ad, static_cast<float>(progress), width,
                 height, fbToScreen);
  } else {
    s.adShowing = false;
  }
  s.stats.buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  GLint target = 0;
  // Asked for instead of taken as 0, so a frame can go into a framebuffer of the caller's; the
  // passes that bind another one come back to this.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const bool effects = s.scene.camera.valid && s.scene.hasContent();
  // While no 3D scene shows, its programs are drawn once each, a step a frame, before the frame
  // is cleared.
  if (!effects) {
    const FrameStats counted = s.stats;  // the warm-up's draws are not the frame's
    s.warmUpNext(static_cast<GLuint>(target), width, height);
    s.stats = counted;
  }
  s.startPasses();
  // Rounded to the nearest pixel and at least 1: 1366 at a scale of 0.7 is 956. If both sides come
  // out at full size, the scene is drawn straight into the frame.
  const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * s.renderScale)));
  const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * s.renderScale)));
  const bool scaled = effects && (sceneWidth < width || sceneHeight < height);
  s.stats.drewScene = effects;
  if (scaled) {
    s.prepareScene(sceneWidth, sceneHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFramebuffer);
    s.draw3D(sceneWidth, sceneHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    s.drawScaleUp(width, height, s.scene.aberration > 0.0f);
    s.endPass(Pass::ScaleUp);
  } else {
    s.draw3D(width, height);
  }
  // Not when scaled: drawScaleUp() has then already drawn the fringe in its own pass.
  if (effects && s.scene.aberration > 0.0f && !scaled) {
    s.copyForFringe(static_cast<GLuint>(target), width, height);
    s.endPass(Pass::FringeCopy);
    s.drawAberration(static_cast<GLuint>(target), width, height);
    s.endPass(Pass::Fringe);
  }
  if (effects && s.scene.vignette > 0.0f) {
    s.drawVignette(width, height);
    s.endPass(Pass::Vignette);
  }
  // After all effects, so neither the fringe, the vignette nor the smaller scale touches the
  // interface.
  s.drawUi(screenSize, width, height);
  s.endPass(Pass::Interface);
  glUseProgram(0);
  // Only after the last draw, since this frame's batches hold pointers to entries of the
  // resources.
  s.resources.dropFreed();
}

const ProgramStats& Renderer::programStats() const {
  return state_->programStats;
}

// Takes effect at the next drawFrame(). Values outside the range are brought into it: 0.3 becomes
// 0.5.
void Renderer::setRenderScale(float scale) {
  state_->renderScale = std::clamp(scale, kSmallestRenderScale, 1.0f);
}

float Renderer::renderScale() const {
  return state_->renderScale;
}

// While on, the GL is finished after each pass, so the frame as a whole takes longer than it would
// otherwise.
void Renderer::measurePasses(bool on) {
  state_->measuringPasses = on;
}

// Refers to the renderer's own record, which the next drawFrame() overwrites; copy it to compare
// frames.
const FrameStats& Renderer::lastFrame() const {
  return state_->stats;
}

// Reads the framebuffer bound for reading, four bytes a pixel, and returns the top row first. A
// width or height of zero or less gives an empty result without calling the GL.
std::vector<std::uint8_t> Renderer::readPixels(int width, int height) const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(0, width)) *
                                   static_cast<std::size_t>(std::max(0, height)) * 4);
  if (pixels.empty()) return pixels;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom row first.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // Swaps rows from both ends towards the middle: of five rows, 0 with 4 and 1 with 3, while row 2
  // stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  return pixels;
}

}  // namespace render
