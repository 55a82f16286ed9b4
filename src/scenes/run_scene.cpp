/*
 * Builds the run scene as a tree of objects and wires their components together with raw pointers.
 * Camera and canvas come first, then the beat track, the runner, the head-up display and the
 * panels, and last the track builder, which takes references to several UI parts made before it.
 * Beat groups are not placed one by one: a prefab describes one group and a pool is created from
 * it. Children are addressed by number in places, so the order in which siblings are created is
 * part of the contract, even for empty ones.
 */
#include "scenes/run_scene.h"

#include "engine/animation_player.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/follow_camera.h"
#include "engine/particle_effect.h"
#include "engine/renderer.h"
#include "engine/screen_effects.h"
#include "engine/ui_animator.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_events.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "run/control_main.h"
#include "scenes/art.h"
#include "scenes/run_scene_parts.h"
#include "scenes/ui_parts.h"
#include "track/control_music.h"
#include "track/enemy.h"
#include "track/reset_enemy.h"
#include "track/spawn_object.h"
#include "ui/lock_camera_y.h"
#include "ui/ui_gameplay_controller.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::ShaderKind;
using engine::vec2;
using engine::vec3;
using engine::World;

namespace {

SceneObject& meshObject(World& w, const std::string& name, SceneObject* parent,
                        std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> mat) {
  SceneObject& o = w.createObject(name, parent);
  o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
  return o;
}

// Makes an empty object without a renderer; it mainly holds a numbered place among its parent's
// children.
SceneObject& decoration(World& w, const std::string& name, SceneObject& parent, bool shown) {
  SceneObject& o = w.createObject(name, &parent);
  o.setActive(shown);
  return o;
}

// A one-shot particle effect that plays only when asked.
engine::ParticleEffect& effect(World& w, const std::string& name, SceneObject* parent, Color colour,
                               int burst) {
  SceneObject& o = w.createObject(name, parent);
  auto& fx = o.addComponent<engine::ParticleEffect>();
  fx.playOnEnable = false;
  fx.looping = false;
  fx.burstCount = burst;
  fx.emissionRate = 0.0f;
  fx.startColor = colour;
  fx.startLifetime = 0.5f;
  return fx;
}

// Numbers count from 0, so 1 is MainRun, 7 is Roll_right and 10 is Roll_left. Inserting or moving
// a clip shifts the numbers after it, so new clips belong at the end.
const std::vector<engine::AnimationClip>& characterClips() {
  // By number: 1 is played when fever ends, 7 and 10 are the rolls.
  static const std::vector<engine::AnimationClip> clips = {
      {"idle", 2.0f, true},   {"MainRun", 0.6f, true},     {"Dance", 1.2f, true},
      {"Fall", 0.9f, false},  {"victory", 1.8f, true},     {"FastRun", 0.45f, true},
      {"Fall2", 0.8f, false}, {"Roll_right", 0.5f, false}, {"Jump", 0.7f, false},
      {"Spin", 0.7f, false},  {"Roll_left", 0.5f, false}};
  return clips;
}

// Numbered differently from the character's list: here 1 is Dance and 2 is MainRun, there it is
// the other way round. A clip number must not be carried from one list to the other.
const std::vector<engine::AnimationClip>& dancerClips() {
  static const std::vector<engine::AnimationClip> clips = {{"idle", 1.6f, true},
                                                           {"Dance", 1.0f, true},
                                                           {"MainRun", 0.6f, true},
                                                           {"Fall", 0.9f, false},
                                                           {"Fall2", 0.8f, false}};
  return clips;
}

// Meshes and materials shared by the beat groups and partly by the runner. One set is made per
// scene build and held by shared pointers, so it lasts until the last prefab or renderer that uses
// it lets go.
struct RunArt {
  std::shared_ptr<engine::Mesh> dancerBody = art::box({0.6f, 1.6f, 0.4f});
  std::shared_ptr<engine::Mesh> hat = art::box({0.5f, 0.2f, 0.5f});
  std::shared_ptr<engine::Mesh> starMesh = art::starShape(0.45f, 0.15f);
  std::shared_ptr<engine::Mesh> canMesh = art::cylinder(0.25f, 0.7f);
  std::shared_ptr<engine::Mesh> ringMesh = art::ring(0.9f, 0.08f);
  std::shared_ptr<engine::Mesh> markerMesh = art::box({0.3f, 0.3f, 0.3f});
  std::shared_ptr<engine::Material> starMat =
      art::material("star", ShaderKind::Lit, Color::rgba8(255, 214, 64));
  std::shared_ptr<engine::Material> canMat =
      art::material("soda", ShaderKind::Lit, Color::rgba8(64, 200, 255));
  std::shared_ptr<engine::Material> ringMat =
      art::material("ring", ShaderKind::Unlit, Color::rgba8(255, 255, 255, 160));
  std::shared_ptr<engine::Material> dancerMat =
      art::material("dancer", ShaderKind::Lit, Color::white());
  std::shared_ptr<engine::Material> hatMat =
      art::material("hat", ShaderKind::Lit, Color::rgba8(40, 40, 60));
};

// The beat group: item carrier, ring, three dancers and the end points they walk to.
engine::Prefab beatGroup(std::shared_ptr<RunArt> look) {
  // The lambda copies the shared pointer, so the art stays alive for groups built after
  // buildRunScene has returned.
  return {"EnemyGroup", [look](World& w, SceneObject* parent) -> SceneObject& {
            SceneObject& group = w.createObject("EnemyGroup", parent);
            auto& reset = group.addComponent<ResetEnemy>();

            // Child 0: the ring the timing ring hangs on; its child 4 marks a soda beat.
            SceneObject& vong = w.createObject("vong", &group);
            vong.setLocalPosition({0.0f, 0.9f, 0.0f});
            // Four empty glows take child places 0 to 3, which makes the soda marker created next
            // child 4. Removing one would move the marker.
            for (int i = 0; i < 4; ++i) decoration(w, "ringGlow" + std::to_string(i), vong, false);
            meshObject(w, "sodaMarker", &vong, look->ringMesh, look->canMat).setActive(false);

            // Child 1: the item carrier; the active item first, the milestone marker at 3.
            SceneObject& carrier = w.createObject("star", &group);
            SceneObject& sao = meshObject(w, "star", &carrier, look->starMesh, look->starMat);
            sao.setLocalPosition({0.0f, 0.8f, 0.0f});
            sao.addComponent<engine::AnimationPlayer>(
                std::vector<engine::AnimationClip>{{"spin", 1.5f, true}});
            SceneObject& soda = meshObject(w, "soda", &carrier, look->canMesh, look->canMat);
            soda.setLocalPosition({0.0f, 0.45f, 0.0f});
            soda.setActive(false);
            // The star is child 0 and the soda child 1; this empty object takes place 2 so that
            // the milestone becomes 3.
            decoration(w, "shadow", carrier, true);
            SceneObject& milestone = w.createObject("milestone", &carrier);
            milestone.setLocalPosition({0.0f, 2.2f, 0.0f});
            milestone.addComponent<engine::SpriteRenderer>();
            milestone.setActive(false);

            // Child 2: the dancers; only the lead dancer shows until a pattern needs more.
            SceneObject& crowd = w.createObject("dancers", &group);
            // The dancers stand at x 0, 2 and 4 in the group. Their order in reset.enemy matches
            // the child order, with the lead dancer, the one active at the start, at index 0.
            for (int i = 0; i < 3; ++i) {
              SceneObject& d = meshObject(w, "dancer" + std::to_string(i), &crowd, look->dancerBody,
                                          look->dancerMat);
              d.setLocalPosition({2.0f * static_cast<float>(i), ResetEnemy::kDancerHeight, 0.0f});
              d.addComponent<engine::AnimationPlayer>(dancerClips()).defaultClip = "Dance";
              d.addComponent<Enemy>();
              // The body is a centred box 1.6 high, so its top is at 0.8. The hat, 0.2 high and
              // centred at 0.9, covers 0.8 to 1.0 and so rests right on it.
              meshObject(w, "hat", &d, look->hat, look->hatMat).setLocalPosition({0, 0.9f, 0});
              d.setActive(i == 0);
              reset.enemy.push_back(&d);
            }

            // Child 3: the end points; their scale sets where the dancers' walk ends.
            SceneObject& ends = w.createObject("endPoints", &group);
            // Only x is scaled, so a target with a local x of 1 lies kDancerWalkScale units from
            // the group's middle, while its y and z are unchanged.
            ends.setLocalScale(vec3(kDancerWalkScale, 1.0f, 1.0f));
            reset.targetMoveLeft = &w.createObject("targetMoveLeft", &ends);
            reset.targetMoveRight = &w.createObject("targetMoveRight", &ends);

            reset.vong = &vong;
            reset.star = &carrier;
            reset.sao = &sao;
            reset.soda = &soda;
            // Comes last, when both end points and the other parts are already assigned to the
            // component.
            reset.ChangeTargetMove(0.4f);
            return group;
          }};
}

}  // namespace

void buildRunScene(World& w) {
  auto look = std::make_shared<RunArt>();

  // Camera and screen effects.
  SceneObject& cameraObject = w.createObject("Main Camera");
  cameraObject.setPosition({0.0f, 6.0f, -9.0f});
  cameraObject.setLocalEulerAngles({18.0f, 0.0f, 0.0f});
  cameraObject.addComponent<engine::Camera>();
  auto& vcam = cameraObject.addComponent<engine::FollowCamera>();
  // Same values as the start position above, so the camera begins where following would put it for
  // a target at the origin. Change both together, or the view slides at the start.
  vcam.offset = {0.0f, 6.0f, -9.0f};
  vcam.damping = {0.3f, 0.5f, 0.0f};
  // The camera keeps its height over the character's rolls and jumps.
  cameraObject.addComponent<LockCameraY>().m_YPosition = 7.0f;
  auto& volume = w.createObject("Volume").addComponent<engine::ScreenEffectsVolume>();
  volume.profile->add<engine::ChromaticAberration>();

  // UI first, so that taps reach controls before the frame steps that read the same touches.
  SceneObject& canvasObject = w.createObject("Canvas");
  canvasObject.addComponent<engine::PointerInput>();
  auto& canvas = canvasObject.addComponent<engine::Canvas>(vec2(1080.0f, 1920.0f));

  // The beat track.
  SceneObject& musicObject = w.createObject("ControlMusic");
  auto& songSource = musicObject.addComponent<engine::AudioSource>();
  musicObject.addComponent<ControlMusic>().source = &songSource;

  // The runner: the character (child 0, with its decorations), the camera target (1), the hint
  // marker template (2), the goal, and the start and end decorations.
  SceneObject& runner = w.createObject("Runner");
  SceneObject& character =
      meshObject(w, "Player", &runner, look->dancerBody,
                 art::material("hero", ShaderKind::Lit, Color::rgba8(255, 92, 140)));
  character.setLocalScale(vec3(49.0f));
  character.addComponent<engine::AnimationPlayer>(characterClips()).defaultClip = "idle";
  // The array order is the child order under the character, so an entry's index is its fixed
  // place. Only 1, runTrail, and 4, normalLook, start active; the spare entries keep the later
  // numbers in position.
  const char* decorations[] = {"feverAura",  "runTrail",  "spare2",      "feverLook",
                               "normalLook", "victoryFx", "spare6",      "rollRightFx",
                               "rollLeftFx", "spare9",    "feverEffect", "shieldBubble"};
  for (int i = 0; i < 12; ++i) {
    bool shown = i == 1 || i == 4;
    decoration(w, decorations[i], character, shown);
  }
  SceneObject& cameraTarget = w.createObject("CameraTarget", &runner);
  // The target's height of 1 plus the follow offset's 6 gives the 7 at which LockCameraY is set,
  // so these three numbers belong together.
  cameraTarget.setLocalPosition({0.0f, 1.0f, 0.0f});
  meshObject(w, "HintMarker", &runner, look->markerMesh, look->starMat).setActive(false);
  SceneObject& goal = w.createObject("cotgon", &runner);
  goal.setLocalPosition({-1.73f, -0.5f, 200.0f});
  decoration(w, "goalFlag", goal, false);
  SceneObject& ballStart = decoration(w, "BallStart", runner, false);
  SceneObject& ballEnd = decoration(w, "BallEnd", runner, false);
  SceneObject& fallen = decoration(w, "bongLanOver", runner, false);
  auto& main = runner.addComponent<ControlMain>();
  main.Player = &character;
  main.MaxDistance = kMaxDistance;
  main.vcam = &vcam;
  main.target = &cameraTarget;
  main.volume = &volume;
  main.effStarburst = &effect(w, "effStarburst", &runner, Color::rgba8(255, 240, 160), 0);
  main.BallStart = &ballStart;
  main.BallEnd = &ballEnd;
  main.bongLanOver = &fallen;
  main.cotgon = &goal;
  main.obEndGame = &w.createObject("obEndGame");

  // The head-up display.
  SceneObject& hudRoot = uiElement(w, "HUD", canvasObject, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  SceneObject& scoreObject =
      uiElement(w, "txtScore1", hudRoot, {0.5f, 1.0f}, {0.0f, -140.0f}, {400, 120});
  auto& scoreText = scoreObject.addComponent<engine::Text>("0", 96);
  scoreText.bold = true;
  // As t goes from 0 to 1 the scale falls from 1.25 to 1, for example 1.125 at t = 0.5. The
  // captured reference names an object held by the world, not a local, so the callback can run
  // after this function has returned.
  animatorWith(scoreObject, "score_anim", 0.25f, [&scoreObject](float t) {
    float s = 1.0f + 0.25f * (1.0f - t);
    scoreObject.setLocalScale({s, s, 1.0f});
  });
  SceneObject& meter = uiElement(w, "meter", hudRoot, {0.5f, 1.0f}, {0.0f, -260.0f}, {600, 48});
  meter.addComponent<engine::Image>(art::sprite("meterFrame", Color::rgba8(30, 30, 50, 200)));
  animatorWith(meter, "feverFollowBeat", 0.2f);
  // Leaves a border of 6 units on each side: (600 - 588) / 2 across and (48 - 36) / 2 up and down.
  // The Filled type shows a part of the image by its fill amount, and 0 gives an empty meter.
  SceneObject& fill = uiElement(w, "imgFill", meter, {0.5f, 0.5f}, {0, 0}, {588, 36});
  auto& fillImage = fill.addComponent<engine::Image>(art::sprite("meterFill", Color::white()));
  fillImage.type = engine::ImageType::Filled;
  fillImage.setFillAmount(0.0f);
  animatorWith(fill, "pulse", 0.3f).setEnabled(false);
  SceneObject& meterStar = uiElement(w, "starFever", meter, {1.0f, 0.5f}, {20, 0}, {90, 90});
  meterStar.addComponent<engine::Image>(art::disc("meterStar", Color::rgba8(255, 214, 64)));
  animatorWith(meterStar, "starFever", 0.3f);
  effect(w, "meterBurst", &meterStar, Color::rgba8(255, 214, 64), 12);
  SceneObject& feverShown = uiElement(w, "starFeverGlow", meter, {0.5f, 0.5f}, {0, 0}, {620, 60});
  feverShown.setActive(false);
  // Anchored at the canvas's lower left corner, so its position counts in canvas units from that
  // corner. The flyingStars holder uses the same anchor, which keeps both in one coordinate
  // system.
  SceneObject& popup = uiElement(w, "txtDiem", canvasObject, {0, 0}, {0, 0}, {400, 100});
  animatorWith(popup, "thongbao", 0.6f);
  uiElement(w, "label", popup, {0.5f, 0.5f}, {0, 0}, {400, 100})
      .addComponent<engine::Text>("", 64)
      .bold = true;
  popup.setActive(false);
  SceneObject& flyingStars = uiElement(w, "posDiem", canvasObject, {0, 0}, {0, 0}, {0, 0});
  SceneObject& feverCaption =
      uiElement(w, "feverTxt", hudRoot, {0.5f, 0.5f}, {0.0f, 300.0f}, {700, 160});
  feverCaption.addComponent<engine::Text>("FEVER!", 120).bold = true;
  auto& captionAnim = animatorWith(feverCaption, "show", 0.5f);
  // Its transition starts from kAnyState, so the caption can enter this state whatever it is
  // playing at that moment.
  captionAnim.addState({"change", 0.5f, false, {}, ""});
  captionAnim.addTransition(engine::UiAnimator::kAnyState, "change", "change");
  feverCaption.setActive(false);

  auto& hud = w.createObject("UIGamePlayController").addComponent<UIGamePlayController>();
  hud.txtScore1 = &scoreText;
  hud.imgFill = &fillImage;
  hud.starFever = &feverShown;

  // Tap to play: the intro flight shows it when the character lands; the tap hides it.
  SceneObject& panelClick =
      uiElement(w, "PanelClick", canvasObject, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  panelClick.addComponent<engine::Image>(art::sprite("shade", Color::rgba8(0, 0, 0, 60)));
  auto& tap = panelClick.addComponent<engine::Button>();
  // One tap runs two handlers: the first passes the tap to the controller, the second hides the
  // panel, which otherwise would go on covering the whole canvas and taking later taps.
  tap.onClick.add("CLickToPlay", [&hud] { hud.CLickToPlay(); });
  tap.onClick.add("hidePanel", [&panelClick] { panelClick.setActive(false); });
  uiElement(w, "tapText", panelClick, {0.5f, 0.5f}, {0.0f, -300.0f}, {900, 120})
      .addComponent<engine::Text>("TAP TO PLAY", 80)
      .bold = true;
  buildResultPanels(w, canvasObject, hud);
  buildIntroFlight(w, cameraObject, character, panelClick);

  // The track builder: effects, ground ring, backdrop and the pool of beat groups.
  SceneObject& builderObject = w.createObject("SpawnObject");
  auto& builder = builderObject.addComponent<SpawnObject>();
  // The builder keeps the effects' objects, not their components, hence the call to object(). The
  // burst counts set how many particles each one throws: 16 here, 28 for fxStarPerFect and a
  // single one for fxRing.
  builder.fxStar = &effect(w, "fxStar", &builderObject, Color::rgba8(255, 230, 120), 16).object();
  builder.fxStarPerFect =
      &effect(w, "fxStarPerFect", &builderObject, Color::rgba8(255, 200, 40), 28).object();
  builder.fxRing = &effect(w, "fxRing", &builderObject, Color::white(), 1).object();
  builder.fxGodMode = &w.createObject("fxGodMode", &builderObject);
  builder.fxGodMode->setActive(false);
  builder.fxvacham =
      &effect(w, "fxvacham", &builderObject, Color::rgba8(255, 120, 60), 20).object();
  builder.txtDiem = &popup;
  builder.starFever = &meterStar;
  builder.posDiem = &flyingStars;
  builder.feverTxt = &feverCaption;
  builder.canvasScaler = &canvas;
  builder.star = {
      "flyingStar", [](World& world, SceneObject* parent) -> SceneObject& {
        SceneObject& s = world.createObject("flyingStar", parent);
        s.addComponent<engine::UiRect>(vec2(80.0f, 80.0f));
        s.addComponent<engine::Image>(art::disc("flyingStar", Color::rgba8(255, 214, 64)));
        return s;
      }};
  const Color shirts[] = {Color::rgba8(80, 170, 255), Color::rgba8(120, 220, 120),
                          Color::rgba8(250, 160, 60), Color::rgba8(190, 120, 255)};
  for (int i = 0; i < 4; ++i)
    builder.texturesEnemy.push_back(art::flat("shirt" + std::to_string(i), shirts[i]));
  const Color days[] = {Color::rgba8(120, 200, 255), Color::rgba8(255, 200, 150),
                        Color::rgba8(170, 240, 200)};
  const Color nights[] = {Color::rgba8(20, 24, 70), Color::rgba8(60, 20, 70),
                          Color::rgba8(10, 50, 60)};
  // Each pass adds one day and one night sprite, so an index names a matching pair in the two
  // lists. Keep both colour arrays equally long.
  for (int i = 0; i < 3; ++i) {
    builder.khanDaiNgay.push_back(art::sprite("day" + std::to_string(i), days[i]));
    builder.khanDaiDem.push_back(art::sprite("night" + std::to_string(i), nights[i]));
  }
  // Indices 0 to 3 stand for 20, 40, 60 and 80, from (i + 1) * 20.
  for (int i = 0; i < 4; ++i)
    builder.phantram[static_cast<std::size_t>(i)] =
        art::sprite("milestone" + std::to_string((i + 1) * 20), Color::rgba8(255, 255, 255));
  // Both backdrops hang from the camera, so they keep their distance as it moves. Day at 299 is
  // one unit nearer than night at 300 and so lies in front of it. In panelKhanDai day is index 0
  // and night is index 1.
  SceneObject& backdropNight = w.createObject("backdropNight", &cameraObject);
  backdropNight.setLocalPosition({0.0f, 0.0f, 300.0f});
  SceneObject& backdropDay = w.createObject("backdropDay", &cameraObject);
  backdropDay.setLocalPosition({0.0f, 0.0f, 299.0f});
  builder.panelKhanDai[1] = &backdropNight.addComponent<engine::SpriteRenderer>();
  builder.panelKhanDai[0] = &backdropDay.addComponent<engine::SpriteRenderer>();

  SceneObject& groundRoot = w.createObject("Ground");
  for (int i = 0; i < kGroundTiles; ++i) {
    SceneObject& tile = w.createObject("tile" + std::to_string(i), &groundRoot);
    // A tile's ground runs from its position along +z, so tile 0 covers one length behind the
    // origin, tile 1 starts at 0 and tile 2 one length further on. The tiles join without gaps,
    // and there is ground behind the start.
    tile.setPosition({0.0f, 0.0f, static_cast<float>(i - 1) * kGroundTileLength});
    auto& ground = tile.addComponent<Ground>();
    ground.San = &tile.addComponent<engine::MeshRenderer>(
        art::ground(8.0f, kGroundTileLength),
        art::material("san", ShaderKind::Lit, Color::white()));
    // The tile's children are farEnd 0, trigger 1 and surround 2. The farEnd point lies exactly
    // where the next tile begins.
    w.createObject("farEnd", &tile).setLocalPosition({0.0f, 0.0f, kGroundTileLength});
    w.createObject("trigger", &tile).setLocalPosition({0.0f, 0.0f, 0.0f});
    SceneObject& surround = w.createObject("surround", &tile);
    ground.Nen = &surround.addComponent<engine::MeshRenderer>(
        art::ground(40.0f, kGroundTileLength),
        art::material("nen", ShaderKind::Lit, Color::white()));
    // The 40-wide surround passes under the 8-wide track. Lying 0.05 lower, it does not share a
    // plane with the track, which would make the two flicker.
    surround.setLocalPosition({0.0f, -0.05f, 0.0f});
    const Color lanes[][2] = {{Color::rgba8(60, 60, 90), Color::rgba8(80, 80, 120)},
                              {Color::rgba8(90, 50, 80), Color::rgba8(120, 70, 100)},
                              {Color::rgba8(40, 80, 80), Color::rgba8(60, 110, 110)}};
    // Variant v has the same index in both lists: stripes of both colours for the track and the
    // first colour alone for the surround. Using one index for both therefore gives a matching
    // tile.
    for (int v = 0; v < 3; ++v) {
      ground.txtSan.push_back(art::stripes("san" + std::to_string(v), lanes[v][0], lanes[v][1], 6));
      ground.txtNen.push_back(art::flat("nen" + std::to_string(v), lanes[v][0]));
    }
    builder.pooledObjectsGround.push_back(&tile);
  }

  SceneObject& poolHolder = w.createObject("array1");
  // The pool is created under the key kPool with a size of 7 groups and poolHolder as their
  // holder. Its prefab shares ownership of the art in look.
  w.pools().createPool(SpawnObject::kPool, beatGroup(look), 7, &poolHolder);
}

}  // namespace scenes
