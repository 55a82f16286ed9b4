// The song list scene, its row templates: a song row and the privacy row. The list controller
// builds one song row per catalogue song between the content's fixed first child and the privacy
// row, fills it in and binds its controls.
#include <string>

#include "art/palette.h"
#include "art/ui_parts.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "song_list/item_song.h"
#include "song_list/list_song_parts.h"
#include "widgets/auto_round.h"
#include "widgets/buttons.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::World;

namespace {

constexpr float kRowWidth = static_cast<float>(ListSongController::kContentWidth);

// The three rank stars, all unearned until the row is filled in.
SceneObject& buildRankStars(World& w, SceneObject& row, ItemSong& item, const ListArt& look) {
  SceneObject& group = uiElement(w, "groupStar", row, {0.5f, 0.5f}, {-160, -68}, {200, 56});
  for (int i = 0; i < 3; ++i)
    item.stars.push_back(imageElement(w, "rank" + std::to_string(i), group,
                                      {-70.0f + 70.0f * static_cast<float>(i), 0.0f}, {56, 56},
                                      look.rowNoStar)
                             .getComponent<engine::Image>());
  return group;
}

// The watch-video label that a locked song shows instead of its stars.
SceneObject& buildWatchVideo(World& w, SceneObject& row, const ListArt& look) {
  SceneObject& video = uiElement(w, "txtViewVideo", row, {0.5f, 0.5f}, {-110, -68}, {300, 56});
  imageElement(w, "videoMark", video, {-122, 0}, {56, 56}, look.videoMark);
  textElement(w, "caption", video, {30, 0}, {230, 50}, "WATCH VIDEO", 30, kListGold,
              engine::TextAlignment::Left);
  video.setActive(false);
  return video;
}

}  // namespace

// A song row: the card (previews the song), the disc with its spinner (previews), the name or the
// lock text, the best score, the rank stars or the watch-video label, the heart and the play
// button with its highlight as first child. Hidden parts are the free look's defaults.
engine::Prefab songRow(SoundManager* clickPlayer) {
  return {"ItemSong", [clickPlayer](World& w, SceneObject* parent) -> SceneObject& {
            const ListArt& look = listArt();
            SceneObject& row = w.createObject("ItemSong", parent);
            row.addComponent<engine::UiRect>(
                engine::vec2(kRowWidth, static_cast<float>(ListSongController::kRowHeight)));
            auto& item = row.addComponent<ItemSong>();

            item.card = &imageButton(w, "btnBgSong", row, {0, 0}, {1000, 236}, look.cardFree);
            item.disc = &imageButton(w, "btnPlayMusic", row, {-385, 0}, {190, 190}, look.discFree);
            item.discSpinner = &item.disc->object().addComponent<AutoRound>();
            item.discSpinner->speed = 120.0f;

            const auto left = engine::TextAlignment::Left;
            item.name =
                &textElement(w, "txtName", row, {-40, 52}, {440, 70}, "", 50, Color::white(), left);
            item.lockedLabel = &textElement(w, "txtLock", row, {-40, 52}, {440, 70}, "LOCKED", 50,
                                            palette::kTextLocked, left);
            item.lockedLabel->object().setActive(false);
            textElement(w, "scoreCaption", row, {-215, -8}, {90, 40}, "BEST", 28, kListLavender,
                        left, false);
            item.bestScore =
                &textElement(w, "txtScore", row, {5, -8}, {350, 50}, "0", 40, kListGold, left);
            item.starGroup = &buildRankStars(w, row, item, look);
            item.plays = &textElement(w, "txtPlays", row, {72, -70}, {235, 40}, "", 24,
                                      kListLavender, left, false);
            item.watchVideo = &buildWatchVideo(w, row, look);

            item.heart = &feedbackImageButton(w, clickPlayer, "btnLike", row, {250, 0}, {100, 100},
                                              look.heartUnliked);
            // Shown on the player's own songs only (the list controller decides).
            item.editButton = &captionedButton(w, clickPlayer, "btnEditBeats", row, {0.5f, 0.5f},
                                               {250, -76}, {124, 50}, look.policyButton, "EDIT");
            item.editButton->object().setActive(false);
            item.playButton = &feedbackImageButton(w, clickPlayer, "btnPlayGame", row, {405, 0},
                                                   {150, 150}, look.playButton);
            item.highlight = &imageElement(w, "highlight", item.playButton->object(), {0, 0},
                                           {190, 190}, look.highlight);
            item.highlight->setActive(false);
            return row;
          }};
}

// The last row: a button that opens the privacy page (bound by the list controller).
engine::Prefab policyRow(SoundManager* clickPlayer) {
  return {"Policy", [clickPlayer](World& w, SceneObject* parent) -> SceneObject& {
            SceneObject& row = w.createObject("Policy", parent);
            row.addComponent<engine::UiRect>(engine::vec2(kRowWidth, kPolicyRowHeight));
            engine::Button& b = feedbackImageButton(w, clickPlayer, "btnPolicy", row, {0, 0},
                                                    {520, 90}, listArt().policyButton);
            textElement(w, "caption", b.object(), {0, 0}, {500, 80}, "Privacy Policy", 34,
                        kListLavender);
            return row;
          }};
}

}  // namespace scenes
