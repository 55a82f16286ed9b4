// The figures' clips and their keyframe tables (figure_clips.h).
//
// Angles are Euler degrees. For a limb hanging from its joint, +x swings it back and -x forward;
// +z swings it toward +x (the figure's right), so a raised right arm is +z and a raised left arm
// -z. The figure faces +z, down the track.
#include "run/art/figure_clips.h"

#include <map>

namespace scenes {

using engine::vec3;

const std::vector<engine::AnimationClip>& dancerClips() {
  static const std::vector<engine::AnimationClip> clips = {{"idle", 1.6f, true},
                                                           {"Dance", 1.0f, true},
                                                           {"MainRun", 0.6f, true},
                                                           {"Fall", 0.9f, false},
                                                           {"Fall2", 0.8f, false}};
  return clips;
}

const std::vector<engine::AnimationClip>& runnerClips() {
  static const std::vector<engine::AnimationClip> clips = {
      {"idle", 2.0f, true},   {"MainRun", 0.6f, true},     {"Dance", 1.2f, true},
      {"Fall", 0.9f, false},  {"victory", 1.8f, true},     {"FastRun", 0.45f, true},
      {"Fall2", 0.8f, false}, {"Roll_right", 0.5f, false}, {"Jump", 0.7f, false},
      {"Spin", 0.7f, false},  {"Roll_left", 0.5f, false}};
  return clips;
}

namespace {

// One pose of a full-size figure: a turn per joint and the root's offset (metres).
struct Pose {
  vec3 pelvis{0.0f}, spine{0.0f}, head{0.0f};
  vec3 armL{0.0f, 0.0f, -9.0f}, elbowL{-12.0f, 0.0f, 0.0f};
  vec3 armR{0.0f, 0.0f, 9.0f}, elbowR{-12.0f, 0.0f, 0.0f};
  vec3 legL{0.0f}, kneeL{0.0f}, legR{0.0f}, kneeR{0.0f};
  vec3 lift{0.0f};
  vec3 tail{10.0f, 0.0f, 0.0f};
};

// The same pose with left and right swapped, as in a mirror down the figure's middle.
Pose mirrored(const Pose& p) {
  auto flip = [](vec3 r) { return vec3(r.x, -r.y, -r.z); };
  Pose m = p;
  m.pelvis = flip(p.pelvis);
  m.spine = flip(p.spine);
  m.head = flip(p.head);
  m.armL = flip(p.armR);
  m.elbowL = flip(p.elbowR);
  m.armR = flip(p.armL);
  m.elbowR = flip(p.elbowL);
  m.legL = flip(p.legR);
  m.kneeL = flip(p.kneeR);
  m.legR = flip(p.legL);
  m.kneeR = flip(p.kneeL);
  m.lift = {-p.lift.x, p.lift.y, p.lift.z};
  m.tail = flip(p.tail);
  return m;
}

struct Beat {
  float at;  // 0 at the clip's start, 1 at its end
  Pose pose;
};
using Table = std::vector<Beat>;

// ---- Breathing and dancing -------------------------------------------------------------------

Table idle() {
  Pose out, in;
  in.spine = {-2.5f, 0.0f, 0.0f};
  in.head = {-3.0f, 0.0f, 1.5f};
  in.armL = {2.0f, 0.0f, -12.0f};
  in.armR = {2.0f, 0.0f, 12.0f};
  in.lift = {0.0f, 0.012f, 0.0f};
  in.tail = {13.0f, 0.0f, 4.0f};
  return {{0.0f, out}, {0.5f, in}};
}

// Two beats a cycle: both arms thrown up with the hips swung left, then one arm pointing up
// with the hips swung right; the body dips on each beat.
Table dance() {
  Pose up;
  up.pelvis = {0.0f, 8.0f, 9.0f};
  up.spine = {4.0f, -6.0f, -12.0f};
  up.head = {-6.0f, 0.0f, 10.0f};
  up.armL = {-10.0f, 0.0f, -150.0f};
  up.elbowL = {-25.0f, 0.0f, 0.0f};
  up.armR = {-10.0f, 0.0f, 150.0f};
  up.elbowR = {-25.0f, 0.0f, 0.0f};
  up.legL = {-22.0f, 0.0f, -6.0f};
  up.kneeL = {38.0f, 0.0f, 0.0f};
  up.legR = {-16.0f, 0.0f, 6.0f};
  up.kneeR = {30.0f, 0.0f, 0.0f};
  up.lift = {0.05f, -0.035f, 0.0f};
  up.tail = {20.0f, 0.0f, -15.0f};
  Pose rise = up;
  rise.pelvis = {0.0f, 0.0f, 0.0f};
  rise.spine = {-2.0f, 0.0f, 0.0f};
  rise.armL = {-15.0f, 0.0f, -172.0f};
  rise.armR = {-15.0f, 0.0f, 172.0f};
  rise.elbowL = rise.elbowR = {-5.0f, 0.0f, 0.0f};
  rise.legL = rise.legR = vec3(0.0f);
  rise.kneeL = rise.kneeR = {4.0f, 0.0f, 0.0f};
  rise.lift = {0.0f, 0.03f, 0.0f};
  Pose point = mirrored(up);
  point.armL = {-30.0f, 0.0f, -35.0f};
  point.elbowL = {-95.0f, 0.0f, 0.0f};
  point.armR = {-20.0f, 0.0f, 165.0f};
  point.elbowR = vec3(0.0f);
  Pose pointRise = rise;
  pointRise.armL = {-20.0f, 0.0f, -25.0f};
  pointRise.elbowL = {-80.0f, 0.0f, 0.0f};
  pointRise.armR = {-35.0f, 0.0f, 140.0f};
  return {{0.0f, up}, {0.25f, rise}, {0.5f, point}, {0.75f, pointRise}};
}

Table victory() {
  Pose cheer;
  cheer.armL = {-10.0f, 0.0f, -160.0f};
  cheer.armR = {-10.0f, 0.0f, 160.0f};
  cheer.elbowL = cheer.elbowR = {-10.0f, 0.0f, 0.0f};
  cheer.legL = cheer.legR = {-25.0f, 0.0f, 0.0f};
  cheer.kneeL = cheer.kneeR = {45.0f, 0.0f, 0.0f};
  cheer.lift = {0.0f, -0.05f, 0.0f};
  Pose hop = cheer;
  hop.head = {-12.0f, 0.0f, 0.0f};
  hop.spine = {-6.0f, 0.0f, 0.0f};
  hop.armL = {-20.0f, 0.0f, -175.0f};
  hop.armR = {-20.0f, 0.0f, 175.0f};
  hop.legL = hop.legR = {-10.0f, 0.0f, 0.0f};
  hop.kneeL = hop.kneeR = {25.0f, 0.0f, 0.0f};
  hop.lift = {0.0f, 0.32f, 0.0f};
  hop.tail = {45.0f, 0.0f, 0.0f};
  Pose wave = cheer;
  wave.armL = {0.0f, 0.0f, -40.0f};
  wave.elbowL = {-100.0f, 0.0f, 0.0f};
  wave.armR = {-10.0f, 0.0f, 150.0f};
  wave.elbowR = {0.0f, 0.0f, 25.0f};
  Pose waveHop = hop;
  waveHop.armL = wave.armL;
  waveHop.elbowL = wave.elbowL;
  waveHop.armR = {-10.0f, 0.0f, 170.0f};
  waveHop.elbowR = {0.0f, 0.0f, -20.0f};
  return {{0.0f, cheer}, {0.25f, hop}, {0.5f, wave}, {0.75f, waveHop}};
}

// ---- Running ---------------------------------------------------------------------------------

// A stride: the left foot lands reaching forward, the right pushes off behind, the arms swing
// against the legs; halfway the legs pass with the trailing knee tucked high and the body up.
Table run(float lean, float reach, float tuck, float bounce, float tail) {
  Pose land;
  land.pelvis = {lean * 0.3f, 7.0f, 0.0f};
  land.spine = {lean * 0.7f, -10.0f, 0.0f};
  land.head = {-lean * 0.6f, 4.0f, 0.0f};
  land.legL = {-reach, 0.0f, 0.0f};
  land.kneeL = {12.0f, 0.0f, 0.0f};
  land.legR = {reach * 0.8f, 0.0f, 0.0f};
  land.kneeR = {tuck * 0.55f, 0.0f, 0.0f};
  land.armL = {reach * 1.1f, 0.0f, -12.0f};
  land.elbowL = {-35.0f, 0.0f, 0.0f};
  land.armR = {-reach * 1.1f, 0.0f, 12.0f};
  land.elbowR = {-80.0f, 0.0f, 0.0f};
  land.lift = {0.0f, -0.05f, 0.0f};
  land.tail = {tail, 0.0f, 8.0f};
  Pose pass;
  pass.pelvis = {lean * 0.3f, 0.0f, 0.0f};
  pass.spine = {lean * 0.7f, 0.0f, 0.0f};
  pass.head = {-lean * 0.6f, 0.0f, 0.0f};
  pass.legL = {reach * 0.25f, 0.0f, 0.0f};
  pass.kneeL = {20.0f, 0.0f, 0.0f};
  pass.legR = {-reach * 0.6f, 0.0f, 0.0f};
  pass.kneeR = {tuck, 0.0f, 0.0f};
  pass.armL = {0.0f, 0.0f, -10.0f};
  pass.elbowL = {-60.0f, 0.0f, 0.0f};
  pass.armR = {0.0f, 0.0f, 10.0f};
  pass.elbowR = {-60.0f, 0.0f, 0.0f};
  pass.lift = {0.0f, bounce, 0.0f};
  pass.tail = {tail + 10.0f, 0.0f, -4.0f};
  return {{0.0f, land}, {0.25f, pass}, {0.5f, mirrored(land)}, {0.75f, mirrored(pass)}};
}

// ---- Falls -----------------------------------------------------------------------------------

// Hit from the front: thrown back onto the ground, arms flung out, and left lying there.
Table fall() {
  Pose hit;
  hit.spine = {-18.0f, 0.0f, 0.0f};
  hit.head = {-15.0f, 0.0f, 0.0f};
  hit.armL = {-40.0f, 0.0f, -60.0f};
  hit.armR = {-40.0f, 0.0f, 60.0f};
  hit.legL = {-15.0f, 0.0f, 0.0f};
  hit.kneeL = {20.0f, 0.0f, 0.0f};
  Pose tip;
  tip.pelvis = {-50.0f, 0.0f, 0.0f};
  tip.spine = {-10.0f, 0.0f, 0.0f};
  tip.head = {10.0f, 0.0f, 0.0f};
  tip.armL = {-70.0f, 0.0f, -110.0f};
  tip.armR = {-70.0f, 0.0f, 110.0f};
  tip.legL = {-45.0f, 0.0f, -8.0f};
  tip.kneeL = {30.0f, 0.0f, 0.0f};
  tip.legR = {-30.0f, 0.0f, 8.0f};
  tip.kneeR = {10.0f, 0.0f, 0.0f};
  tip.lift = {0.0f, -0.22f, -0.28f};
  tip.tail = {-20.0f, 0.0f, 0.0f};
  Pose down;
  down.pelvis = {-86.0f, 0.0f, 0.0f};
  down.spine = {-4.0f, 0.0f, 0.0f};
  down.head = {14.0f, 0.0f, 6.0f};
  down.armL = {-20.0f, 0.0f, -95.0f};
  down.elbowL = {-30.0f, 0.0f, 0.0f};
  down.armR = {-20.0f, 0.0f, 95.0f};
  down.elbowR = {-30.0f, 0.0f, 0.0f};
  down.legL = {-10.0f, 0.0f, -10.0f};
  down.kneeL = {25.0f, 0.0f, 0.0f};
  down.legR = {2.0f, 0.0f, 12.0f};
  down.lift = {0.0f, -0.5f, -0.62f};
  down.tail = {-80.0f, 0.0f, 0.0f};
  Pose rest = down;
  rest.pelvis = {-90.0f, 0.0f, 0.0f};
  rest.head = {35.0f, 0.0f, 10.0f};
  rest.armL = {-10.0f, 0.0f, -80.0f};
  rest.armR = {-10.0f, 0.0f, 80.0f};
  rest.lift = {0.0f, -0.49f, -0.66f};
  return {{0.0f, hit}, {0.3f, tip}, {0.65f, down}, {1.0f, rest}};
}

// Knocked sideways: spun over more than once, and down on the right side, the right arm
// stretched out along the ground over the head.
Table fall2() {
  Pose hit;
  hit.pelvis = {0.0f, 0.0f, -20.0f};
  hit.spine = {10.0f, 0.0f, 15.0f};
  hit.head = {0.0f, 0.0f, 20.0f};
  hit.armL = {-20.0f, 0.0f, -80.0f};
  hit.armR = {-20.0f, 0.0f, 120.0f};
  hit.legL = {0.0f, 0.0f, -25.0f};
  hit.legR = {-30.0f, 0.0f, 20.0f};
  hit.kneeR = {40.0f, 0.0f, 0.0f};
  hit.lift = {0.05f, 0.05f, 0.0f};
  Pose spin = hit;
  spin.pelvis = {-20.0f, 20.0f, -200.0f};
  spin.armL = {-40.0f, 0.0f, -150.0f};
  spin.armR = {-40.0f, 0.0f, 150.0f};
  spin.legL = {-40.0f, 0.0f, -35.0f};
  spin.legR = {10.0f, 0.0f, 35.0f};
  spin.kneeL = {60.0f, 0.0f, 0.0f};
  spin.lift = {0.25f, 0.3f, 0.0f};
  spin.tail = {60.0f, 0.0f, -40.0f};
  Pose side;
  side.pelvis = {0.0f, 10.0f, -445.0f};
  side.spine = {6.0f, 0.0f, 6.0f};
  side.head = {0.0f, 0.0f, -14.0f};
  side.armL = {-30.0f, 0.0f, -15.0f};
  side.elbowL = {-40.0f, 0.0f, 0.0f};
  side.armR = {0.0f, 0.0f, 165.0f};
  side.elbowR = vec3(0.0f);
  side.legL = {-40.0f, 0.0f, 0.0f};
  side.kneeL = {55.0f, 0.0f, 0.0f};
  side.legR = {-5.0f, 0.0f, 0.0f};
  side.kneeR = {15.0f, 0.0f, 0.0f};
  side.lift = {0.3f, -0.42f, 0.0f};
  side.tail = {0.0f, 0.0f, 80.0f};
  Pose over = side;  // still turning in the air
  over.pelvis = {-10.0f, 15.0f, -380.0f};
  over.armL = {-40.0f, 0.0f, -110.0f};
  over.armR = {-20.0f, 0.0f, 140.0f};
  over.lift = {0.3f, 0.05f, 0.0f};
  Pose rest = side;
  rest.pelvis = {0.0f, 10.0f, -450.0f};
  rest.lift = {0.32f, -0.44f, 0.0f};
  return {{0.0f, hit}, {0.3f, spin}, {0.55f, over}, {0.8f, side}, {1.0f, rest}};
}

// ---- The runner's tricks ---------------------------------------------------------------------

// The run as the runner plays it.
Table mainRun() {
  return run(8.0f, 34.0f, 85.0f, 0.05f, 55.0f);
}

// Steering: a side-step the way the character moves, played as its "roll". It leans into the move
// over a low skip, the leading leg reaching out, the arms out for balance, the head kept level;
// the feet stay over the character's ground ring, so the runner reads as running aside. By four
// fifths of the clip it is back in the run's first pose, where the run takes over (the steering
// plays the run again 0.1 s before the clip ends).
Table sideStep(bool toTheLeft) {
  Pose push;  // off the trailing foot, starting to lean
  push.pelvis = {2.4f, 3.0f, -6.0f};
  push.spine = {5.6f, 0.0f, -4.0f};
  push.head = {-4.8f, 0.0f, 6.0f};
  push.legL = {-10.0f, 0.0f, -12.0f};
  push.kneeL = {25.0f, 0.0f, 0.0f};
  push.legR = {-20.0f, 0.0f, 10.0f};
  push.kneeR = {45.0f, 0.0f, 0.0f};
  push.armL = {0.0f, 0.0f, -25.0f};
  push.elbowL = {-60.0f, 0.0f, 0.0f};
  push.armR = {0.0f, 0.0f, 18.0f};
  push.elbowR = {-60.0f, 0.0f, 0.0f};
  push.tail = {60.0f, 0.0f, -10.0f};
  Pose reach;  // in the air, the leading leg reaching out
  reach.pelvis = {2.4f, 6.0f, -14.0f};
  reach.spine = {6.0f, 0.0f, -8.0f};
  reach.head = {-4.0f, 0.0f, 16.0f};
  reach.legR = {-18.0f, 0.0f, 30.0f};
  reach.kneeR = {20.0f, 0.0f, 0.0f};
  reach.legL = {12.0f, 0.0f, -16.0f};
  reach.kneeL = {40.0f, 0.0f, 0.0f};
  reach.armL = {-15.0f, 0.0f, -60.0f};
  reach.elbowL = {-30.0f, 0.0f, 0.0f};
  reach.armR = {15.0f, 0.0f, 35.0f};
  reach.elbowR = {-45.0f, 0.0f, 0.0f};
  reach.lift = {0.0f, 0.08f, 0.0f};
  reach.tail = {65.0f, 0.0f, -30.0f};
  Pose land;  // the leading foot down, the trailing leg crossing in
  land.pelvis = {2.4f, 3.0f, -9.0f};
  land.spine = {5.6f, 0.0f, -5.0f};
  land.head = {-4.8f, 0.0f, 10.0f};
  land.legR = {-10.0f, 0.0f, 12.0f};
  land.kneeR = {22.0f, 0.0f, 0.0f};
  land.legL = {-20.0f, 0.0f, 8.0f};
  land.kneeL = {55.0f, 0.0f, 0.0f};
  land.armL = {10.0f, 0.0f, -35.0f};
  land.elbowL = {-45.0f, 0.0f, 0.0f};
  land.armR = {-10.0f, 0.0f, 22.0f};
  land.elbowR = {-60.0f, 0.0f, 0.0f};
  land.lift = {0.0f, -0.04f, 0.0f};
  land.tail = {60.0f, 0.0f, -18.0f};
  auto toward = [toTheLeft](const Pose& p) { return toTheLeft ? mirrored(p) : p; };
  const Pose stride = mainRun().front().pose;
  return {{0.0f, toward(push)},
          {0.3f, toward(reach)},
          {0.55f, toward(land)},
          {0.8f, stride},
          {1.0f, stride}};
}

Table jump() {
  Pose crouch;
  crouch.spine = {18.0f, 0.0f, 0.0f};
  crouch.legL = crouch.legR = {-40.0f, 0.0f, 0.0f};
  crouch.kneeL = crouch.kneeR = {65.0f, 0.0f, 0.0f};
  crouch.armL = {45.0f, 0.0f, -15.0f};
  crouch.armR = {45.0f, 0.0f, 15.0f};
  crouch.lift = {0.0f, -0.11f, 0.0f};
  Pose spring;
  spring.spine = {-6.0f, 0.0f, 0.0f};
  spring.head = {-10.0f, 0.0f, 0.0f};
  spring.armL = {-20.0f, 0.0f, -155.0f};
  spring.armR = {-20.0f, 0.0f, 155.0f};
  spring.legL = {10.0f, 0.0f, 0.0f};
  spring.legR = {-15.0f, 0.0f, 0.0f};
  spring.kneeR = {30.0f, 0.0f, 0.0f};
  spring.lift = {0.0f, 0.35f, 0.0f};
  spring.tail = {50.0f, 0.0f, 0.0f};
  Pose top = spring;
  top.legL = top.legR = {-60.0f, 0.0f, 0.0f};
  top.kneeL = top.kneeR = {100.0f, 0.0f, 0.0f};
  top.armL = {-30.0f, 0.0f, -120.0f};
  top.armR = {-30.0f, 0.0f, 120.0f};
  top.lift = {0.0f, 0.55f, 0.0f};
  top.tail = {70.0f, 0.0f, 0.0f};
  Pose land = crouch;
  land.armL = {-30.0f, 0.0f, -50.0f};
  land.armR = {-30.0f, 0.0f, 50.0f};
  land.lift = {0.0f, -0.06f, 0.0f};
  return {{0.0f, crouch}, {0.25f, spring}, {0.5f, top}, {0.8f, land}, {1.0f, Pose{}}};
}

// A full turn on the spot, arms flung out.
Table spin() {
  auto turned = [](float degrees, float up) {
    Pose p;
    p.pelvis = {0.0f, degrees, 0.0f};
    p.armL = {0.0f, 0.0f, -85.0f};
    p.armR = {0.0f, 0.0f, 85.0f};
    p.elbowL = p.elbowR = vec3(0.0f);
    p.legL = {-10.0f, 0.0f, -5.0f};
    p.kneeL = {30.0f, 0.0f, 0.0f};
    p.lift = {0.0f, up, 0.0f};
    p.tail = {70.0f, 0.0f, 0.0f};
    return p;
  };
  Pose end;
  end.pelvis = {0.0f, 360.0f, 0.0f};
  return {{0.0f, turned(0.0f, 0.0f)},
          {0.3f, turned(120.0f, 0.12f)},
          {0.6f, turned(250.0f, 0.12f)},
          {1.0f, end}};
}

const std::map<std::string, Table>& tables() {
  static const std::map<std::string, Table> all = {
      {"idle", idle()},
      {"Dance", dance()},
      {"victory", victory()},
      {"MainRun", mainRun()},
      {"FastRun", run(24.0f, 52.0f, 110.0f, 0.08f, 78.0f)},
      {"Fall", fall()},
      {"Fall2", fall2()},
      {"Roll_right", sideStep(false)},
      {"Roll_left", sideStep(true)},
      {"Jump", jump()},
      {"Spin", spin()},
  };
  return all;
}

engine::FigureKey keyOf(const Beat& beat, float length, float scale) {
  const Pose& p = beat.pose;
  engine::FigureKey key;
  key.time = beat.at * length;
  key.rotations.assign(kJointCount, vec3(0.0f));
  key.rotations[kPelvis] = p.pelvis;
  key.rotations[kSpine] = p.spine;
  key.rotations[kHead] = p.head;
  key.rotations[kUpperArmLeft] = p.armL;
  key.rotations[kLowerArmLeft] = p.elbowL;
  key.rotations[kUpperArmRight] = p.armR;
  key.rotations[kLowerArmRight] = p.elbowR;
  key.rotations[kUpperLegLeft] = p.legL;
  key.rotations[kLowerLegLeft] = p.kneeL;
  key.rotations[kUpperLegRight] = p.legR;
  key.rotations[kLowerLegRight] = p.kneeR;
  key.rotations[kScarfTail] = p.tail;
  key.rootOffset = p.lift * scale;
  return key;
}

}  // namespace

std::vector<engine::FigureClip> figureClips(const std::vector<engine::AnimationClip>& clips,
                                            float scale) {
  std::vector<engine::FigureClip> out;
  for (const engine::AnimationClip& clip : clips) {
    auto table = tables().find(clip.name);
    if (table == tables().end()) continue;
    engine::FigureClip figureClip{clip.name, {}};
    for (const Beat& beat : table->second) {
      // A looping clip comes back to its first key by itself; it needs no closing one.
      if (clip.loop && beat.at >= 1.0f) continue;
      figureClip.keys.push_back(keyOf(beat, clip.length, scale));
    }
    out.push_back(std::move(figureClip));
  }
  return out;
}

}  // namespace scenes
