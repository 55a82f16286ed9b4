// The run scene: the result flow's panels, as an author would lay them out on the
// 1080×1920 canvas: the continue offer, the continue tap, the result panel (with the option
// toggle) and the notice.
#include <cmath>
#include <string>

#include "art/art.h"
#include "art/palette.h"
#include "art/ui_parts.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "run/controller/control_main.h"
#include "run/flow/anim_count.h"
#include "run/flow/choose_option.h"
#include "run/flow/load_persent.h"
#include "run/flow/result_flow.h"
#include "run/flow/run_chart.h"
#include "run/flow/star_fx_controller.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/run_scene_parts.h"
#include "widgets/auto_round.h"
#include "widgets/buttons.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::vec2;
using engine::World;

namespace {

using SpritePtr = std::shared_ptr<engine::Sprite>;

// The panels' sprites, painted once per process and shared by every load of the scene. Panels
// and buttons are painted at half or a quarter of their shown size and stretched.
struct PanelArt {
  SpritePtr shade = art::sprite("panelShade", palette::kShade.withAlpha(0.8f), 4, 4);
  SpritePtr lightShade = art::sprite("panelLightShade", palette::kShade.withAlpha(0.45f), 4, 4);
  SpritePtr clear = art::sprite("clear", Color::clear(), 4, 4);
  SpritePtr card = art::shadowedPanel("resultCard", palette::kPanel.withAlpha(0.97f), 245, 325,
                                      7.0f, palette::kPanelEdge, 1.2f, 6.0f);
  SpritePtr plate = art::shadowedPanel("nextSongBg", palette::kPanelDeep, 225, 50, 6.0f,
                                       palette::kPanelEdge.withAlpha(0.6f), 1.0f, 3.0f);
  SpritePtr notice =
      art::shadowedPanel("noticeBg", palette::kShade, 225, 28, 12.0f, Color::clear(), 0.0f, 2.0f);
  SpritePtr continueButton = art::buttonFace("btnContinue", palette::kGo, 320, 75);
  SpritePtr replayButton = art::buttonFace("btnReplay", palette::kAccent, 100, 70);
  SpritePtr plainButton = art::buttonFace("btnPlain", palette::kPanelEdge, 100, 70);
  SpritePtr playButton = art::buttonFace("spBtnPlay", palette::kGo, 90, 65);
  SpritePtr videoButton = art::buttonFace("spBtnRewars", palette::kGold, 90, 65);
  SpritePtr optionButton = art::buttonFace("btnOption", palette::kPanelDeep, 160, 45);
  SpritePtr badge =
      art::roundIcon("offerBadge", palette::kAccent, Color::white(), 200, art::IconMark::Video);
  SpritePtr ringLit = art::disc("ringLit", palette::kGold, 48);
  SpritePtr ringUnlit = art::disc("ringUnlit", palette::kPanelEdge.withAlpha(0.45f), 32);
  SpritePtr resultStar = art::starIcon("resultStar", palette::kGold, 150, palette::kGoldLight);
  SpritePtr starSlot = art::starIcon("resultStarSlot", palette::kPanelDeep, 150,
                                     palette::kPanelEdge.withAlpha(0.55f));
  SpritePtr barFrame = art::shadowedPanel("barFrame", palette::kNight, 176, 16, 6.0f,
                                          palette::kPanelEdge.withAlpha(0.7f), 1.0f, 1.5f);
  SpritePtr barFill = art::roundedRect("barFill", palette::kAccent, 171, 10, 5.0f);
  SpritePtr previewDisc = art::vinylDisc("previewDisc", palette::kLavender, 150);
  SpritePtr tapPlate =
      art::shadowedPanel("continuePlate", palette::kGo, 250, 46, 18.0f, Color::clear(), 0.0f, 4.0f);
  SpritePtr chartBack = art::roundedRect("chartBack", palette::kPanelDeep, 235, 175, 6.0f);
  SpritePtr chartMark = art::sprite("chartMark", Color::white(), 4, 4);
};

const PanelArt& panelArt() {
  static const PanelArt look;
  return look;
}

// A modal panel's shade covers the whole screen, whatever its shape, and catches every tap under
// it.
SceneObject& fullScreen(World& w, const std::string& name, SceneObject& canvas, SpritePtr shade) {
  SceneObject& panel = uiElement(w, name, canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  panel.getComponent<engine::UiRect>()->stretchToParent();
  panel.addComponent<engine::Image>(std::move(shade));
  return panel;
}

// The continue offer: a video for one more try, and the way out after 3 s.
void buildOffer(World& w, SceneObject& canvas, ResultFlow& flow) {
  const PanelArt& look = panelArt();
  SceneObject& panel = fullScreen(w, "panelContinue", canvas, look.shade);
  label(w, "title", panel, {0, 520}, {900, 140}, "CONTINUE?", 110);
  label(w, "hint", panel, {0, 400}, {900, 80}, "Watch a short video to keep running", 44, false)
      .setColor(palette::kTextSoft);
  SceneObject& badge = uiElement(w, "videoBadge", panel, {0.5f, 0.5f}, {0, 120}, {260, 260});
  badge.addComponent<engine::Image>(look.badge);
  // The count-down ring round the badge: ten segments, the last lit 2.8 s after the offer opens,
  // just before the way out shows.
  SceneObject& ring = uiElement(w, "countRing", panel, {0.5f, 0.5f}, {0, 120}, {420, 420});
  auto& count = ring.addComponent<AnimCount>();
  count.litSprite = look.ringLit;
  count.unlitSprite = look.ringUnlit;
  constexpr int kSegments = 10;
  for (int i = 0; i < kSegments; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kSegments;
    SceneObject& segment =
        uiElement(w, "segment" + std::to_string(i), ring, {0.5f, 0.5f},
                  {180.0f * std::sin(angle), 180.0f * std::cos(angle)}, {44, 44});
    count.segments.push_back(&uiElement(w, "dot", segment, {0.5f, 0.5f}, {0, 0}, {44, 44})
                                  .addComponent<engine::Image>(count.litSprite));
  }
  button(w, flow.musicPlayer, "btnContinue", panel, {0.5f, 0.5f}, {0, -180}, {640, 150},
         look.continueButton, "CONTINUE", "btnContinueClick", [&flow] { flow.btnContinueClick(); });
  engine::Button& no =
      button(w, flow.musicPlayer, "btnNothank", panel, {0.5f, 0.5f}, {0, -380}, {420, 100},
             look.clear, "No thanks", "btnNothankClick", [&flow] { flow.btnNothankClick(); });
  flow.continueOffer = &panel;
  flow.noThanksButton = &no.object();
  panel.setActive(false);

  // Once the video has paid out: the tap that puts the runner back on the track.
  SceneObject& again = fullScreen(w, "panelContinue2", canvas, look.lightShade);
  engine::Button& tap =
      button(w, flow.musicPlayer, "btnClickContinue", again, {0.5f, 0.5f}, {0, 0}, {1080, 1920},
             look.clear, "", "ClickContinue", [&flow] { flow.ClickContinue(); });
  tap.object().getComponent<engine::UiRect>()->stretchToParent();
  tap.onClick.add("hidePanel", [&again] { again.setActive(false); });
  SceneObject& plate = uiElement(w, "tapText", again, {0.5f, 0.5f}, {0, -600}, {1000, 170});
  plate.addComponent<engine::Image>(look.tapPlate).setRaycastTarget(false);
  label(w, "caption", plate, {0, 4}, {1000, 120}, "TAP TO CONTINUE", 80);
  flow.continueTap = &again;
  again.setActive(false);
}

// Where the card's three stars stand: a row, the middle one raised.
vec2 starPlace(int index) {
  return {-190.0f + 190.0f * static_cast<float>(index), index == 1 ? 30.0f : 0.0f};
}

// The completion bar with its percentage and the three stars it reveals, each over a place of
// its own that shows all along, so a one-star result reads as one of three.
void buildCompletion(World& w, SceneObject& card, const RunState& run) {
  const PanelArt& look = panelArt();
  SceneObject& slots = uiElement(w, "starSlots", card, {0.5f, 0.5f}, {0, 185}, {600, 180});
  for (int i = 0; i < 3; ++i)
    picture(w, "starSlot" + std::to_string(i), slots, {0.5f, 0.5f}, starPlace(i), {150, 150},
            look.starSlot);
  SceneObject& stars = uiElement(w, "starEff", card, {0.5f, 0.5f}, {0, 185}, {600, 180});
  auto& reveal = stars.addComponent<starFxController>();
  reveal.delay = 0.35f;
  for (int i = 0; i < 3; ++i) {
    SceneObject& star =
        uiElement(w, "star" + std::to_string(i), stars, {0.5f, 0.5f}, starPlace(i), {150, 150});
    star.addComponent<engine::Image>(look.resultStar);
    reveal.stars[static_cast<std::size_t>(i)] = &star;
  }
  stars.setActive(false);

  SceneObject& frame = uiElement(w, "barFrame", card, {0.5f, 0.5f}, {0, 20}, {700, 56});
  frame.addComponent<engine::Image>(look.barFrame);
  SceneObject& bar = uiElement(w, "imgLoad", frame, {0.5f, 0.5f}, {0, 0}, {684, 40});
  auto& fill = bar.addComponent<engine::Image>(look.barFill);
  fill.type = engine::ImageType::Filled;
  fill.setFillAmount(0.0f);
  engine::Text& percent = label(w, "txtPersent", card, {0, -50}, {700, 70}, "0% COMPLETED", 48);

  auto& widget = card.addComponent<LoadPersent>();
  widget.run = &run;
  widget.bar = &fill;
  widget.label = &percent;
  widget.awardsStars = true;
  widget.starReveal = &reveal;
}

// The next song: its name, a preview disc and the button that plays (or unlocks) it.
void buildNextSong(World& w, SceneObject& card, ResultFlow& flow) {
  const PanelArt& look = panelArt();
  SceneObject& group = uiElement(w, "nextSong", card, {0.5f, 0.5f}, {0, -330}, {900, 200});
  group.addComponent<engine::Image>(look.plate);
  // Between the disc (its right edge 275 left of the centre) and the play button.
  label(w, "caption", group, {-10, 60}, {480, 50}, "NEXT SONG", 36, false)
      .setColor(palette::kLavender);
  flow.nextSongName = &label(w, "txtNameNewSong", group, {-10, -10}, {480, 80}, "", 52);
  engine::Button& disc =
      button(w, flow.musicPlayer, "btnViewNewSong", group, {0.0f, 0.5f}, {100, 0}, {150, 150},
             look.previewDisc, "", "btnViewNewSongClick", [&flow] { flow.btnViewNewSongClick(); });
  flow.previewSpinner = &disc.object().addComponent<AutoRound>();
  flow.playSprite = look.playButton;
  flow.videoSprite = look.videoButton;
  engine::Button& play = button(w, flow.musicPlayer, "btnPlayGameNewSong", group, {1.0f, 0.5f},
                                {-120, 0}, {180, 130}, flow.playSprite, "PLAY",
                                "btnPlayNewSongClick", [&flow] { flow.btnPlayNewSongClick(); });
  flow.nextSongButton = &play.object();
}

// The option toggle at the foot of the card: each tap flips the stored option between 1 and 2
// and shows it on its caption.
void buildOptionToggle(World& w, SceneObject& card, SoundManager* clickPlayer) {
  engine::Button& toggle = captionedButton(w, clickPlayer, "btnOption", card, {0.5f, 0.5f},
                                           {0, -540}, {320, 90}, panelArt().optionButton, "Option");
  auto& option = toggle.object().addComponent<ChooseOption>();
  option.label = toggle.object().findChild("caption")->getComponent<engine::Text>();
  toggle.onClick.add("setOption", [&option] { option.setOption(); });
}

// The run's chart folds out over the card's stars and completion, from a button beside the score's
// caption; the panel's own buttons stay where they are.
void buildChart(World& w, SceneObject& card, ResultFlow& flow) {
  const PanelArt& look = panelArt();
  SceneObject& panel = uiElement(w, "chartPanel", card, {0.5f, 0.5f}, {0, 140}, {900, 700});
  panel.addComponent<engine::Image>(look.chartBack);
  auto& chart = panel.addComponent<RunChart>();
  chart.panel = &panel;
  chart.mark = look.chartMark;
  label(w, "title", panel, {0, 290}, {900, 80}, "RUN CHART", 56);
  chart.strip = &uiElement(w, "strip", panel, {0.5f, 0.5f}, {0, 120},
                           {RunChart::kStripWidth, RunChart::kStripHeight});
  chart.counts = &label(w, "counts", panel, {0, -30}, {900, 70}, "", 46);
  // The legend: a swatch of each mark's colour with its name, in two rows of three.
  const std::pair<const char*, Color> legend[] = {
      {"Perfect", palette::kPerfect},   {"Good", palette::kGo},     {"soda", palette::kSoda},
      {"missed", palette::kTextLocked}, {"fever", palette::kFever}, {"fall", palette::kLike}};
  for (int i = 0; i < 6; ++i) {
    const vec2 at{-300.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? -120.0f : -190.0f};
    SceneObject& swatch = picture(w, std::string("swatch") + legend[i].first, panel, {0.5f, 0.5f},
                                  at - vec2(80.0f, 0.0f), {36, 36}, look.chartMark);
    swatch.getComponent<engine::Image>()->setColor(legend[i].second);
    textElement(w, std::string("legend") + legend[i].first, panel, at + vec2(40.0f, 0.0f),
                {200, 56}, legend[i].first, 36, palette::kTextSoft, engine::TextAlignment::Left,
                false);
  }
  // The strip runs from the song's start on the left to its end on the right.
  textElement(w, "start", panel, {-330, 40}, {180, 40}, "start", 28, palette::kTextDim,
              engine::TextAlignment::Left, false);
  textElement(w, "end", panel, {330, 40}, {180, 40}, "end", 28, palette::kTextDim,
              engine::TextAlignment::Right, false);
  panel.setActive(false);
  flow.chart = &chart;
  button(w, flow.musicPlayer, "btnChart", card, {0.5f, 0.5f}, {360, 470}, {200, 80},
         look.optionButton, "CHART", "btnChartClick", [&chart] { chart.btnChartClick(); });
}

void buildResult(World& w, SceneObject& canvas, ResultFlow& flow) {
  const PanelArt& look = panelArt();
  SceneObject& panel = fullScreen(w, "panelReplay", canvas, look.shade);
  SceneObject& card = uiElement(w, "card", panel, {0.5f, 0.5f}, {0, 60}, {980, 1300});
  card.addComponent<engine::Image>(look.card);
  flow.songName = &label(w, "txtNameSong", card, {0, 560}, {900, 100}, "", 70);
  label(w, "scoreCaption", card, {0, 470}, {900, 60}, "SCORE", 40, false)
      .setColor(palette::kLavender);
  flow.resultScore = &label(w, "txtScore", card, {0, 365}, {900, 160}, "0", 140);
  buildCompletion(w, card, flow.controller->state());
  flow.againstBest = &label(w, "txtAgainstBest", card, {0, -140}, {900, 60}, "", 44, false);
  flow.againstBest->setColor(palette::kGoldLight);
  buildChart(w, card, flow);
  buildNextSong(w, card, flow);
  buildOptionToggle(w, card, flow.musicPlayer);

  button(w, flow.musicPlayer, "btnHome", panel, {0.5f, 0.0f}, {-300, 200}, {240, 140},
         look.plainButton, "HOME", "btnHomeClick", [&flow] { flow.btnHomeClick(); });
  button(w, flow.musicPlayer, "btnShare", panel, {0.5f, 0.0f}, {0, 200}, {240, 140},
         look.plainButton, "SHARE", "btnShareClick", [&flow] { flow.btnShareClick(); });
  button(w, flow.musicPlayer, "btnReplay", panel, {0.5f, 0.0f}, {300, 200}, {240, 140},
         look.replayButton, "REPLAY", "btnRePlayClick", [&flow] { flow.btnRePlayClick(); });
  flow.resultPanel = &panel;
  panel.setActive(false);
}

}  // namespace

ResultFlow& buildResultPanels(World& w, SceneObject& canvas, const ResultLinks& links) {
  // On the head-up display's object: the interface controller, in two parts.
  auto& flow = links.hud.controller.object().addComponent<ResultFlow>();
  flow.hud = &links.hud.controller;
  flow.controller = &links.controller;
  flow.musicPlayer = links.musicPlayer;
  flow.ads = links.ads;
  flow.hudRoot = &links.hud.root;
  flow.beatTrack = &links.beatTrack;
  buildOffer(w, canvas, flow);
  buildResult(w, canvas, flow);
  SceneObject& notice = uiElement(w, "noVideoNotice", canvas, {0.5f, 0.5f}, {0, -700}, {900, 110});
  notice.addComponent<engine::Image>(panelArt().notice);
  label(w, "text", notice, {0, 0}, {900, 110}, "No video available right now", 48);
  flow.noVideoNotice = &notice;
  notice.setActive(false);
  return flow;
}

}  // namespace scenes
