#pragma once
// The progress store: the one definition of every key the game keeps in the settings store and of
// each value's form. PlayerPrefsController is a stateless facade over the current World's
// settings; its key texts are fixed letter for letter, because progress from earlier installs is
// found only under them.

#include <string>

#include "catalogue/song.h"
#include "engine/display_controls.h"

// Every key the game writes. Per-song keys are the prefix followed directly by the song's
// catalogue index in decimal: rank10 is index 10, rank1 index 1. A song the player imported
// carries its own progress key (1000 or more) instead of its index, so its progress stays its
// own when a later version ships more songs (catalogue/player_catalogue.h).
namespace prefs_key {

inline constexpr const char* kMusicPlay = "musicplay";
inline constexpr const char* kFirtApp = "firtApp";
inline constexpr const char* kMapGame = "MapGame";
// Written directly on the settings store by the run controller (present: fever tutorial shown)
// and by the option toggle (1 or 2).
inline constexpr const char* kLandau = "landau";
inline constexpr const char* kOption = "option";
// Milliseconds the player hears the music later than the song clock says (the calibration sets
// it); the run reads the song's time that much earlier.
inline constexpr const char* kAudioOffset = "audioOffsetMs";
// The music's and the effects' volume in percent; absent: 100.
inline constexpr const char* kMusicVolume = "musicVolume";
inline constexpr const char* kEffectsVolume = "effectsVolume";
// The window's own choices, set on the settings screen: fullscreen (1 or 0), how frames are
// paced ("vsync", "cap30", "cap60", "cap120" or "uncapped"; absent: vsync) and whether the song
// list shows the frame rate (1 or 0; absent: shown).
inline constexpr const char* kFullscreen = "fullscreen";
inline constexpr const char* kFramePacing = "framePacing";
inline constexpr const char* kShowFps = "showFps";
// The window's render scale as text: "auto" (absent too) or a fixed share from 0.5 to 1.
inline constexpr const char* kRenderScale = "renderScale";
// How the run keeps the runner in step with the song: "classic" (absent, and anything else) or
// "precise" (run/base/sync_rule.h).
inline constexpr const char* kSyncRule = "syncRule";
// The catalogue index of the song the beat-map screen opens on.
inline constexpr const char* kBeatMapSong = "beatMapSong";
// 1 once the first run's how-to-play card has been closed: it is never shown again.
inline constexpr const char* kHowToPlayShown = "howToPlayShown";

inline constexpr const char* kHigScorePrefix = "HigScore";
inline constexpr const char* kRankPrefix = "rank";
inline constexpr const char* kLikePrefix = "Like";
inline constexpr const char* kTypeSongPrefix = "typeSong";

inline std::string higScore(int idmusic) {
  return kHigScorePrefix + std::to_string(idmusic);
}
inline std::string rank(int idmusic) {
  return kRankPrefix + std::to_string(idmusic);
}
inline std::string like(int idmusic) {
  return kLikePrefix + std::to_string(idmusic);
}
inline std::string typeSong(int idmusic) {
  return kTypeSongPrefix + std::to_string(idmusic);
}

}  // namespace prefs_key

class PlayerPrefsController {
 public:
  PlayerPrefsController() = delete;

  // True until the boot scene has completed once (it writes 1).
  static bool firtApp();
  static void setFirtApp(int vl);

  // Catalogue index of the song the run scene plays.
  static int MusicPlay();
  static void setMusicPlay(int value);

  // Writes unconditionally: the caller keeps only a better score.
  static void setHigScoreMusic(int idmusic, int score);
  static int getHigScoreMusic(int idmusic);

  // Rank only rises: a rank not above the stored one (absent reads as 0) writes nothing.
  static void setRankMusic(int idmusic, int rank);
  static int getRankMusic(int idmusic);

  static void setLikeMusic(int idmusic, int like);
  // Any stored value above 0 is liked.
  static bool getLikeMusic(int idmusic);

  // Stores the type's name ("Default", "Ad", "Currency_Soft"), not its number.
  static void setTypeMusic(int idmusic, TypeSong typeSong);
  // Two-valued: only the exact text "Ad" reads as Ad; everything else, "Currency_Soft" and an
  // absent key included, reads as Default.
  static TypeSong getTypeMusic(int idmusic);

  // The calibrated audio offset in milliseconds, kept within ±kMaxAudioOffsetMs.
  static constexpr int kMaxAudioOffsetMs = 500;
  static int audioOffsetMs();
  static void setAudioOffsetMs(int milliseconds);

  // The music's and the effects' volume in percent, 0 to 100 (100 until one is set).
  static int musicVolume();
  static void setMusicVolume(int percent);
  static int effectsVolume();
  static void setEffectsVolume(int percent);

  // The song the beat-map screen shows (absent: -1, none).
  static int beatMapSong();
  static void setBeatMapSong(int index);

  static int MapGame();
  static void setMapGame(int value);

  // The window's choices (0 or 1 for the switches); a text the game does not know reads as the
  // default.
  static bool fullscreen();
  static void setFullscreen(bool on);
  static engine::FramePacing framePacing();
  static void setFramePacing(engine::FramePacing pacing);
  static bool showFps();
  static void setShowFps(bool shown);
  static bool howToPlayShown();
  static void setHowToPlayShown();
  static bool preciseSync();
  static void setPreciseSync(bool precise);
};
