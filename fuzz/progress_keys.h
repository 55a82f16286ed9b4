#pragma once
// The progress store's real keys, for the targets that write stored values under them: the
// fixed ones, and the prefixes of a song's own keys.

#include "catalogue/player_prefs_controller.h"

namespace fuzz {

inline constexpr const char* kFixedKeys[] = {
    prefs_key::kMusicPlay,   prefs_key::kFirtApp,       prefs_key::kMapGame,
    prefs_key::kLandau,      prefs_key::kOption,        prefs_key::kAudioOffset,
    prefs_key::kMusicVolume, prefs_key::kEffectsVolume, prefs_key::kBeatMapSong};
inline constexpr const char* kSongPrefixes[] = {prefs_key::kHigScorePrefix, prefs_key::kRankPrefix,
                                                prefs_key::kLikePrefix, prefs_key::kTypeSongPrefix};

}  // namespace fuzz
