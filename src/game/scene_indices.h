#pragma once
// The game's scenes by build index, the one place every scene that opens another and the
// list that registers them read them from. The song list and the calibration are also loaded by
// name.

namespace scenes {

inline constexpr int kBootScene = 0;
inline constexpr int kListSongScene = 1;
inline constexpr int kRunScene = 2;
inline constexpr int kExitScene = 3;
inline constexpr int kCalibrationScene = 4;
inline constexpr int kBeatMapScene = 5;

inline constexpr const char* kListSongSceneName = "ListSong";
inline constexpr const char* kCalibrationSceneName = "Calibration";

}  // namespace scenes
