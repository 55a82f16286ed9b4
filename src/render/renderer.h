#pragma once
// Draws a World with OpenGL: what its renderer components, cameras, particles, screen effects and
// UI canvases describe. Needs a current OpenGL 3.3 core (or OpenGL ES 3.0) context, whose entry
// points come through libepoxy; the shaders keep to the GLSL both compile. Nothing here owns a
// window: the platform layer makes the context, calls drawFrame and swaps.
//
// Make, init and destroy a Renderer while its context is current.
//
// A frame: the 3D scene from the main camera (meshes and jointed figures, lit by a warm sun,
// hemisphere ambient and a rim light, fogged toward the horizon; blob shadows; the backdrop as
// the sky, drawn last over what nothing covers; sprites, particles and glows), the colour-fringe
// pass while its intensity is above 0, then every active canvas by sorting order, and last the
// ad panel when one is on show.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace render {

// The parts of a frame, in the order they are drawn.
enum class Pass {
  Scene,
  Shadows,
  Sky,
  Blended,
  ScaleUp,
  FringeCopy,
  Fringe,
  Vignette,
  Interface,
  Count
};
constexpr int kPassCount = static_cast<int>(Pass::Count);
// A short name for each pass, for printed figures.
const char* passName(Pass pass);

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  // CPU time of building this frame's draw lists from the World, without issuing GL calls.
  double buildMilliseconds = 0.0;
  // Whether a 3D scene was drawn (at the render scale); a frame of interface alone was not.
  bool drewScene = false;
  // With measurePasses on: the time each pass took, the GL finished after each one.
  std::array<double, kPassCount> passMilliseconds{};
};

// How the last init() came by its linked programs.
struct ProgramStats {
  int programs = 0;  // linked in all
  int loaded = 0;    // from the binaries kept on disk (keepProgramsIn)
  int refused = 0;   // kept binaries the driver did not take, so built again
  int stored = 0;    // built from source and written to disk for the next launch
};

// The ad on show, as the window passes it in.
struct AdPanel {
  bool rewarded = false;
  double secondsLeft = 0.0;
  bool finished = false;
};

// The close button of the ad panel in framebuffer pixels from the bottom-left (x, y, w, h).
std::array<float, 4> adCloseButton(int width, int height);

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the shared GL objects; false with `error` set when the context
  // cannot do what the renderer needs.
  bool init(std::string& error);
  // Where init() keeps the linked programs for the next run (see ProgramCache); none by default.
  void keepProgramsIn(std::filesystem::path folder);
  const ProgramStats& programStats() const;

  // Draws the World's latest state into the current framebuffer of `width` x `height` pixels.
  void drawFrame(engine::World& world, int width, int height);
  // The same, with the ad panel over everything when `ad` is not null.
  void drawFrame(engine::World& world, int width, int height, const AdPanel* ad);

  const FrameStats& lastFrame() const;

  // The share of the framebuffer's width and height the 3D scene is drawn at (from 0.5 to 1):
  // under 1 it is drawn into a smaller target and scaled up, and the screen effects and the
  // interface are drawn over it at full size. 1 by default.
  void setRenderScale(float scale);
  float renderScale() const;

  // For measuring only: the GL is made to finish after every pass, so that each pass's time can
  // be told apart (a software rasteriser runs a frame's draws together, tile by tile, so timer
  // queries cannot split it). Costs the frame some speed.
  void measurePasses(bool on);

  // The current framebuffer's pixels as RGBA8, top row first (as a PNG stores them).
  std::vector<std::uint8_t> readPixels(int width, int height) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace render
