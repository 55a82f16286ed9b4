// PlayerPrefsController over the settings store of the current World.

#include "catalogue/player_prefs_controller.h"

#include <algorithm>

#include "catalogue/sound_manager.h"
#include "engine/world.h"

namespace {

// Looks the World up on each call and keeps nothing, so settings go to whichever World is current
// at that moment. The pointer is used unchecked: a World must be current before any of the
// accessors below is called.
engine::SettingsStore& store() {
  return engine::World::current()->settings();
}

// The number a song's keys carry: its own progress key when it has one (a song the player
// imported), else its catalogue index. The catalogue is the music player's, among the services
// of the same World.
int keyNumber(int idmusic) {
  // Without a SoundManager in the services, or with an index outside the catalogue, no song is
  // found and the index itself is the number. A song at index 12 with progressKey 1003 gets keys
  // such as rank1003; with progressKey -1 it gets rank12.
  const SoundManager* player = engine::World::current()->appServices().find<SoundManager>();
  const Song* song = player ? player->song(idmusic) : nullptr;
  return song && song->progressKey >= 0 ? song->progressKey : idmusic;
}

}  // namespace

bool PlayerPrefsController::firtApp() {
  return store().getInt(prefs_key::kFirtApp) < 1;
}

void PlayerPrefsController::setFirtApp(int vl) {
  store().setInt(prefs_key::kFirtApp, vl);
}

// The key is tested first because 0 is a valid catalogue index: a plain read could not tell the
// first song from no choice at all.
int PlayerPrefsController::beatMapSong() {
  return store().hasKey(prefs_key::kBeatMapSong) ? store().getInt(prefs_key::kBeatMapSong) : -1;
}

void PlayerPrefsController::setBeatMapSong(int index) {
  store().setInt(prefs_key::kBeatMapSong, index);
}

int PlayerPrefsController::MusicPlay() {
  return store().getInt(prefs_key::kMusicPlay);
}

void PlayerPrefsController::setMusicPlay(int value) {
  store().setInt(prefs_key::kMusicPlay, value);
}

void PlayerPrefsController::setHigScoreMusic(int idmusic, int score) {
  store().setInt(prefs_key::higScore(keyNumber(idmusic)), score);
}

// Goes through keyNumber just as the setter does. Reader and writer must keep using the same
// number, or an imported song's score would be looked up under its index.
int PlayerPrefsController::getHigScoreMusic(int idmusic) {
  return store().getInt(prefs_key::higScore(keyNumber(idmusic)));
}

// With 3 stored, a rank of 2 or 3 leaves the store untouched and 4 replaces it. As an absent rank
// reads as 0, a first rank of 0 writes no key.
void PlayerPrefsController::setRankMusic(int idmusic, int rank) {
  if (getRankMusic(idmusic) < rank) store().setInt(prefs_key::rank(keyNumber(idmusic)), rank);
}

int PlayerPrefsController::getRankMusic(int idmusic) {
  return store().getInt(prefs_key::rank(keyNumber(idmusic)));
}

void PlayerPrefsController::setLikeMusic(int idmusic, int like) {
  store().setInt(prefs_key::like(keyNumber(idmusic)), like);
}

bool PlayerPrefsController::getLikeMusic(int idmusic) {
  return store().getInt(prefs_key::like(keyNumber(idmusic))) > 0;
}

void PlayerPrefsController::setTypeMusic(int idmusic, TypeSong typeSong) {
  store().setString(prefs_key::typeSong(keyNumber(idmusic)), typeSongName(typeSong));
}

TypeSong PlayerPrefsController::getTypeMusic(int idmusic) {
  return store().getString(prefs_key::typeSong(keyNumber(idmusic))) == "Ad" ? TypeSong::Ad
                                                                            : TypeSong::Default;
}

int PlayerPrefsController::audioOffsetMs() {
  // A value from a damaged or hand-edited store cannot push the run out of step by seconds.
  return std::clamp(store().getInt(prefs_key::kAudioOffset), -kMaxAudioOffsetMs, kMaxAudioOffsetMs);
}

// Limited on writing as well as on reading, so 700 is stored as 500 and -800 as -500.
void PlayerPrefsController::setAudioOffsetMs(int milliseconds) {
  store().setInt(prefs_key::kAudioOffset,
                 std::clamp(milliseconds, -kMaxAudioOffsetMs, kMaxAudioOffsetMs));
}

namespace {

// An absent key must be told from a stored 0, which is a player's choice of silence and has to
// stay 0. Stored values out of range are pulled in: 140 reads as 100, -5 as 0.
int volumeAt(const char* key) {
  return store().hasKey(key) ? std::clamp(store().getInt(key), 0, 100) : 100;
}

}  // namespace

int PlayerPrefsController::musicVolume() {
  return volumeAt(prefs_key::kMusicVolume);
}
void PlayerPrefsController::setMusicVolume(int percent) {
  store().setInt(prefs_key::kMusicVolume, std::clamp(percent, 0, 100));
}
int PlayerPrefsController::effectsVolume() {
  return volumeAt(prefs_key::kEffectsVolume);
}
void PlayerPrefsController::setEffectsVolume(int percent) {
  store().setInt(prefs_key::kEffectsVolume, std::clamp(percent, 0, 100));
}

int PlayerPrefsController::MapGame() {
  return store().getInt(prefs_key::kMapGame);
}

void PlayerPrefsController::setMapGame(int value) {
  store().setInt(prefs_key::kMapGame, value);
}

bool PlayerPrefsController::fullscreen() {
  return store().getInt(prefs_key::kFullscreen) == 1;
}
void PlayerPrefsController::setFullscreen(bool on) {
  store().setInt(prefs_key::kFullscreen, on ? 1 : 0);
}
// An absent key or an unknown text yields no parsed value, and value_or then supplies Vsync.
engine::FramePacing PlayerPrefsController::framePacing() {
  return engine::parseFramePacing(store().getString(prefs_key::kFramePacing))
      .value_or(engine::FramePacing::Vsync);
}
void PlayerPrefsController::setFramePacing(engine::FramePacing pacing) {
  store().setString(prefs_key::kFramePacing, engine::framePacingName(pacing));
}
// On by default, so the absent key is checked before the number; only a stored 0 hides the rate.
bool PlayerPrefsController::showFps() {
  return !store().hasKey(prefs_key::kShowFps) || store().getInt(prefs_key::kShowFps) != 0;
}
void PlayerPrefsController::setShowFps(bool shown) {
  store().setInt(prefs_key::kShowFps, shown ? 1 : 0);
}
// Only the exact text "precise" turns this on, so an absent key means classic.
bool PlayerPrefsController::preciseSync() {
  return store().getString(prefs_key::kSyncRule) == "precise";
}
void PlayerPrefsController::setPreciseSync(bool precise) {
  store().setString(prefs_key::kSyncRule, precise ? "precise" : "classic");
}

bool PlayerPrefsController::howToPlayShown() {
  return store().getInt(prefs_key::kHowToPlayShown) == 1;
}
void PlayerPrefsController::setHowToPlayShown() {
  store().setInt(prefs_key::kHowToPlayShown, 1);
}
