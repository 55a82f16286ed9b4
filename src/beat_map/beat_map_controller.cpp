/*
 * Runs the screen on which a player corrects the beat map of one of their own songs while it
 * loops. onStart loads the stored record, starts the sound and sends the waveform peaks to a
 * worker; the buttons become changes that are previewed before edit_ takes them, and btnSaveClick
 * writes the edit to the record. onFrame collects worker results, follows the pointer, clicks on
 * passed beats and redraws. edit_ is the edit being tried, saved_ the one on record, and stored_
 * stays empty when the song cannot be edited, which turns the editing buttons into no-ops.
 */
#include "beat_map/beat_map_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue/beat_time_string.h"
#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "game/scene_indices.h"

namespace {

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A drag shorter than this (pixels) is a tap: it moves the playhead there.
constexpr float kTapTravel = 12.0f;

}  // namespace

// Looks the song up by index again on each call instead of keeping a pointer, and gives null when
// the player, its data or the index is missing, so callers must test the result.
Song* BeatMapController::liveSong() {
  if (!musicPlayer || !musicPlayer->dataSong) return nullptr;
  auto& all = musicPlayer->dataSong->songs;
  if (songIndex_ < 0 || songIndex_ >= static_cast<int>(all.size())) return nullptr;
  return &all[static_cast<std::size_t>(songIndex_)];
}

void BeatMapController::onStart() {
  if (musicPlayer) musicPlayer->StopMusic();
  if (confirmRemove) confirmRemove->setActive(false);
  songIndex_ = PlayerPrefsController::beatMapSong();
  Song* song = liveSong();
  if (title) title->text = song ? song->s_Name : "No song";
  // Every control needs the stored record, so a screen that returns here only goes back.
  if (!song || song->progressKey < 0 || song->removed) {
    say(!song                   ? "There is no song to edit."
        : song->progressKey < 0 ? "Only your own songs can be edited."
                                : "This song was removed.");
    return;
  }
  if (!songs) {
    say("Edits cannot be saved here.");
  } else if (auto opened = songs->open(*song); auto* why = std::get_if<std::string>(&opened)) {
    say(*why);
  } else {
    stored_ = std::get<BeatMapSongs::Stored>(opened);
    edit_ = saved_ = stored_->edit;
  }
  played_ = {song->s_TimeBeat, song->distanceBeat, song->bpm};
  showMap(played_);
  if (stored_) {
    picture_.start = edit_.start;
    picture_.end = edit_.end;
  }
  if (songSource && song->audio) {
    songSource->setClip(song->audio);
    songSource->setLoop(true);
    songSource->play();
  }
  if (songs) {
    BeatMapSongs* files = songs;
    const Song copy = *song;
    // The worker gets its own copy of the song but a bare pointer to `songs`, which must outlive
    // it; hence the wait in onDestroy.
    peaks_ = std::async(std::launch::async, [files, copy] {
      return std::make_unique<PeaksResult>(files->peaks(copy, kPeakSeconds));
    });
  }
}

void BeatMapController::onDestroy() {
  // The workers finish before the screen's parts go; their results are dropped.
  if (peaks_.valid()) peaks_.wait();
  if (analysis_.valid()) analysis_.wait();
}

// Makes `played` the map on show: beats_ holds the times the gap filter leaves, for both picture
// and clicks. Set edit_ before calling, since refreshLabels reads the offset from it. lastHeard_
// goes to -1 so that playClicks skips one frame instead of measuring from a time heard under the
// old beats.
void BeatMapController::showMap(const BeatMapSongs::Played& played) {
  played_ = played;
  beats_.clear();
  for (float t : filterBeatTimes(parseBeatTimes(played.s_TimeBeat), played.distanceBeat))
    beats_.push_back(t);
  picture_.beats = beats_;
  lastHeard_ = -1.0;
  dirty_ = true;
  refreshLabels();
}

void BeatMapController::refreshLabels() {
  if (mapLabel)
    mapLabel->text = oneDecimal(played_.bpm) + " BPM  ·  " + std::to_string(beats_.size()) +
                     " beats  ·  first " + (beats_.empty() ? "-" : oneDecimal(beats_.front())) +
                     " s";
  if (offsetLabel)
    offsetLabel->text = std::string("OFFSET ") + (edit_.offsetMs > 0 ? "+" : "") +
                        std::to_string(edit_.offsetMs) + " ms";
  if (tapLabel) {
    const auto tapped = taps_.bpm();
    tapLabel->text = tapped ? "TAP " + oneDecimal(*tapped) : "TAP";
  }
}

void BeatMapController::say(const std::string& text) {
  if (note) note->text = text;
}

// The edit is tried in two steps, first against the limits of applyChange and then as a map by
// preview. edit_ and the picture change after both succeed, so a refusal leaves the screen as it
// was apart from the note.
void BeatMapController::change(const beat_edit::EditChange& asked) {
  if (!stored_ || !songs) return;
  auto edited = beat_edit::applyChange(edit_, asked);
  if (auto* why = std::get_if<std::string>(&edited)) {
    say(*why);
    return;
  }
  const beat_edit::BeatEdit next = std::get<beat_edit::BeatEdit>(edited);
  auto tried = songs->preview(*stored_, next);
  if (auto* why = std::get_if<std::string>(&tried)) {
    say(*why);
    return;
  }
  edit_ = next;
  picture_.start = edit_.start;
  picture_.end = edit_.end;
  showMap(std::get<BeatMapSongs::Played>(tried));
  say(edit_ == saved_ ? beat_edit::describeEdit(edit_)
                      : beat_edit::describeEdit(edit_) + "  (not saved)");
}

void BeatMapController::btnTapClick() {
  taps_.tap(world().time().unscaledTime());
  refreshLabels();
}

void BeatMapController::btnDoubleClick() {
  change({.tempoScale = 2.0});
}

void BeatMapController::btnHalveClick() {
  change({.tempoScale = 0.5});
}

void BeatMapController::btnShiftClick() {
  change({.shiftHalfBeat = true});
}

void BeatMapController::btnOffsetClick(int milliseconds) {
  change({.offsetMs = milliseconds});
}

void BeatMapController::btnSetStartClick() {
  if (songSource) change({.start = songSource->time()});
}

void BeatMapController::btnSetEndClick() {
  if (songSource) change({.end = songSource->time()});
}

void BeatMapController::setLive(const BeatMapSongs::Played& played) {
  if (Song* song = liveSong()) {
    song->s_TimeBeat = played.s_TimeBeat;
    song->distanceBeat = played.distanceBeat;
    song->bpm = static_cast<float>(played.bpm);
  }
}

void BeatMapController::btnSaveClick() {
  Song* song = liveSong();
  if (!stored_ || !songs || !song) return;
  auto saved = songs->save(*song, edit_);
  if (auto* why = std::get_if<std::string>(&saved)) {
    say(*why);
    return;
  }
  saved_ = edit_;
  // pollWorkers takes saved_ from stored_ after an analysis, even when reopening the record fails,
  // so the edit just saved has to be in it.
  stored_->edit = edit_;
  setLive(std::get<BeatMapSongs::Played>(saved));
  showMap(std::get<BeatMapSongs::Played>(saved));
  say("Saved: " + beat_edit::describeEdit(edit_));
}

// Goes back to the last saved edit, not to the bare analysis, by previewing saved_ over the stored
// record. With nothing unsaved it does nothing.
void BeatMapController::btnResetClick() {
  if (!stored_ || !songs || edit_ == saved_) return;
  auto tried = songs->preview(*stored_, saved_);
  if (auto* why = std::get_if<std::string>(&tried)) {
    say(*why);
    return;
  }
  edit_ = saved_;
  picture_.start = edit_.start;
  picture_.end = edit_.end;
  showMap(std::get<BeatMapSongs::Played>(tried));
  say("Back to the saved map: " + beat_edit::describeEdit(edit_));
}

void BeatMapController::btnBackClick() {
  // Leaving would destroy the screen, and onDestroy would then block until the analysis ended.
  if (reanalysing()) {
    say("Wait a moment: the song is being analysed.");
    return;
  }
  world().scenes().loadScene(scenes::kListSongScene);
}

void BeatMapController::btnReanalyseClick() {
  Song* song = liveSong();
  if (!stored_ || !songs || !song || reanalysing()) return;
  BeatMapSongs* files = songs;
  const Song copy = *song;
  // The percentage crosses threads through store and load, so a share of 0.256 shows as 26%. The
  // result itself travels through the future.
  auto percent = analysisPercent_;
  percent->store(0);
  analysis_ = std::async(std::launch::async, [files, copy, percent] {
    return std::make_unique<AnalysisResult>(files->analyse(copy, [percent](double share) {
      percent->store(static_cast<int>(std::lround(share * 100)));
    }));
  });
  say("Analysing again... 0%");
}

void BeatMapController::btnRemoveClick() {
  if (!stored_ || !songs || reanalysing()) return;
  if (confirmRemove) confirmRemove->setActive(true);
}

void BeatMapController::btnRemoveNoClick() {
  if (confirmRemove) confirmRemove->setActive(false);
}

void BeatMapController::btnRemoveYesClick() {
  Song* song = liveSong();
  if (confirmRemove) confirmRemove->setActive(false);
  if (!song || !songs) return;
  // The audio copy goes with the song: the screen lets go of it first.
  if (songSource) songSource->stop();
  if (std::string why = songs->remove(*song); !why.empty()) {
    say(why);
    if (songSource) songSource->play();
    return;
  }
  // Its place stays (indices never shift); the list leaves it out until the next start.
  song->removed = true;
  song->playable = false;
  world().scenes().loadScene(scenes::kListSongScene);
}

// Takes finished work without blocking the frame, unless awaitWorkers asks for it to be waited
// for. get() leaves the future invalid, so a result is handled once.
void BeatMapController::pollWorkers() {
  using std::chrono::seconds;
  if (songs && songs->awaitWorkers()) {
    if (peaks_.valid()) peaks_.wait();
    if (analysis_.valid()) analysis_.wait();
  }
  if (peaks_.valid() && peaks_.wait_for(seconds(0)) == std::future_status::ready) {
    PeaksResult got = std::move(*peaks_.get());
    if (auto* peaks = std::get_if<std::vector<float>>(&got)) {
      picture_.peaks = std::move(*peaks);
      picture_.peakSeconds = kPeakSeconds;
      dirty_ = true;
    } else {
      say(std::get<std::string>(got));
    }
  }
  if (!analysis_.valid()) return;
  if (analysis_.wait_for(seconds(0)) != std::future_status::ready) {
    say("Analysing again... " + std::to_string(analysisPercent_->load()) + "%");
    return;
  }
  AnalysisResult got = std::move(*analysis_.get());
  Song* song = liveSong();
  if (auto* why = std::get_if<std::string>(&got)) {
    say("The analysis failed, the song stays as it was: " + *why);
    return;
  }
  if (!song) return;
  const nlohmann::ordered_json& analysis = std::get<nlohmann::ordered_json>(got);
  auto saved = songs->saveAnalysis(*song, analysis);
  if (auto* why = std::get_if<std::string>(&saved)) {
    say("The new analysis is not kept: " + *why);
    return;
  }
  // Reopens the record so that stored_ holds the new analysis; later previews would otherwise work
  // over the old one.
  if (auto opened = songs->open(*song); std::holds_alternative<BeatMapSongs::Stored>(opened))
    stored_ = std::get<BeatMapSongs::Stored>(opened);
  const BeatMapSongs::Played& played = std::get<BeatMapSongs::Played>(saved);
  setLive(played);
  // An edit not saved yet stays tried, now over the new analysis.
  const bool unsaved = !(edit_ == saved_);
  saved_ = stored_->edit;
  // An unsaved edit may not fit the new analysis; if its preview fails, the screen falls back to
  // the saved edit and map.
  auto tried = unsaved ? songs->preview(*stored_, edit_)
                       : std::variant<BeatMapSongs::Played, std::string>(played);
  if (std::holds_alternative<BeatMapSongs::Played>(tried)) {
    showMap(std::get<BeatMapSongs::Played>(tried));
  } else {
    edit_ = saved_;
    showMap(played);
  }
  picture_.start = edit_.start;
  picture_.end = edit_.end;
  say("Analysed again: " + oneDecimal(stored_->beats.bpm) + " BPM, your edit kept");
}

// A touch on the waveform starts a drag whatever lies over it. Elsewhere it does so unless the
// object targetAt gives has a Button, and without `pointer` just the waveform counts.
bool BeatMapController::beginsDrag(engine::vec2 position) const {
  auto* area = waveformArea ? waveformArea->getComponent<engine::UiRect>() : nullptr;
  if (area && area->screenRect().contains(position)) return true;
  if (!pointer) return false;
  const engine::SceneObject* target = pointer->targetAt(position);
  return !target || !target->getComponent<engine::Button>();
}

void BeatMapController::followPointer() {
  auto* area = waveformArea ? waveformArea->getComponent<engine::UiRect>() : nullptr;
  if (!area) return;
  const engine::Rect rect = area->screenRect();
  const double songSeconds = songSource && songSource->clip() ? songSource->clip()->length : 0.0;
  const engine::Wheel& wheel = input().wheel();
  if (wheel.turned() && rect.contains(wheel.position)) {
    const double share = (wheel.position.x - rect.x) / std::max(1.0f, rect.width);
    const double at = view_.timeAt(share);
    // Zooms about the pointer: the second under it stays put. With 0 to 10 s in view and the
    // pointer in the middle, one notch up gives 8 s, and the first second becomes 5 - 0.5 * 8 = 1.
    view_.seconds *= std::pow(0.8, wheel.notches.y);
    view_.firstSecond = at - share * view_.seconds;
    view_ = view_.within(songSeconds);
    dirty_ = true;
  }
  for (const engine::Touch& touch : input().touches()) {
    if (touch.phase == engine::TouchPhase::Began && !dragFinger_ && beginsDrag(touch.position)) {
      dragFinger_ = touch.fingerId;
      dragOnWaveform_ = rect.contains(touch.position);
      dragStartX_ = touch.position.x;
      dragTravel_ = 0.0f;
      dragStartSecond_ = view_.firstSecond;
      continue;
    }
    if (!dragFinger_ || touch.fingerId != *dragFinger_) continue;
    following_ = false;
    // The greatest distance counts, so a finger that travels and comes back is not taken for a
    // tap.
    dragTravel_ = std::max(dragTravel_, std::fabs(touch.position.x - dragStartX_));
    // Measured from where the drag began, so clamping in an earlier frame adds no drift. On an
    // area 1000 pixels wide showing 10 s, 100 pixels to the right moves the view 1 s earlier.
    view_.firstSecond = dragStartSecond_ - (touch.position.x - dragStartX_) /
                                               std::max(1.0f, rect.width) * view_.seconds;
    view_ = view_.within(songSeconds);
    dirty_ = true;
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Cancelled) {
      if (dragTravel_ < kTapTravel && dragOnWaveform_ && songSource) {
        songSource->setTime(view_.timeAt((touch.position.x - rect.x) / std::max(1.0f, rect.width)));
        lastHeard_ = -1.0;  // no clicks for the beats jumped over
      }
      dragFinger_.reset();
    }
  }
}

void BeatMapController::playClicks(double now) {
  // A click on each beat the playhead passed since the last frame (none across a jump back).
  if (lastHeard_ >= 0.0 && now >= lastHeard_ && now - lastHeard_ < 0.5 && clickSource) {
    const auto passed = std::find_if(beats_.begin(), beats_.end(),
                                     [this](double beat) { return beat > lastHeard_; });
    // The passed beat lies after lastHeard_ and up to now, so it does not click in two frames
    // running: with 3.98 before and 4.01 now, a beat at 4.00 clicks in this frame and not in the
    // next. Several beats within one frame give one click.
    if (passed != beats_.end() && *passed <= now) {
      clickSource->stop();
      clickSource->play();
    }
  }
  lastHeard_ = now;
}

void BeatMapController::onFrame() {
  if (input().keyHeld(engine::Key::Back)) {
    btnBackClick();
    return;
  }
  pollWorkers();
  followPointer();
  const double now = songSource ? songSource->time() : 0.0;
  playClicks(now);
  // The view pages on with the playhead; after a drag it stays where the player put it until
  // the playhead comes into it again.
  const double share = view_.shareOf(now);
  if (!dragFinger_ && share >= 0.0 && share <= 0.9) following_ = true;
  if (!dragFinger_ && following_ && (share > 0.9 || share < 0.0)) {
    // Pages so that the playhead sits a tenth into the view: at 9.1 s in a view of 0 to 10 s the
    // share is 0.91, and the view moves on to start at 8.1 s.
    view_.firstSecond = now - 0.1 * view_.seconds;
    view_ = view_.within(songSource && songSource->clip() ? songSource->clip()->length : 0.0);
    dirty_ = true;
  }
  // Redrawn when the picture or the view changed; moving the playhead alone does not need it.
  if (dirty_ && waveform) {
    drawWaveform(*waveform, picture_, view_);
    dirty_ = false;
  }
  if (playhead && waveformArea)
    if (auto* area = waveformArea->getComponent<engine::UiRect>()) {
      // Outside the view the playhead is held at the nearer edge. The share is taken about the
      // middle, so 0 puts it at minus half the width and 1 at plus half.
      const double share = std::clamp(view_.shareOf(now), 0.0, 1.0);
      const engine::vec3 at = playhead->localPosition();
      playhead->setLocalPosition({static_cast<float>((share - 0.5) * area->size().x), at.y, at.z});
    }
}
