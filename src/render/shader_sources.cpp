/*
 * GLSL text for the scene's meshes, sky and billboards, the interface quads and the full-screen
 * passes; each program joins a vertex and a fragment string by matching in and out names. The mesh
 * defines LIT and RICH switch varyings in both stages, so both need the same set. Meshes and
 * billboards share one fog, measured along uCameraForward: it starts at uFog.x, is full at uFog.y
 * and reaches strength uFog.z. Mesh and vignette colours leave with straight alpha, billboard and
 * interface colours already multiplied by it, so the two groups need different blend functions.
 */
#include "render/shader_sources.h"

namespace render::shaders {

// Model and normal matrices arrive as columns in instance attributes, and iEmission.a carries the
// gloss. With uSkybox at 1, z is replaced by w, so depth after the divide is 1, and vDepth becomes
// 0. Ambient light goes by the normal's height: an n.y of 1 takes uSkyAmbient, -1 takes
// uGroundAmbient and 0 takes half of each. RICH has an effect only together with LIT, as its code
// sits inside that block.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iEmission;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec4 uTextureTransform;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uSkybox;

out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out float vDepth;
#ifdef LIT
out vec3 vLight;
#endif
#ifdef RICH
out vec3 vNormal;
out vec3 vToCamera;
out float vGloss;
#endif

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec4 clip = uViewProjection * world;
  // A skybox mesh sits on the far plane.
  gl_Position = mix(clip, clip.xyww, uSkybox);
  vUv = aUv * uTextureTransform.xy + uTextureTransform.zw;
  vColor = aColor * iColor;
  vEmission = iEmission.rgb;
  vDepth = dot(world.xyz - uCameraPosition, uCameraForward) * (1.0 - uSkybox);
#ifdef LIT
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  float sun = max(dot(n, uSunDirection), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vLight = ambient + uSunColor * sun;
#ifdef RICH
  vNormal = n;
  vToCamera = uCameraPosition - world.xyz;
  vGloss = iEmission.a;
#endif
#endif
}
)";

// The rim grows as the surface turns away from the eye: a dot(n, v) of 0.5 gives 0.5 cubed, 0.125,
// and 0 gives 1. Normals flip on back faces so that the rim and highlight work from either side.
// Fog comes after light and emission, so glowing parts fade too, while base.a is left alone. With
// uAdditive at 1 the fog colour becomes black, which adds nothing. uFog.x must be below uFog.y,
// because smoothstep is undefined otherwise.
const char* const kMeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in float vDepth;
#ifdef LIT
in vec3 vLight;
#endif
#ifdef RICH
in vec3 vNormal;
in vec3 vToCamera;
in float vGloss;
#endif

uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uAdditive;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uRimColor;

layout(location = 0) out vec4 oColor;

void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
#ifdef LIT
  vec3 rgb = base.rgb * vLight;
#ifdef RICH
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(vToCamera);
  float rim = 1.0 - max(dot(n, v), 0.0);
  rim = rim * rim * rim;
  vec3 h = normalize(uSunDirection + v);
  float highlight = pow(max(dot(n, h), 0.0), 24.0) * vGloss;
  rgb += uRimColor * rim + uSunColor * highlight;
#endif
#else
  vec3 rgb = base.rgb;
#endif
  rgb += vEmission;
  float fog = smoothstep(uFog.x, uFog.y, vDepth) * uFog.z;
  // Fog hides an additive surface instead of tinting it.
  rgb = mix(rgb, uFogColor * (1.0 - uAdditive), fog);
  oColor = vec4(rgb, base.a);
}
)";

// Three vertices without attributes make one triangle larger than the screen: ids 0, 1 and 2 give
// (-1,-1), (3,-1) and (-1,3). Its z equals its w, so it lies at depth 1; against a depth buffer
// cleared to 1 it passes a less-or-equal test but not a strict less.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  // Linear across the screen, so it interpolates exactly; divided per pixel.
  vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The value up is the sine of the view ray's elevation, and v is its share of uTopElevation, which
// must be above 0: 0.25 against 0.5 gives v 0.5, where the smooth curve is halfway from haze to c
// * 0.8. Horizontally the layers follow the screen, not the ray's heading. Layers go over
// uBaseColor by their alpha, the second over the first. Below the horizon v stays 0, and the
// darkening is complete at up = -0.2.
const char* const kSkyFragment = R"(
in vec4 vFar;
in vec2 vNdc;
uniform vec3 uCameraPosition;
uniform vec3 uBaseColor;
#ifdef TEXTURED
uniform sampler2D uLayer0;
uniform vec4 uLayerTint0;
uniform vec4 uLayerRect0;
uniform float uLayerLod0;
#ifdef TWO_LAYERS
uniform sampler2D uLayer1;
uniform vec4 uLayerTint1;
uniform vec4 uLayerRect1;
uniform float uLayerLod1;
#endif
#endif
uniform float uTopElevation;
uniform float uHaze;
layout(location = 0) out vec4 oColor;

void main() {
  vec3 d = vFar.xyz / vFar.w - uCameraPosition;
  float up = d.y * inversesqrt(dot(d, d));
  // The backdrop's rows run from the horizon (bottom row) to the top of the view.
  float v = clamp(up / uTopElevation, 0.0, 1.0);
  vec3 c = uBaseColor;
#ifdef TEXTURED
  // The level of detail is one for the whole sky, worked out once a frame: per-pixel
  // derivatives would cost the software rasteriser as much as the taps themselves.
  vec2 uv = vec2(vNdc.x * 0.5 + 0.5, v);
  vec4 l0 = textureLod(uLayer0, uLayerRect0.xy + uv * uLayerRect0.zw, uLayerLod0) * uLayerTint0;
  c = mix(c, l0.rgb, l0.a);
#ifdef TWO_LAYERS
  vec4 l1 = textureLod(uLayer1, uLayerRect1.xy + uv * uLayerRect1.zw, uLayerLod1) * uLayerTint1;
  c = mix(c, l1.rgb, l1.a);
#endif
#endif
  vec3 haze = mix(c, vec3(1.0), uHaze);
  vec3 sky = mix(haze, c * 0.8, v * v * (3.0 - 2.0 * v));
  // Below the horizon the haze deepens a little, as far ground would.
  sky = mix(sky, haze * 0.86, clamp(-up * 5.0, 0.0, 1.0));
  oColor = vec4(sky, 1.0);
}
)";

// Corners come in world space, already turned to face the camera or laid on the ground, so there
// is no model matrix. aKind is interpolated like the rest, so a quad's vertices must agree on it
// or the kind would change across its face.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec2 vUv;
out vec4 vColor;
out float vKind;
out float vDepth;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
  vKind = aKind;
  vDepth = dot(aPosition - uCameraPosition, uCameraForward);
}
)";

// The kind is 0 blended, 1 additive, 2 shadow, compared at half steps to tolerate interpolation
// error. The outputs suit a blend of ONE and ONE_MINUS_SRC_ALPHA: an additive alpha of 0 keeps
// what lies behind in full. For a colour of 0.8, alpha 0.5 and fog 0.5, the additive branch adds
// 0.2. A shadow loses alpha instead of taking the fog's colour, so it never brightens the ground.
const char* const kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vKind;
in float vDepth;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec3 uFog;
layout(location = 0) out vec4 oColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  float fog = smoothstep(uFog.x, uFog.y, vDepth) * uFog.z;
  if (vKind < 0.5) {
    // Blended: fog tints it.
    oColor = vec4(mix(c.rgb, uFogColor, fog) * c.a, c.a);
  } else if (vKind < 1.5) {
    // Additive: adds light, which fog takes away.
    oColor = vec4(c.rgb * c.a * (1.0 - fog), 0.0);
  } else {
    // A shadow: fades into the fog.
    float a = c.a * (1.0 - fog);
    oColor = vec4(c.rgb * a, a);
  }
}
)";

// Pixel (0, 0) is the bottom-left corner and uScreen the top-right: on a screen 1000 wide, x = 750
// lands at 0.5. vText must be equal at a quad's vertices, as it is interpolated too.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aText;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec3 vText;
void main() {
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vText = aText;
}
)";

// vText: x the kind (UiKind), y a glyph's outline or shadow reach and z half its anti-aliasing
// width, both in distance units; glyph coordinates are atlas pixels. Images and glyphs have a
// program each: a branch between them costs the software rasteriser a third of the interface.
const char* const kUiImageFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vText;
uniform sampler2D uImage;
uniform vec2 uUvScale;  // the atlas's coordinates are shares of its largest size
layout(location = 0) out vec4 oColor;
void main() {
  vec4 c = texture(uImage, vUv * uUvScale) * vColor;
  // Additive quads add their light and cover nothing.
  oColor = vec4(c.rgb * c.a, vText.x > 2.5 ? 0.0 : c.a);
}
)";

// The glyph's edge is where d is 0.5. fill covers the inside, and edge reaches vText.y further
// out; a reach of 0 makes them equal, so no outline remains. The outline adds to alpha but not to
// colour, so it comes out black: where fill is 0 and edge 1, plain text writes rgb 0 and alpha
// 0.85 times the colour's. A kind above 1.5 draws edge alone in vColor. vText.z must be above 0 to
// keep smoothstep defined.
const char* const kUiTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vText;
uniform sampler2D uFont;
layout(location = 0) out vec4 oColor;
void main() {
  float d = texture(uFont, vUv / vec2(textureSize(uFont, 0))).r;
  float aa = vText.z;
  float fill = smoothstep(0.5 - aa, 0.5 + aa, d);
  float edge = smoothstep(0.5 - vText.y - aa, 0.5 - vText.y + aa, d);
  // A shadow is the soft outline's shape alone, in its own colour.
  float shadow = step(1.5, vText.x);
  float body = mix(fill, edge, shadow);
  float outline = max(edge - fill, 0.0) * 0.85 * (1.0 - shadow);
  oColor = vec4(vColor.rgb * vColor.a * body, (body + outline) * vColor.a);
}
)";

// No varyings: the passes find their place from gl_FragCoord / uSize, so uSize must be the size of
// a viewport that starts at the origin. The fringe's shift grows with the square of the distance
// from the centre, per axis, and is cut to whole pixels: at the right edge of a 1000-pixel frame,
// uAberration 0.01 gives 0.25 * 0.01 * 1000 = 2.5, so 2.
const char* const kPostVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The colour fringe: red and blue taken from a half-size copy of the frame, moved apart outwards;
// green stays as drawn (only red and blue are written). Where the shift is under a pixel the frame
// is left alone, so the middle of the screen keeps its full sharpness.
const char* const kAberrationFragment = R"(
uniform sampler2D uScene;
uniform vec2 uSize;
uniform float uAberration;
layout(location = 0) out vec4 oColor;
void main() {
  vec2 fromCentre = gl_FragCoord.xy / uSize - 0.5;
  ivec2 shift = ivec2(fromCentre * abs(fromCentre) * uAberration * uSize);
  if (shift == ivec2(0)) discard;
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  // Nearest taps: bilinear ones cost the software rasteriser most of this pass.
  float r = texelFetch(uScene, clamp((p + shift) / 2, ivec2(0), last), 0).r;
  float b = texelFetch(uScene, clamp((p - shift) / 2, ivec2(0), last), 0).b;
  oColor = vec4(r, 0.0, b, 1.0);
}
)";

// The scene drawn smaller, scaled up to the frame: one bilinear tap at the one level there is (a
// blit costs the software rasteriser a third more, and derivatives would cost more still).
// With FRINGE it moves red and blue apart as the colour fringe does, in the same pass: the scene
// needs no copy and the frame no second pass.
const char* const kScaleUpFragment = R"(
uniform sampler2D uScene;
uniform vec2 uSize;
#ifdef FRINGE
uniform float uAberration;
#endif
layout(location = 0) out vec4 oColor;
void main() {
  vec2 at = gl_FragCoord.xy / uSize;
  vec3 c = textureLod(uScene, at, 0.0).rgb;
#ifdef FRINGE
  vec2 fromCentre = at - 0.5;
  vec2 shift = vec2(ivec2(fromCentre * abs(fromCentre) * uAberration * uSize)) / uSize;
  c.r = textureLod(uScene, at + shift, 0.0).r;
  c.b = textureLod(uScene, at - shift, 0.0).b;
#endif
  oColor = vec4(c, 1.0);
}
)";

// The vignette's colour over the frame's edges, blended: it needs no copy of the frame.
const char* const kVignetteFragment = R"(
uniform vec2 uSize;
uniform vec4 uVignetteColor;
uniform vec2 uVignette;
layout(location = 0) out vec4 oColor;
void main() {
  vec2 fromCentre = gl_FragCoord.xy / uSize - 0.5;
  float edge = smoothstep(0.5 - uVignette.y, 0.5 + uVignette.y, length(fromCentre) * 1.3);
  oColor = vec4(uVignetteColor.rgb, edge * uVignette.x);
}
)";

}  // namespace render::shaders
