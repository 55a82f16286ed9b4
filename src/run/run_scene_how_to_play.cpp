// The run scene: the first run's how-to-play card, shown when the character lands instead of the
// tap-to-play panel (which it opens when closed), so that the run's timing and the fever hint's
// freeze stay as they are. Shown once, on the tutorial run, when the session offers it; and the
// song's title over the intro flight.
#include "art/art.h"
#include "art/palette.h"
#include "art/ui_parts.h"
#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/app_services.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "game/first_run_help.h"
#include "run/run_scene_parts.h"
#include "widgets/buttons.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::World;

namespace {

using SpritePtr = std::shared_ptr<engine::Sprite>;

struct HowToPlayArt {
  SpritePtr shade = art::sprite("howToPlayShade", palette::kShade.withAlpha(0.75f), 4, 4);
  SpritePtr card = art::shadowedPanel("howToPlayCard", palette::kPanel.withAlpha(0.97f), 240, 300,
                                      7.0f, palette::kPanelEdge, 1.2f, 6.0f);
  SpritePtr gotIt = art::buttonFace("btnHowToPlay", palette::kAccent, 300, 70);
  SpritePtr star = art::starIcon("howToPlayStar", palette::kStar, 64);
  SpritePtr drag = art::disc("howToPlayDrag", palette::kAccentLight, 64);
  SpritePtr soda = art::disc("howToPlaySoda", palette::kSoda, 64);
  SpritePtr dancer = art::disc("howToPlayDancer", palette::kKnock, 64);
};

const HowToPlayArt& howToPlayArt() {
  static const HowToPlayArt look;
  return look;
}

// What a first-time player needs before the tap: one line each, with its mark.
struct HintLine {
  SpritePtr HowToPlayArt::*mark;
  const char* text;
};
constexpr HintLine kHints[] = {
    {&HowToPlayArt::drag, "Drag, the arrows or a stick steer the runner"},
    {&HowToPlayArt::star, "Catch each star on its beat: it scores and fills the meter"},
    {&HowToPlayArt::soda, "A soda can shields you from one dancer"},
    {&HowToPlayArt::dancer, "Dancers knock you out, except in fever"},
};

}  // namespace

SceneObject* buildHowToPlay(World& w, SceneObject& canvas, SceneObject& tapToPlay,
                            SoundManager* clickPlayer) {
  const FirstRunHelp* help = w.appServices().find<FirstRunHelp>();
  // The tutorial run is the one before the fever hint has been seen.
  const bool tutorial = !w.settings().hasKey(prefs_key::kLandau);
  if (!help || !help->offered || !tutorial || PlayerPrefsController::howToPlayShown())
    return nullptr;
  const HowToPlayArt& look = howToPlayArt();
  SceneObject& panel = uiElement(w, "panelHowToPlay", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  panel.getComponent<engine::UiRect>()->stretchToParent();
  panel.addComponent<engine::Image>(look.shade);  // takes every tap: the run is not started
  SceneObject& card = uiElement(w, "card", panel, {0.5f, 0.5f}, {0, 60}, {960, 1200});
  card.addComponent<engine::Image>(look.card);
  label(w, "title", card, {0, 460}, {880, 120}, "HOW TO PLAY", 90);
  float y = 260.0f;
  for (const HintLine& hint : kHints) {
    picture(w, "mark", card, {0.5f, 0.5f}, {-370, y}, {90, 90}, look.*hint.mark);
    textElement(w, "hint", card, {60, y}, {700, 150}, hint.text, 44, palette::kTextSoft,
                engine::TextAlignment::Left, false);
    y -= 170.0f;
  }
  button(w, clickPlayer, "btnHowToPlay", card, {0.5f, 0.5f}, {0, -460}, {560, 150}, look.gotIt,
         "GOT IT", "btnHowToPlayClick", [&panel, &tapToPlay] {
           PlayerPrefsController::setHowToPlayShown();
           panel.setActive(false);
           tapToPlay.setActive(true);
         });
  panel.setActive(false);
  return &panel;
}

SceneObject& buildIntroTitle(World& w, SceneObject& canvas, const SoundManager* musicPlayer) {
  const Song* song = musicPlayer ? musicPlayer->song(PlayerPrefsController::MusicPlay()) : nullptr;
  SceneObject& title = uiElement(w, "introTitle", canvas, {0.5f, 1.0f}, {0, -420}, {1000, 140});
  textElement(w, "txtIntroTitle", title, {0, 0}, {1000, 140}, song ? song->s_Name : "", 84,
              Color::white());
  return title;
}

}  // namespace scenes
