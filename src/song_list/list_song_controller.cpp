#include "song_list/list_song_controller.h"

#include <string>
#include <vector>

#include "catalogue/player_prefs_controller.h"
#include "catalogue/song.h"
#include "catalogue/sound_manager.h"
#include "engine/game_events.h"
#include "engine/input.h"
#include "engine/platform_services.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_rect.h"
#include "engine/world.h"
#include "services/admod_controller.h"
#include "services/send_event_firebase.h"
#include "services/web_address.h"
#include "song_list/item_song.h"
#include "widgets/auto_round.h"

namespace {

constexpr int kRunSceneIndex = 2;
constexpr const char* kLogPrefix = "ListSongController: ";

void setSprite(engine::Button* button, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!button) return;
  if (auto* image = button->object().getComponent<engine::Image>()) image->sprite = sprite;
}

void setShown(engine::SceneObject* object, bool shown) {
  if (object) object->setActive(shown);
}

engine::SceneObject* objectOf(engine::Component* component) {
  return component ? &component->object() : nullptr;
}

engine::SceneObject* highlightOf(const ItemSong& row) {
  return row.btnPlayGame ? row.btnPlayGame->object().child(0) : nullptr;
}

AutoRound* spinnerOf(const ItemSong& row) {
  return row.btnPlayMusic ? row.btnPlayMusic->object().getComponent<AutoRound>() : nullptr;
}

}  // namespace

void ListSongController::onStart() {
  loadSong();
  if (SoundManager::Instance) SoundManager::Instance->idOldPlaying = -1;
  const int chosen = PlayerPrefsController::MusicPlay();
  const Song* selected = song(chosen);
  if (!selected)
    log().write(std::string(kLogPrefix) + "the stored song to play, " + std::to_string(chosen) +
                ", is not in the catalogue of " + std::to_string(songCount()) + " songs");
  if (txtShowNameSong && selected) txtShowNameSong->text = selected->s_Name;
  // A play tap before the preview starts stops the music: the preview must not start after it.
  pendingPreview_ = startRoutine(delayPlayMusic());
  if (SoundManager::Instance) SoundManager::Instance->addPendingStart(pendingPreview_);
  const int rank = PlayerPrefsController::getRankMusic(chosen);
  for (int i = 0; i < 3; ++i)
    if (i < rank && rankUiTop[static_cast<std::size_t>(i)])
      rankUiTop[static_cast<std::size_t>(i)]->sprite = starTop;
}

void ListSongController::onFrame() {
  if (input().keyHeld(engine::Key::Back)) world().platform().quit();
}

engine::Routine ListSongController::delayPlayMusic() {
  co_await engine::waitSeconds(0.3);
  // A song's row comes after the fixed first child; a stored song outside the catalogue (any
  // int, from a damaged store) has none.
  const int chosen = PlayerPrefsController::MusicPlay();
  if (ItemSong* row = chosen >= 0 && chosen < songCount() ? rowAt(chosen + 1) : nullptr)
    btnPlayMusicClick(*row);
}

void ListSongController::loadSong() {
  if (!content) {
    log().write(std::string(kLogPrefix) + "content is not set, so no song rows are built");
    return;
  }
  // Rows of an earlier build go now, not at the end of the frame, so that the new rows take
  // their child indices at once.
  std::vector<engine::SceneObject*> old(content->children().begin(), content->children().end());
  for (std::size_t i = 1; i < old.size(); ++i) {
    old[i]->setActive(false);
    old[i]->setParent(nullptr, false);
    world().destroy(*old[i]);
  }

  const int n = songCount();
  if (!itemSong && n > 0)
    log().write(std::string(kLogPrefix) +
                "the row template itemSong is not set, so no song rows "
                "are built");
  for (int i = 0; itemSong && i < n; ++i) {
    engine::SceneObject& row = world().instantiate(itemSong, content);
    auto* item = row.getComponent<ItemSong>();
    if (!item) {
      log().write(std::string(kLogPrefix) + "the row template \"" + itemSong.name +
                  "\" has no ItemSong; song " + std::to_string(i) + " has an empty row");
      continue;
    }
    item->idsong = i;
    setUpRow(*item, true);
  }
  if (policy) {
    engine::SceneObject& row = world().instantiate(policy, content);
    if (auto* button = row.getComponentInChildren<engine::Button>())
      button->onClick.add("PrivatePolicy", [this] { PrivatePolicy(); });
  }
  if (auto* rect = content->getComponent<engine::UiRect>()) {
    rect->setSize(
        {static_cast<float>(kContentWidth), static_cast<float>(n * kRowHeight + kContentExtra)});
    rect->setPivot({0.5f, 1.0f});
  }
}

void ListSongController::setUpRow(ItemSong& item, bool bind) {
  const int s = item.idsong;
  const bool ad = PlayerPrefsController::getTypeMusic(s) == TypeSong::Ad;
  if (item.btnPlayMusic)
    if (auto* disc = item.btnPlayMusic->object().getComponent<engine::Image>())
      disc->setColor(ad || discTints.empty()
                         ? engine::Color::white()
                         : discTints[static_cast<std::size_t>(s) % discTints.size()]);
  if (ad) {
    setSprite(item.btnPlayMusic, spCdRewars);
    setSprite(item.btnPlayGame, spBtnRewars);
    setShown(item.groupStar, false);
    setShown(item.txtViewVideo, true);
    setSprite(item.btnBgSong, spBgSongVideo);
  } else {
    setSprite(item.btnPlayMusic, spCD);
    setSprite(item.btnPlayGame, spBtnPlay);
    setSprite(item.btnBgSong, spBgSongChose);
    setShown(item.groupStar, true);
    setShown(item.txtViewVideo, false);
  }
  if (bind) bindRow(item);

  const Song* record = song(s);
  if (item.txtName) item.txtName->text = record ? record->s_Name : "";
  if (item.txtScore)
    item.txtScore->text = std::to_string(PlayerPrefsController::getHigScoreMusic(s));
  setSprite(item.btnLike, PlayerPrefsController::getLikeMusic(s) ? spHeartLike : spHeartNolike);
  if (!record || !record->hasPlayableAudio()) {
    setShown(item.txtViewVideo, false);
    setShown(objectOf(item.txtName), false);
    setShown(objectOf(item.txtLock), true);
  }
  const int rank = PlayerPrefsController::getRankMusic(s);
  for (int i = 0; i < rank && i < static_cast<int>(item.rank.size()); ++i) {
    if (engine::Image* image = item.rank[static_cast<std::size_t>(i)]) {
      image->sprite = star;
      image->setNativeSize();
    }
  }
}

// Each control is bound to its handler by name and the row's catalogue index, so a tool can tap
// "btnPlayClick" of song 3 as a player would.
void ListSongController::bindRow(ItemSong& item) {
  const int s = item.idsong;
  ItemSong* row = &item;
  // The player's own choice of preview wins over the one the list starts by itself.
  auto preview = [this, row] {
    stopRoutine(pendingPreview_);
    btnPlayMusicClick(*row);
  };
  if (item.btnPlayMusic) item.btnPlayMusic->onClick.add("btnPlayMusicClick", s, preview);
  if (item.btnBgSong) item.btnBgSong->onClick.add("btnPlayMusicClick", s, preview);
  if (item.btnLike)
    item.btnLike->onClick.add("btnLikeClick", s, [this, row] { btnLikeClick(*row); });
  if (item.btnPlayGame)
    item.btnPlayGame->onClick.add("btnPlayClick", s, [this, row] { btnPlayClick(*row); });
}

void ListSongController::btnPlayMusicClick(ItemSong& item) {
  // The value names the song selected before this press.
  SendEventFirebase::sendEvent1Param(
      "button_click", "btnPlayMusicClick_idsong_" + std::to_string(idSongPlay), "success");
  idSongPlay = item.idsong;
  const Song* record = song(idSongPlay);
  if (record && record->hasPlayableAudio()) {
    if (idSongPlay + 1 != indexOldRound)
      if (ItemSong* old = rowAt(indexOldRound == 0 ? 1 : indexOldRound)) resetRow(*old);
    if (SoundManager::Instance) SoundManager::Instance->PlayMusic(idSongPlay, true);
    if (txtShowNameSong) txtShowNameSong->text = record->s_Name;
    setShown(highlightOf(item), true);
    if (AutoRound* spinner = spinnerOf(item)) spinner->isRound = true;
    indexOldRound = idSongPlay + 1;
  }
  showTopStars(idSongPlay);
}

void ListSongController::resetRow(ItemSong& row) {
  if (AutoRound* spinner = spinnerOf(row)) spinner->isRound = false;
  setShown(highlightOf(row), false);
  if (row.btnPlayMusic) row.btnPlayMusic->object().setRotation(engine::identityRotation());
}

void ListSongController::btnLikeClick(ItemSong& item) {
  idSongPlay = item.idsong;
  if (PlayerPrefsController::getLikeMusic(idSongPlay)) {
    PlayerPrefsController::setLikeMusic(idSongPlay, 0);
    setSprite(item.btnLike, spHeartNolike);
  } else {
    PlayerPrefsController::setLikeMusic(idSongPlay, 1);
    setSprite(item.btnLike, spHeartLike);
  }
}

void ListSongController::btnPlayClick(ItemSong& item) {
  SendEventFirebase::sendEvent1Param("button_click", "btnPlayClick", "success");
  idSongPlay = item.idsong;
  const Song* record = song(idSongPlay);
  if (!record) {
    log().write(std::string(kLogPrefix) + "song " + std::to_string(idSongPlay) +
                " is not in the catalogue");
  } else if (!record->hasPlayableAudio()) {
    log().write(std::string(kLogPrefix) + "song " + std::to_string(idSongPlay) + " \"" +
                record->s_Name + "\" cannot be played: " +
                (record->errors.empty() ? "it has no audio" : record->errors.front()));
  } else if (PlayerPrefsController::getTypeMusic(idSongPlay) == TypeSong::Default) {
    PlayerPrefsController::setMusicPlay(idSongPlay);
    playGame();
  } else {
    // The reward unlocks the song the video was asked for, whatever is selected when it pays.
    songForVideo_ = idSongPlay;
    AdmodController* ads = AdmodController::instance;
    const bool ready = ads && ads->rewardedReady();
    if (ads)
      ads->ShowWitchCallback(*this, &ListSongController::OnCompleteVideoAds,
                             &ListSongController::onCompleteFailed);
    if (!ready) showNotice(kNoVideoNotice);
  }
  showTopStars(idSongPlay);
}

void ListSongController::btnCenterClick() {
  SendEventFirebase::sendEvent1Param("button_click", "btnCenterClick", "success");
  const int chosen = PlayerPrefsController::MusicPlay();
  const Song* record = song(chosen);
  if (!record || !record->hasPlayableAudio()) {
    log().write(std::string(kLogPrefix) + "the stored song to play, " + std::to_string(chosen) +
                ", " + (record ? "cannot be played" : "is not in the catalogue") +
                "; pick a song from the list");
    return;
  }
  playGame();
}

void ListSongController::playGame() {
  if (SoundManager::Instance) SoundManager::Instance->StopMusic();
  startRoutine(delayLoadScene());
}

engine::Routine ListSongController::delayLoadScene() {
  setShown(panelLoadding, true);
  co_await engine::waitSeconds(1.0);
  world().scenes().loadScene(kRunSceneIndex);
}

void ListSongController::OnCompleteVideoAds() {
  activeSong(songForVideo_ >= 0 ? songForVideo_ : idSongPlay);
}

void ListSongController::onCompleteFailed() {
  log().write("onCompleteFailed");
}

void ListSongController::activeSong(int songIndex) {
  PlayerPrefsController::setTypeMusic(songIndex, TypeSong::Default);
  events().report("unlock", {{"song", engine::event::integer(songIndex)}});
  if (!content) return;
  for (std::size_t k = 1; k < content->childCount(); ++k) {
    auto* row = content->child(k)->getComponent<ItemSong>();
    if (row && row->idsong == songIndex) setUpRow(*row, false);
  }
}

void ListSongController::PrivatePolicy() {
  std::string url = privacyUrl;
  if (url.empty() && AdmodController::instance)
    url = AdmodController::instance->deployment.privacyPolicyUrl;
  if (std::string problem = webAddressProblem(url); !problem.empty()) {
    log().write(std::string(kLogPrefix) + "the privacy page \"" + url +
                "\" is not opened: " + problem);
    return;
  }
  if (!openWebAddress(world().platform(), url))
    log().write(std::string(kLogPrefix) + "the platform did not open the privacy page " + url);
}

ItemSong* ListSongController::rowAt(int childIndex) const {
  if (!content || childIndex < 0) return nullptr;
  engine::SceneObject* row = content->child(static_cast<std::size_t>(childIndex));
  return row ? row->getComponent<ItemSong>() : nullptr;
}

void ListSongController::showTopStars(int songIndex) {
  const int rank = PlayerPrefsController::getRankMusic(songIndex);
  for (int i = 0; i < 3; ++i)
    if (engine::Image* image = rankUiTop[static_cast<std::size_t>(i)])
      image->sprite = i < rank ? starTop : NostarTop;
}

void ListSongController::showNotice(const std::string& text) {
  if (txtNotice) txtNotice->text = text;
  engine::SceneObject* panel = panelNotice ? panelNotice : objectOf(txtNotice);
  if (!panel) return;
  panel->setActive(true);
  cancelInvoke("hideNotice");
  invoke("hideNotice", kNoticeSeconds, [panel] { panel->setActive(false); });
}

const Song* ListSongController::song(int index) const {
  return SoundManager::Instance ? SoundManager::Instance->song(index) : nullptr;
}

int ListSongController::songCount() const {
  return SoundManager::Instance ? SoundManager::Instance->songCount() : 0;
}
