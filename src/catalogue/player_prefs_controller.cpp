// PlayerPrefsController over the settings store of the current World.

#include "catalogue/player_prefs_controller.h"

#include <algorithm>

#include "engine/world.h"

namespace {

engine::SettingsStore& store() {
  return engine::World::current()->settings();
}

}  // namespace

bool PlayerPrefsController::firtApp() {
  return store().getInt(prefs_key::kFirtApp) < 1;
}

void PlayerPrefsController::setFirtApp(int vl) {
  store().setInt(prefs_key::kFirtApp, vl);
}

int PlayerPrefsController::MusicPlay() {
  return store().getInt(prefs_key::kMusicPlay);
}

void PlayerPrefsController::setMusicPlay(int value) {
  store().setInt(prefs_key::kMusicPlay, value);
}

void PlayerPrefsController::setHigScoreMusic(int idmusic, int score) {
  store().setInt(prefs_key::higScore(idmusic), score);
}

int PlayerPrefsController::getHigScoreMusic(int idmusic) {
  return store().getInt(prefs_key::higScore(idmusic));
}

void PlayerPrefsController::setRankMusic(int idmusic, int rank) {
  if (getRankMusic(idmusic) < rank) store().setInt(prefs_key::rank(idmusic), rank);
}

int PlayerPrefsController::getRankMusic(int idmusic) {
  return store().getInt(prefs_key::rank(idmusic));
}

void PlayerPrefsController::setLikeMusic(int idmusic, int like) {
  store().setInt(prefs_key::like(idmusic), like);
}

bool PlayerPrefsController::getLikeMusic(int idmusic) {
  return store().getInt(prefs_key::like(idmusic)) > 0;
}

void PlayerPrefsController::setTypeMusic(int idmusic, TypeSong typeSong) {
  store().setString(prefs_key::typeSong(idmusic), typeSongName(typeSong));
}

TypeSong PlayerPrefsController::getTypeMusic(int idmusic) {
  return store().getString(prefs_key::typeSong(idmusic)) == "Ad" ? TypeSong::Ad : TypeSong::Default;
}

int PlayerPrefsController::audioOffsetMs() {
  // A value from a damaged or hand-edited store cannot push the run out of step by seconds.
  return std::clamp(store().getInt(prefs_key::kAudioOffset), -kMaxAudioOffsetMs, kMaxAudioOffsetMs);
}

void PlayerPrefsController::setAudioOffsetMs(int milliseconds) {
  store().setInt(prefs_key::kAudioOffset,
                 std::clamp(milliseconds, -kMaxAudioOffsetMs, kMaxAudioOffsetMs));
}

int PlayerPrefsController::MapGame() {
  return store().getInt(prefs_key::kMapGame);
}

void PlayerPrefsController::setMapGame(int value) {
  store().setInt(prefs_key::kMapGame, value);
}
