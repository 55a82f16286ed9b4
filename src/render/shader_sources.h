#pragma once
// The GLSL sources of the renderer's programs, without their #version line (GlProgram puts it in
// front). Each keeps to the subset that compiles as both GLSL 3.30 core and GLSL ES 3.00.

namespace render::shaders {

// Meshes: an instanced model, normal matrix, tint and emission per instance. Defines: LIT
// (sun, hemisphere ambient; per-vertex, so big flat surfaces stay cheap), RICH (adds a per-pixel
// rim light and highlight, for shapes that are not flat).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// The sky behind everything, drawn last over the pixels nothing else covered. TEXTURED samples
// the backdrop's layers; without it the sky is one colour shaped into a gradient.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

// Camera-facing and ground quads in world space (particles, halos, blob shadows, world
// sprites), premultiplied so that blended and additive quads share a draw.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;

// Interface quads in screen pixels: images, and text from a signed-distance glyph atlas.
extern const char* const kUiVertex;
extern const char* const kUiImageFragment;
extern const char* const kUiTextFragment;

// The full-screen passes: colour fringes toward the edges, and a vignette.
extern const char* const kPostVertex;
extern const char* const kAberrationFragment;
extern const char* const kVignetteFragment;
extern const char* const kScaleUpFragment;

}  // namespace render::shaders
