/*
 * Carries a run from the character's fall to a continue or to the result panel. PreGameOver starts
 * a timed offer that ends in GameOver unless videoForContinue_ is set by then. The ad service
 * answers a video request through OnCompleteVideoAds or onCompleteFailed, which use the two video
 * flags to settle what was paid for. GameOver records the run, stores the score and picks
 * nextSong_, and the play and preview buttons work on that choice.
 */
#include "run/flow/result_flow.h"

#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/game_events.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "run/base/sync_rule.h"
#include "run/controller/control_main.h"
#include "run/flow/load_persent.h"
#include "run/flow/run_chart.h"
#include "run/flow/run_record.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/track/control_music.h"
#include "services/admod_controller.h"
#include "services/send_event_firebase.h"
#include "widgets/auto_round.h"

namespace {

void buttonEvent(const std::string& value) {
  SendEventFirebase::sendEvent1Param("button_click", value, "success");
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

void setImage(engine::SceneObject* holder, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!holder) return;
  if (auto* image = holder->getComponent<engine::Image>()) image->sprite = sprite;
}

void show(engine::SceneObject* panel, bool shown) {
  if (panel) panel->setActive(shown);
}

}  // namespace

void ResultFlow::PreGameOver() {
  // The handle is kept so that the no-thanks button or a completed video can stop the offer before
  // its timer reaches GameOver.
  offer_ = startRoutine(offerForAWhile());
}

engine::Routine ResultFlow::offerForAWhile() {
  show(hudRoot, false);
  show(continueOffer, true);
  show(noThanksButton, false);
  events().report("offer");
  co_await engine::waitSeconds(3.0);
  show(noThanksButton, true);
  events().report("nothanks_shown");
  co_await engine::waitSeconds(3.0);
  // Read after both waits, so a video asked for at any point in the six seconds holds the result
  // panel back. A request that failed before then has cleared the flag again, and the run ends
  // here.
  if (!videoForContinue_) GameOver();
}

void ResultFlow::GameOver() {
  log().write("GameOver");
  const int song = PlayerPrefsController::MusicPlay();
  const int score = hud ? hud->score() : 0;
  const float completion = controller ? controller->state().completion : 0.0f;
  // Must run before the best score is stored. recordRun falls back on the stored best, and a first
  // score of 50 would otherwise meet itself and read "equals your best" instead of "new best".
  recordRun(song, score, completion);
  const bool newBest = PlayerPrefsController::getHigScoreMusic(song) < score;
  if (newBest) PlayerPrefsController::setHigScoreMusic(song, score);
  show(continueOffer, false);
  show(hudRoot, false);
  const Song* played = musicPlayer ? musicPlayer->song(song) : nullptr;
  if (songName) songName->text = played ? played->s_Name : "";
  if (resultScore) resultScore->text = std::to_string(score);
  events().report("gameover", {{"score", engine::event::integer(score)},
                               {"fillPersent", engine::event::real(completion)}});
  if (ads) ads->ShowInterstitial();
  // Sets nextSong_, which the lines below report, so it has to come before the lookup of the next
  // song.
  loadSongReward();
  show(resultPanel, true);
  const Song* next = musicPlayer ? musicPlayer->song(nextSong_) : nullptr;
  const bool nextLocked = next && PlayerPrefsController::getTypeMusic(next->id) == TypeSong::Ad;
  events().report("result",
                  {{"song", engine::event::integer(song)},
                   {"score", engine::event::integer(score)},
                   {"best", engine::event::integer(PlayerPrefsController::getHigScoreMusic(song))},
                   {"fillPersent", engine::event::real(completion)},
                   {"rank", engine::event::integer(rankFor(completion))},
                   {"nextSong", engine::event::integer(nextSong_)},
                   {"nextLocked", nextLocked}});
}

void ResultFlow::recordRun(int song, int score, float completion) {
  // One row a run, should the result panel be asked for twice (a fall during the win's run-out).
  if (runRecorded_) return;
  runRecorded_ = true;
  const Song* played = musicPlayer ? musicPlayer->song(song) : nullptr;
  // A song without a progress key of its own (a negative one) is filed under its catalogue index:
  // song 4 with key -1 gets history key 4.
  const int songKey = played && played->progressKey >= 0 ? played->progressKey : song;
  engine::RunHistory* history = settings().history();
  // The best before this run: the history's, or for a song played before there was a history,
  // the stored best score.
  std::optional<int> best;
  // Asked before this run's row is added further down, or the run would be measured against
  // itself.
  if (history) best = engine::bestScore(history->runs(songKey));
  // A stored best of 0 counts as no best at all, which leaves the optional empty and gives the
  // "new best" line.
  if (!best && PlayerPrefsController::getHigScoreMusic(song) > 0)
    best = PlayerPrefsController::getHigScoreMusic(song);
  // The leading :: reaches the free function; without it the name would mean the text member of
  // this class.
  if (againstBest) againstBest->text = ::againstBest(score, best);
  if (controller) {
    const RunState& run = controller->state();
    // A setting that is not a known rule name is recorded as Classic.
    const auto rule = parseSyncRule(settings().getString(kSyncRuleKey)).value_or(SyncRule::Classic);
    if (history)
      history->add(recordOf(run, songKey, score, rankFor(completion), syncRuleName(rule),
                            PlayerPrefsController::audioOffsetMs()));
    // Without a clip the length goes in as 0, and the chart then scales itself by the last beat
    // time.
    if (chart && beatTrack)
      chart->draw(run, beatTrack->beatTimes(),
                  beatTrack->songClip() ? static_cast<float>(beatTrack->songClip()->length) : 0.0f);
  }
}

void ResultFlow::GameContinue() {
  log().write("GameOver");
  show(continueOffer, false);
  show(continueTap, true);
  show(hudRoot, true);  // the run comes back
  events().report("continue");
  controller->ReadyRevival();
}

// Offers the first song in catalogue order that is still of type Ad, so types Default, Ad, Ad give
// index 1. When none is left it draws a song at random and shows the play picture. An empty
// catalogue leaves nextSong_ and the button as they were.
void ResultFlow::loadSongReward() {
  if (!musicPlayer || !musicPlayer->dataSong) return;
  const auto& songs = musicPlayer->dataSong->songs;
  if (songs.empty()) return;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    if (PlayerPrefsController::getTypeMusic(songs[i].id) != TypeSong::Ad) continue;
    setImage(nextSongButton, videoSprite);
    if (nextSongName) nextSongName->text = songs[i].s_Name;
    nextSong_ = static_cast<int>(i);
    return;
  }
  nextSong_ = random().range(0, static_cast<int>(songs.size()));
  setImage(nextSongButton, playSprite);
  if (nextSongName) nextSongName->text = songs[static_cast<std::size_t>(nextSong_)].s_Name;
}

void ResultFlow::activeNewSong(int song) {
  PlayerPrefsController::setTypeMusic(song, TypeSong::Default);
  setImage(nextSongButton, playSprite);
  events().report("unlock", {{"song", engine::event::integer(song)}});
}

void ResultFlow::OnCompleteVideoAds() {
  // The unlock is looked at first, and one completed video settles one flag. The flag is cleared
  // before its reward is given.
  if (videoForUnlock_) {
    videoForUnlock_ = false;
    activeNewSong(nextSong_);
  } else if (videoForContinue_) {
    // The offer may still be waiting. With the flag cleared on the next line, its final check
    // would pass and bring up the result panel over the resumed run.
    if (offer_) stopRoutine(offer_);
    videoForContinue_ = false;
    GameContinue();
  }
}

// Nothing was paid for, so both requests are dropped. An offer that is still counting then runs
// out into GameOver.
void ResultFlow::onCompleteFailed() {
  log().write("onCompleteFailed");
  videoForUnlock_ = false;
  videoForContinue_ = false;
}

bool ResultFlow::askForVideo() {
  // Readiness is taken before the show call, so the answer describes the moment of the request.
  // The service is asked to show even when it is not ready.
  const bool ready = ads && ads->rewardedReady();
  if (ads)
    ads->ShowWitchCallback(*this, &ResultFlow::OnCompleteVideoAds, &ResultFlow::onCompleteFailed);
  return ready;
}

void ResultFlow::showNoVideoNotice() {
  if (!noVideoNotice) return;
  noVideoNotice->setActive(true);
  // Drops the hide left from an earlier click so the notice gets its full time: clicks at 0 s and
  // 1.5 s keep it up until 3.5 s, where the first timer would have hidden it at 2 s.
  cancelInvoke("hideNoVideoNotice");
  invoke("hideNoVideoNotice", 2.0f, [this] { noVideoNotice->setActive(false); });
}

void ResultFlow::btnContinueClick() {
  controller->OnAnimationFinished("idle");
  if (!askForVideo()) showNoVideoNotice();
  buttonEvent("btnContinue");
  videoForContinue_ = true;
}

void ResultFlow::btnNothankClick() {
  // Stopped first, since the offer would otherwise call GameOver a second time when its wait ends.
  if (offer_) stopRoutine(offer_);
  GameOver();
  buttonEvent("btnNothanks");
}

// Second half of a continue: GameContinue has called ReadyRevival and shown the tap panel, and
// this tap calls Revival.
void ResultFlow::ClickContinue() {
  controller->Revival();
}

void ResultFlow::btnHomeClick() {
  world().scenes().loadScene("ListSong");
  buttonEvent("back scenes home");
}

void ResultFlow::btnShareClick() {
  buttonEvent("button share");
}

void ResultFlow::btnRePlayClick() {
  if (musicPlayer) musicPlayer->StopMusic();
  // Reloads the active scene with the stored song choice untouched; btnPlayNewSongClick stores a
  // new one first.
  world().scenes().loadScene(world().scenes().activeBuildIndex());
  buttonEvent("btnReplay");
}

void ResultFlow::btnPlayNewSongClick() {
  const Song* next = musicPlayer ? musicPlayer->song(nextSong_) : nullptr;
  // With no catalogue entry the index stands in for the id. That type gets no further than the
  // log, because canPlay turns a null song away below.
  const TypeSong type = PlayerPrefsController::getTypeMusic(next ? next->id : nextSong_);
  log().write(std::string("btnPlayNewSongClick =>") + typeSongName(type));
  buttonEvent("btnPlayMusicClick_idsong_" + std::to_string(nextSong_));
  if (!canPlay(next)) return;
  if (type == TypeSong::Ad) {
    // Unlocked at the request, video or not: nothing to tell a player when none is ready.
    videoForUnlock_ = true;
    askForVideo();
    activeNewSong(nextSong_);
    return;
  }
  // Stored before the reload, since the choice has to outlast this scene.
  PlayerPrefsController::setMusicPlay(nextSong_);
  if (musicPlayer) musicPlayer->StopMusic();
  world().scenes().loadScene(world().scenes().activeBuildIndex());
}

void ResultFlow::btnViewNewSongClick() {
  log().write("btnViewNewSongClick");
  if (!canPlay(musicPlayer ? musicPlayer->song(nextSong_) : nullptr)) return;
  if (previewSpinner) previewSpinner->startSpinning();
  if (musicPlayer) musicPlayer->PlayMusic(nextSong_, true);
}
