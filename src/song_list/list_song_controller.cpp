/*
 * Builds the rows of the song list and carries out what their buttons ask: preview, like, edit,
 * play or unlock by video. loadSong fills rows_ so that a position in it is the catalogue index,
 * while buildRow, setUpRow and bindRow make, dress and wire one row. Songs come from musicPlayer,
 * locks, likes and ranks from PlayerPrefsController, so an unlock is stored first and the row then
 * dressed again from it. selectedSong_ follows the last preview, like or play press and
 * spinningSong_ the last preview that started, so the two can differ.
 */
#include "song_list/list_song_controller.h"

#include <ctime>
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
#include "engine/ui_scroll.h"
#include "engine/world.h"
#include "game/scene_indices.h"
#include "services/admod_controller.h"
#include "services/send_event_firebase.h"
#include "services/web_address.h"
#include "song_list/cover_disc.h"
#include "song_list/item_song.h"
#include "song_list/song_plays.h"
#include "widgets/auto_round.h"
#include "widgets/settings_panel.h"

namespace {

constexpr int kRunSceneIndex = 2;
constexpr const char* kLogPrefix = "ListSongController: ";

// Does nothing for a missing button or one without an Image on its own object, so a row template
// may leave parts out.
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

}  // namespace

// The rows are built first, because the delayed preview finds its song through them.
void ListSongController::onStart() {
  loadSong();
  if (musicPlayer) musicPlayer->forgetSongHandedOver();
  const int chosen = PlayerPrefsController::MusicPlay();
  const Song* selected = song(chosen);
  if (!selected)
    log().write(std::string(kLogPrefix) + "the stored song to play, " + std::to_string(chosen) +
                ", is not in the catalogue of " + std::to_string(songCount()) + " songs");
  if (selectedTitle && selected) selectedTitle->text = selected->s_Name;
  // A play tap before the preview starts stops the music: the preview must not start after it.
  delayedPreview_ = startRoutine(delayPlayMusic());
  if (musicPlayer) musicPlayer->addPendingStart(delayedPreview_);
  const int rank = PlayerPrefsController::getRankMusic(chosen);
  // Only lights stars: those beyond the rank keep the sprite they came with, whereas showTopStars
  // sets both kinds.
  for (int i = 0; i < 3; ++i)
    if (i < rank && topStars[static_cast<std::size_t>(i)])
      topStars[static_cast<std::size_t>(i)]->sprite = looks.topStarSprite;
}

void ListSongController::onFrame() {
  // Over the settings or the folder browser the back key closes them (they read it), not the
  // game (the settings panel steps after this controller).
  if (settingsPanel && settingsPanel->isOpen()) return;
  // An optional callback: when none is set, the browser counts as closed.
  if (folderBrowserOpen && folderBrowserOpen()) return;
  if (input().keyHeld(engine::Key::Back)) world().platform().quit();
  // The arrows and a gamepad's d-pad walk the list: the next or previous song previews, as a
  // tap on its row would, and the list scrolls along by a row.
  if (input().keyHeld(engine::Key::Down)) selectNeighbour(1);
  if (input().keyHeld(engine::Key::Up)) selectNeighbour(-1);
}

// Calls the handler directly and not through the row's click binding, which would stop this very
// routine. The stored song is read after the wait, so a change made in the meantime counts.
engine::Routine ListSongController::delayPlayMusic() {
  co_await engine::waitSeconds(0.3);
  // A stored song outside the catalogue (any int, from a damaged store) has no row.
  if (ItemSong* stored = row(PlayerPrefsController::MusicPlay())) btnPlayMusicClick(*stored);
}

// Can run again at any time: the old rows go first, then all are built anew in catalogue order,
// and the privacy row comes last.
void ListSongController::loadSong() {
  if (!listContent) {
    log().write(std::string(kLogPrefix) + "content is not set, so no song rows are built");
    return;
  }
  removeBuiltRows();

  const int count = songCount();
  if (!songRowTemplate && count > 0)
    log().write(std::string(kLogPrefix) +
                "the row template itemSong is not set, so no song rows "
                "are built");
  for (int i = 0; songRowTemplate && i < count; ++i) buildRow(i);
  // The previous privacy row was destroyed with the other built rows, so the pointer must not
  // outlive it when no template is set.
  privacyRow_ = nullptr;
  if (privacyRowTemplate) {
    engine::SceneObject& made = world().instantiate(privacyRowTemplate, listContent);
    builtRows_.push_back(&made);
    privacyRow_ = &made;
    if (auto* button = made.getComponentInChildren<engine::Button>())
      button->onClick.add("PrivatePolicy", [this] { PrivatePolicy(); });
  }
  // Comes after the rows, and also when none were built, so the content's height always follows
  // the catalogue.
  sizeContent();
}

void ListSongController::buildRow(int songIndex) {
  engine::SceneObject& made = world().instantiate(songRowTemplate, listContent);
  builtRows_.push_back(&made);
  auto* item = made.getComponent<ItemSong>();
  // A null is stored too. Leaving it out would shift the later rows, and row() and selectNeighbour
  // would reach the wrong song.
  rows_.push_back(item);
  if (!item) {
    log().write(std::string(kLogPrefix) + "the row template \"" + songRowTemplate.name +
                "\" has no ItemSong; song " + std::to_string(songIndex) + " has an empty row");
    return;
  }
  item->song = songIndex;
  // `true` also binds the buttons, which happens once in a row's life; activeSong passes false
  // later to redress it alone.
  setUpRow(*item, true);
  // A song removed while the game runs keeps its index, without a row to show.
  if (const Song* record = song(songIndex); record && record->removed) made.setActive(false);
}

// Counts an index without a record as shown, just as buildRow hides only rows whose record says
// removed. The two must agree, or the content's height would not match the rows.
int ListSongController::shownRowCount() const {
  int shown = 0;
  for (int i = 0; i < songCount(); ++i)
    if (const Song* record = song(i); !record || !record->removed) ++shown;
  return shown;
}

void ListSongController::sizeContent() {
  if (auto* rect = listContent->getComponent<engine::UiRect>()) {
    rect->setSize({static_cast<float>(kContentWidth),
                   static_cast<float>(shownRowCount() * kRowHeight + kContentExtra)});
    // A pivot of 1 in y is the top edge, so a change of height moves the foot and not the rows.
    rect->setPivot({0.5f, 1.0f});
  }
}

// Builds only the indices past the end of rows_, so the catalogue must grow at its end; rows
// already there keep their state, their bindings and the preview that is running.
void ListSongController::addNewSongRows() {
  if (!listContent || !songRowTemplate) return;
  // The content hangs from its top, so growing it at the foot leaves the rows in view in place.
  for (int i = static_cast<int>(rows_.size()); i < songCount(); ++i) {
    buildRow(i);
    // A new row is made after the privacy row, so it takes over that row's place and the privacy
    // row stays last.
    if (privacyRow_) builtRows_.back()->setSiblingIndex(privacyRow_->siblingIndex());
  }
  sizeContent();
}

void ListSongController::removeBuiltRows() {
  // They go now, not at the end of the frame, so that the new rows stand in their places at once.
  for (engine::SceneObject* made : builtRows_) {
    made->setActive(false);
    made->setParent(nullptr, false);
    world().destroy(*made);
  }
  builtRows_.clear();
  // These pointers led into the objects just destroyed, so both lists are emptied together.
  rows_.clear();
}

// Dresses a row from the stored state. Both branches below set the same parts, each showing what
// the other hides, so a second call can turn a locked row into a free one.
void ListSongController::setUpRow(ItemSong& item, bool bind) {
  const int songIndex = item.song;
  const bool locked = PlayerPrefsController::getTypeMusic(songIndex) == TypeSong::Ad;
  // Tints repeat through the list: with 4 of them, song 6 gets tint 2. The empty check also keeps
  // the remainder from dividing by zero.
  if (item.disc)
    if (auto* discImage = item.disc->object().getComponent<engine::Image>())
      discImage->setColor(
          locked || looks.discTints.empty()
              ? engine::Color::white()
              : looks.discTints[static_cast<std::size_t>(songIndex) % looks.discTints.size()]);
  if (locked) {
    setSprite(item.disc, looks.videoDiscSprite);
    setSprite(item.playButton, looks.videoPlaySprite);
    setShown(item.starGroup, false);
    setShown(item.watchVideo, true);
    setSprite(item.card, looks.videoCardSprite);
  } else {
    setSprite(item.disc, looks.discSprite);
    setSprite(item.playButton, looks.playSprite);
    setSprite(item.card, looks.freeCardSprite);
    setShown(item.starGroup, true);
    setShown(item.watchVideo, false);
  }
  if (bind) bindRow(item);

  const Song* record = song(songIndex);
  // Must follow the branches above, because a cover replaces the plain disc's sprite and its tint.
  if (!locked && record) showCover(item, *record);
  setShown(objectOf(item.editButton), record && record->progressKey >= 0);
  if (item.name) item.name->text = record ? record->s_Name : "";
  const SongPlays plays = playsOf(songIndex, record);
  if (item.bestScore) item.bestScore->text = std::to_string(plays.bestScore);
  if (item.plays) item.plays->text = playsLine(plays, std::time(nullptr));
  setSprite(item.heart, PlayerPrefsController::getLikeMusic(songIndex) ? looks.likedHeartSprite
                                                                       : looks.unlikedHeartSprite);
  // Overrides what was shown above: without audio a video would unlock nothing playable, so its
  // label goes and the name gives way to the locked label.
  if (!record || !record->hasPlayableAudio()) {
    setShown(item.watchVideo, false);
    setShown(objectOf(item.name), false);
    setShown(objectOf(item.lockedLabel), true);
  }
  const int rank = plays.bestStars;
  // Stops at the stars the row has, even if the rank is higher. Stars beyond the rank are left as
  // the template made them.
  for (int i = 0; i < rank && i < static_cast<int>(item.stars.size()); ++i) {
    if (engine::Image* star = item.stars[static_cast<std::size_t>(i)]) {
      star->sprite = looks.rowStarSprite;
      star->setNativeSize();
    }
  }
}

// A free song with a cover shows it on its disc; a cover that cannot be shown leaves the plain
// disc, and the log says why once.
void ListSongController::showCover(ItemSong& item, const Song& record) {
  if (record.cover.empty() || !item.disc) return;
  // A reference to the shared entry, not a copy, so `reported` lasts when the list is rebuilt. Two
  // songs with the same bad cover give one log line, naming the first.
  CoverDisc& cover = coverDisc(record.cover);
  if (!cover.sprite) {
    if (!cover.reported)
      log().write(std::string(kLogPrefix) + "warning: song " + std::to_string(item.song) + " \"" +
                  record.s_Name + "\" keeps its plain disc: " + cover.error);
    cover.reported = true;
    return;
  }
  setSprite(item.disc, cover.sprite);
  // The tint setUpRow chose for the plain disc would colour the cover, and white leaves it as it
  // is.
  if (auto* discImage = item.disc->object().getComponent<engine::Image>())
    discImage->setColor(engine::Color::white());
}

// Each control is bound to its handler by name and the row's catalogue index, so a tool can tap
// "btnPlayClick" of song 3 as a player would.
void ListSongController::bindRow(ItemSong& item) {
  // The index is fixed in the binding's name, while the handlers read item.song through the
  // pointer. So a row's `song` must be set before this and not change afterwards, and the row must
  // outlive its buttons.
  const int songIndex = item.song;
  ItemSong* bound = &item;
  // The player's own choice of preview wins over the one the list starts by itself.
  auto preview = [this, bound] {
    stopRoutine(delayedPreview_);
    btnPlayMusicClick(*bound);
  };
  if (item.disc) item.disc->onClick.add("btnPlayMusicClick", songIndex, preview);
  if (item.card) item.card->onClick.add("btnPlayMusicClick", songIndex, preview);
  if (item.editButton)
    item.editButton->onClick.add("btnEditBeatsClick", songIndex,
                                 [this, bound] { btnEditBeatsClick(*bound); });
  if (item.heart)
    item.heart->onClick.add("btnLikeClick", songIndex, [this, bound] { btnLikeClick(*bound); });
  if (item.playButton)
    item.playButton->onClick.add("btnPlayClick", songIndex,
                                 [this, bound] { btnPlayClick(*bound); });
}

// The song is stored before the scene is loaded, since the index is not passed to loadScene.
void ListSongController::btnEditBeatsClick(ItemSong& item) {
  PlayerPrefsController::setBeatMapSong(item.song);
  if (musicPlayer) musicPlayer->StopMusic();
  world().scenes().loadScene(scenes::kBeatMapScene);
}

void ListSongController::btnPlayMusicClick(ItemSong& item) {
  // The value names the song selected before this press.
  SendEventFirebase::sendEvent1Param(
      "button_click", "btnPlayMusicClick_idsong_" + std::to_string(selectedSong_), "success");
  selectedSong_ = item.song;
  const Song* record = song(selectedSong_);
  // A song without audio still becomes the selected one and shows its stars, but the music, the
  // title and the spinning row stay with the song before.
  if (record && record->hasPlayableAudio()) {
    // Before any row has spun, the first row is the one put back.
    if (selectedSong_ != spinningSong_)
      if (ItemSong* old = row(spinningSong_ < 0 ? 0 : spinningSong_)) resetRow(*old);
    if (musicPlayer) musicPlayer->PlayMusic(selectedSong_, true);
    if (selectedTitle) selectedTitle->text = record->s_Name;
    setShown(item.highlight, true);
    if (item.discSpinner) item.discSpinner->startSpinning();
    // Set only once a preview has started, so the next press knows which row to put back. Pressing
    // the same row again skips the reset, and its disc keeps its angle.
    spinningSong_ = selectedSong_;
  }
  showTopStars(selectedSong_);
}

// Undoes what a preview did to the row: stops the disc, hides the ring and turns the disc upright
// again.
void ListSongController::resetRow(ItemSong& item) {
  if (item.discSpinner) item.discSpinner->stopSpinning();
  setShown(item.highlight, false);
  if (item.disc) item.disc->object().setRotation(engine::identityRotation());
}

// Stores the new flag and changes the heart at once, without dressing the whole row again.
void ListSongController::btnLikeClick(ItemSong& item) {
  selectedSong_ = item.song;
  if (PlayerPrefsController::getLikeMusic(selectedSong_)) {
    PlayerPrefsController::setLikeMusic(selectedSong_, 0);
    setSprite(item.heart, looks.unlikedHeartSprite);
  } else {
    PlayerPrefsController::setLikeMusic(selectedSong_, 1);
    setSprite(item.heart, looks.likedHeartSprite);
  }
}

// The order of the checks matters: audio is tested before the lock, so a locked song that cannot
// be played does not ask for a video.
void ListSongController::btnPlayClick(ItemSong& item) {
  SendEventFirebase::sendEvent1Param("button_click", "btnPlayClick", "success");
  selectedSong_ = item.song;
  const Song* record = song(selectedSong_);
  if (!record) {
    log().write(std::string(kLogPrefix) + "song " + std::to_string(selectedSong_) +
                " is not in the catalogue");
  } else if (!record->hasPlayableAudio()) {
    log().write(std::string(kLogPrefix) + "song " + std::to_string(selectedSong_) + " \"" +
                record->s_Name + "\" cannot be played: " +
                (record->errors.empty() ? "it has no audio" : record->errors.front()));
  } else if (PlayerPrefsController::getTypeMusic(selectedSong_) == TypeSong::Default) {
    PlayerPrefsController::setMusicPlay(selectedSong_);
    playGame();
  } else {
    // The reward unlocks the song the video was asked for, whatever is selected when it pays.
    songAwaitingVideo_ = selectedSong_;
    // Read before the call below, so that whatever showing the video does to its readiness cannot
    // change the answer. The callbacks are handed over in either case, and the notice is added
    // when no video was ready or there is no ad service.
    const bool ready = adService && adService->rewardedReady();
    if (adService)
      adService->ShowWitchCallback(*this, &ListSongController::OnCompleteVideoAds,
                                   &ListSongController::onCompleteFailed);
    if (!ready) showNotice(kNoVideoNotice);
  }
  showTopStars(selectedSong_);
}

// Goes by the song in the preferences, not by selectedSong_. That number may lie outside the
// catalogue or name a song without audio, so it is checked here before the scene changes.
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

// The music stops at once, while the scene follows a second later through the routine.
void ListSongController::playGame() {
  if (musicPlayer) musicPlayer->StopMusic();
  startRoutine(delayLoadScene());
}

// The wait gives the loading panel frames in which to be drawn before the scene is replaced.
engine::Routine ListSongController::delayLoadScene() {
  setShown(loadingPanel, true);
  co_await engine::waitSeconds(1.0);
  world().scenes().loadScene(kRunSceneIndex);
}

// A reward that comes when no row has asked for a video goes to the selected song.
void ListSongController::OnCompleteVideoAds() {
  activeSong(songAwaitingVideo_ >= 0 ? songAwaitingVideo_ : selectedSong_);
}

void ListSongController::onCompleteFailed() {
  log().write("onCompleteFailed");
}

// The new type is stored first, because setUpRow reads it from the preferences to choose the free
// look. The bindings stay: btnPlayClick reads the type at each press, so the same button now
// plays.
void ListSongController::activeSong(int songIndex) {
  PlayerPrefsController::setTypeMusic(songIndex, TypeSong::Default);
  events().report("unlock", {{"song", engine::event::integer(songIndex)}});
  for (ItemSong* item : rows_)
    if (item && item->song == songIndex) setUpRow(*item, false);
}

// The controller's own address wins and the ad service's is the fallback. With neither, the empty
// address goes through the same check as any other.
void ListSongController::PrivatePolicy() {
  std::string url = privacyUrl;
  if (url.empty() && adService) url = adService->deployment.privacyPolicyUrl;
  if (std::string problem = webAddressProblem(url); !problem.empty()) {
    log().write(std::string(kLogPrefix) + "the privacy page \"" + url +
                "\" is not opened: " + problem);
    return;
  }
  if (!openWebAddress(world().platform(), url))
    log().write(std::string(kLogPrefix) + "the platform did not open the privacy page " + url);
}

// Null both for an index outside the list and for a row whose template had no ItemSong, so callers
// must test the result.
ItemSong* ListSongController::row(int song) const {
  if (song < 0 || static_cast<std::size_t>(song) >= rows_.size()) return nullptr;
  return rows_[static_cast<std::size_t>(song)];
}

// Sets the lit and the unlit stars alike, so moving from a song of rank 3 to one of rank 1 turns
// two off.
void ListSongController::showTopStars(int songIndex) {
  const int rank = PlayerPrefsController::getRankMusic(songIndex);
  for (int i = 0; i < 3; ++i)
    if (engine::Image* star = topStars[static_cast<std::size_t>(i)])
      star->sprite = i < rank ? looks.topStarSprite : looks.topNoStarSprite;
}

void ListSongController::showNotice(const std::string& text) {
  if (noticeText) noticeText->text = text;
  engine::SceneObject* panel = noticePanel ? noticePanel : objectOf(noticeText);
  if (!panel) return;
  panel->setActive(true);
  // Without this, the timer of an earlier notice would hide the new one too soon.
  cancelInvoke("hideNotice");
  invoke("hideNotice", kNoticeSeconds, [panel] { panel->setActive(false); });
}

// Without a music player there are no records, and songCount gives 0 to match, so loadSong builds
// no song rows.
const Song* ListSongController::song(int index) const {
  return musicPlayer ? musicPlayer->song(index) : nullptr;
}

int ListSongController::songCount() const {
  return musicPlayer ? musicPlayer->songCount() : 0;
}

SongPlays ListSongController::playsOf(int songIndex, const Song* record) const {
  std::vector<engine::RunRecord> runs;
  // Runs are looked up by progressKey where the song has one and by catalogue index otherwise.
  // With no history the list stays empty, and songPlays gets just the stored score and rank.
  if (engine::RunHistory* history = world().settings().history())
    runs = history->runs(record && record->progressKey >= 0 ? record->progressKey : songIndex);
  return songPlays(runs, PlayerPrefsController::getHigScoreMusic(songIndex),
                   PlayerPrefsController::getRankMusic(songIndex));
}

void ListSongController::selectNeighbour(int direction) {
  // Before any preview, down starts from -1 and so reaches song 0, while up starts from 0 and ends
  // at once. Afterwards both start from the spinning song.
  const int from = spinningSong_ < 0 ? (direction > 0 ? -1 : 0) : spinningSong_;
  for (int i = from + direction; i >= 0 && i < static_cast<int>(rows_.size()); i += direction) {
    ItemSong* item = rows_[static_cast<std::size_t>(i)];
    const Song* record = song(i);
    // Passes over rows that are hidden, missing or without audio: from song 3, with song 4
    // removed, down previews song 5. When none is left in that direction, nothing changes.
    if (!item || !item->object().activeSelf() || !record || !record->hasPlayableAudio()) continue;
    btnPlayMusicClick(*item);
    // The scroll view is looked for on the content's parent. The list moves by one row's height
    // for each step, however many rows were passed over.
    if (listContent && listContent->parent())
      if (auto* scroll = listContent->parent()->getComponent<engine::ScrollView>())
        scroll->scrollBy({0.0f, static_cast<float>(direction * kRowHeight)});
    return;
  }
}
