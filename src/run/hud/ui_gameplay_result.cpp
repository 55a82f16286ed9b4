// The result flow of the run scene's interface controller: after a first death a continue is
// offered for a rewarded video (3 s without the way out, 3 s with it); the result panel stores
// the best score, shows an interstitial and offers the next song, which can be previewed,
// unlocked by video and played.
#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/game_events.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "run/controller/control_main.h"
#include "run/hud/load_persent.h"
#include "run/hud/ui_gameplay_controller.h"
#include "services/admod_controller.h"
#include "services/send_event_firebase.h"
#include "widgets/auto_round.h"

namespace {

void buttonEvent(const std::string& value) {
  SendEventFirebase::sendEvent1Param("button_click", value, "success");
}

// Gives null when there is no sound manager, so callers need just one check for a song they cannot
// use.
const Song* catalogueSong(int index) {
  return SoundManager::Instance ? SoundManager::Instance->song(index) : nullptr;
}

// The next song can be played, unlocked and previewed from the result panel only with its audio
// and past the catalogue's checks.
bool canPlay(const Song* song) {
  return song && song->hasPlayableAudio();
}

// The stars the completion bar will award: none for a completion of 0, which it never fills.
int rankFor(float completion) {
  return completion > 0.0f ? LoadPersent::starsFor(completion) : 0;
}

void setImage(engine::SceneObject* o, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!o) return;
  if (auto* image = o->getComponent<engine::Image>()) image->sprite = sprite;
}

}  // namespace

void UIGamePlayController::PreGameOver() {
  // Kept so that the no-thanks button or a completed video can end the countdown early.
  continueRoutine = startRoutine(continueCountDown());
}

engine::Routine UIGamePlayController::continueCountDown() {
  if (hudRoot) hudRoot->setActive(false);
  if (panelContinue) panelContinue->setActive(true);
  if (btnNothank) btnNothank->setActive(false);
  events().report("offer");
  co_await engine::waitSeconds(3.0);
  if (btnNothank) btnNothank->setActive(true);
  events().report("nothanks_shown");
  co_await engine::waitSeconds(3.0);
  // The flag is checked when the full six seconds are over, not at each step. A continue video
  // requested by then keeps the result panel away, and a failed request has already reset the
  // flag.
  if (!viewVideoContineu) GameOver();
}

// Closes the run in a fixed order: the best score is stored, the texts are filled, the
// interstitial is asked for, the next song is picked, and then the panel appears and the result is
// reported.
void UIGamePlayController::GameOver() {
  log().write("GameOver");
  const int song = PlayerPrefsController::MusicPlay();
  // The comparison is strict, so an equal score does not rewrite the stored best. The "best" value
  // reported at the end is read after the store and therefore includes this run.
  const bool newBest = PlayerPrefsController::getHigScoreMusic(song) < score;
  if (newBest) PlayerPrefsController::setHigScoreMusic(song, score);
  if (panelContinue) panelContinue->setActive(false);
  if (hudRoot) hudRoot->setActive(false);
  const Song* played = catalogueSong(song);
  if (txtNameSong) txtNameSong->text = played ? played->s_Name : "";
  if (txtScore) txtScore->text = std::to_string(score);
  events().report("gameover", {{"score", engine::event::integer(score)},
                               {"fillPersent", engine::event::real(fillPersent)}});
  if (AdmodController::instance) AdmodController::instance->ShowInterstitial();
  // Chooses idSongNew, so it must precede the lookup and the report that use it.
  loadSongReward();
  if (panelReplay) panelReplay->setActive(true);
  const Song* next = catalogueSong(idSongNew);
  // True when a song of type Ad was found to offer, false for a song drawn at random or when there
  // is no catalogue entry.
  const bool nextLocked = next && PlayerPrefsController::getTypeMusic(next->id) == TypeSong::Ad;
  events().report("result",
                  {{"song", engine::event::integer(song)},
                   {"score", engine::event::integer(score)},
                   {"best", engine::event::integer(PlayerPrefsController::getHigScoreMusic(song))},
                   {"fillPersent", engine::event::real(fillPersent)},
                   {"rank", engine::event::integer(rankFor(fillPersent))},
                   {"nextSong", engine::event::integer(idSongNew)},
                   {"nextLocked", nextLocked}});
}

// Called once a continue video has paid out. It swaps the offer for the tap panel and readies the
// revival; the revival itself waits for ClickContinue.
void UIGamePlayController::GameContinue() {
  log().write("GameOver");
  if (panelContinue) panelContinue->setActive(false);
  if (panelContinue2) panelContinue2->setActive(true);
  if (hudRoot) hudRoot->setActive(true);  // the run comes back
  events().report("continue");
  ControlMain::ins->ReadyRevival();
}

// Searches the catalogue from the front for a song of type Ad and takes the first, so with Ad
// songs at 3 and 7 it offers 3. If there is none, a random song is offered with the play picture.
// Without a catalogue or songs the earlier offer stays.
void UIGamePlayController::loadSongReward() {
  if (!SoundManager::Instance || !SoundManager::Instance->dataSong) return;
  const auto& songs = SoundManager::Instance->dataSong->songs;
  if (songs.empty()) return;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    if (PlayerPrefsController::getTypeMusic(songs[i].id) != TypeSong::Ad) continue;
    setImage(btnPlayGameNewSong, spBtnRewars);
    if (txtNameNewSong) txtNameNewSong->text = songs[i].s_Name;
    idSongNew = static_cast<int>(i);
    return;
  }
  idSongNew = random().range(0, static_cast<int>(songs.size()));
  setImage(btnPlayGameNewSong, spBtnPlay);
  if (txtNameNewSong) txtNameNewSong->text = songs[static_cast<std::size_t>(idSongNew)].s_Name;
}

// Stores the song's type as Default and changes the button picture at once, since the result panel
// stays open after an unlock.
void UIGamePlayController::activeNewSong(int id) {
  PlayerPrefsController::setTypeMusic(id, TypeSong::Default);
  setImage(btnPlayGameNewSong, spBtnPlay);
  events().report("unlock", {{"song", engine::event::integer(id)}});
}

void UIGamePlayController::OnCompleteVideoAds() {
  // Both kinds of video end here, and the flags tell them apart. The unlock takes precedence, and
  // the flag is reset before the reward so that it is not counted again.
  if (viewVideoUnlockSong) {
    viewVideoUnlockSong = false;
    activeNewSong(idSongNew);
  } else if (viewVideoContineu) {
    // The countdown has to be stopped as well as the flag reset: left running, it would find the
    // flag false at its end and call GameOver during the continued run.
    if (continueRoutine) stopRoutine(continueRoutine);
    viewVideoContineu = false;
    GameContinue();
  }
}

// Withdraws whatever was asked for, so a countdown still in progress ends at the result panel as
// if no video had been requested.
void UIGamePlayController::onCompleteFailed() {
  log().write("onCompleteFailed");
  viewVideoUnlockSong = false;
  viewVideoContineu = false;
}

bool UIGamePlayController::askForVideo() {
  AdmodController* ads = AdmodController::instance;
  // The return value is fixed before the video is requested, so showing it cannot change the
  // answer. A missing ad service counts as not ready.
  const bool ready = ads && ads->rewardedReady();
  if (ads)
    ads->ShowWitchCallback(*this, &UIGamePlayController::OnCompleteVideoAds,
                           &UIGamePlayController::onCompleteFailed);
  return ready;
}

void UIGamePlayController::showNoVideoNotice() {
  if (!noVideoNotice) return;
  noVideoNotice->setActive(true);
  // A repeated click restarts the two seconds. Without the cancel, the timer of a click at 0 s
  // would hide a notice renewed at 1 s after just one more second.
  cancelInvoke("hideNoVideoNotice");
  invoke("hideNoVideoNotice", 2.0f, [this] { noVideoNotice->setActive(false); });
}

void UIGamePlayController::btnContinueClick() {
  ControlMain::ins->OnAnimationFinished("idle");
  if (!askForVideo()) showNoVideoNotice();
  buttonEvent("btnContinue");
  viewVideoContineu = true;
}

void UIGamePlayController::btnNothankClick() {
  // Ends the countdown before the result panel comes up, or its last step would run GameOver
  // again.
  if (continueRoutine) stopRoutine(continueRoutine);
  GameOver();
  buttonEvent("btnNothanks");
}

// The tap after a paid continue; ReadyRevival has been called by GameContinue before the panel for
// this tap is shown.
void UIGamePlayController::ClickContinue() {
  ControlMain::ins->Revival();
}

void UIGamePlayController::btnHomeClick() {
  world().scenes().loadScene("ListSong");
  buttonEvent("back scenes home");
}

void UIGamePlayController::btnShareClick() {
  buttonEvent("button share");
}

void UIGamePlayController::btnRePlayClick() {
  if (SoundManager::Instance) SoundManager::Instance->StopMusic();
  // Starts the same scene over. The stored song choice is not changed here, so it still names the
  // song just played.
  world().scenes().loadScene(world().scenes().activeBuildIndex());
  buttonEvent("btnReplay");
}

void UIGamePlayController::btnPlayNewSongClick() {
  const Song* next = catalogueSong(idSongNew);
  // The index serves as the id when the catalogue has no such song. It matters for the log line
  // alone, as a null song is turned away before the type is acted on.
  const TypeSong type = PlayerPrefsController::getTypeMusic(next ? next->id : idSongNew);
  log().write(std::string("btnPlayNewSongClick =>") + typeSongName(type));
  buttonEvent("btnPlayMusicClick_idsong_" + std::to_string(idSongNew));
  if (!canPlay(next)) return;
  if (type == TypeSong::Ad) {
    // Unlocked at the request, video or not: nothing to tell a player when none is ready.
    viewVideoUnlockSong = true;
    askForVideo();
    activeNewSong(idSongNew);
    return;
  }
  // The choice is written to the preferences before the scene goes, because idSongNew belongs to
  // this object.
  PlayerPrefsController::setMusicPlay(idSongNew);
  if (SoundManager::Instance) SoundManager::Instance->StopMusic();
  world().scenes().loadScene(world().scenes().activeBuildIndex());
}

void UIGamePlayController::btnViewNewSongClick() {
  log().write("btnViewNewSongClick");
  // A song that cannot be played leaves the spinner still and the current music untouched.
  if (!canPlay(catalogueSong(idSongNew))) return;
  if (autoRoundBtnView) autoRoundBtnView->startSpinning();
  if (SoundManager::Instance) SoundManager::Instance->PlayMusic(idSongNew, true);
}
