// The player's progress as the scenes read it: a store filled with values of either kind under
// the game's real keys (any int, including the ends of the range, any text), then the boot, song
// list, calibration, run or beat-map scene stepped headless with taps on their controls, as a
// player would reach them. The menus read every per-song key, the stored song to play, the
// option, the fever-hint flag, the audio offset, the volumes and the beat map's song; nothing
// they read may crash or overflow.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "boot/boot_scene.h"
#include "calibration/calibration_scene.h"
#include "catalogue/player_prefs_controller.h"
#include "catalogue/song.h"
#include "catalogue/sound_manager.h"
#include "engine/audio.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/world.h"
#include "fuzz_check.h"
#include "progress_keys.h"
#include "run/run_scene.h"
#include "scenes/game_scenes.h"
#include "song_list/list_song_scene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMostFrames = 900;

using fuzz::kFixedKeys;
using fuzz::kSongPrefixes;
const std::int32_t kEdgeInts[] = {0,
                                  1,
                                  2,
                                  3,
                                  4,
                                  -1,
                                  5,
                                  100,
                                  1000,
                                  std::numeric_limits<std::int32_t>::max(),
                                  std::numeric_limits<std::int32_t>::min()};
const char* const kTexts[] = {"Ad", "Default", "Currency_Soft", ""};
const char* const kHandlers[] = {
    "CLickToPlay", "btnPlayMusicClick", "btnPlayClick", "btnLikeClick", "btnCenterClick",
    "PrivatePolicy", "setOption", "btnTapClick", "hidePanel", "QuitGame",
    // The beat map's, and the song list's way to it.
    "btnEditBeatsClick", "btnDoubleClick", "btnHalveClick", "btnShiftClick", "btnOffsetClick",
    "btnSetStartClick", "btnSetEndClick", "btnSaveClick", "btnResetClick", "btnReanalyseClick",
    "btnRemoveClick", "btnRemoveYesClick", "btnRemoveNoClick", "btnBackClick"};
const int kScenes[] = {scenes::kBootScene, scenes::kListSongScene, scenes::kCalibrationScene,
                       scenes::kRunScene, scenes::kBeatMapScene};

// Four songs: free, locked behind a video, a placeholder without audio, and one the player
// imported (its progress lives under 1000).
std::shared_ptr<DataSong> catalogue() {
  static const std::string beats = [] {
    std::string s;
    for (int i = 1; i <= 80; ++i) s += (i > 1 ? "#" : "") + std::to_string(i * 0.5);
    return s;
  }();
  auto data = std::make_shared<DataSong>();
  for (int i = 0; i < 4; ++i) {
    Song s;
    s.id = i;
    s.s_Name = "Song " + std::to_string(i);
    s.distanceBeat = 0.3f;
    s.s_TimeBeat = beats;
    s.typeSong = i == 1 || i == 2 ? TypeSong::Ad : TypeSong::Default;
    if (i != 2) {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = s.s_Name;
      clip->length = 45.0;
      s.audio = clip;
    }
    if (i == 3) s.progressKey = 1000;
    data->songs.push_back(s);
  }
  return data;
}

std::string keyFrom(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.PickValueInArray(kFixedKeys);
  const int n = in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 4)
                                 : (in.ConsumeBool() ? 1000 : in.ConsumeIntegral<int>());
  return in.PickValueInArray(kSongPrefixes) + std::to_string(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  engine::World world;
  engine::MemorySettingsStore store;
  const int values = in.ConsumeIntegralInRange(0, 12);
  for (int i = 0; i < values; ++i) {
    const std::string key = keyFrom(in);
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0:
        store.setInt(key, in.PickValueInArray(kEdgeInts));
        break;
      case 1:
        store.setInt(key, in.ConsumeIntegral<std::int32_t>());
        break;
      case 2:
        store.setString(key, in.PickValueInArray(kTexts));
        break;
      default:
        store.setString(key, in.ConsumeRandomLengthString(12));
    }
  }
  world.setSettings(store);

  engine::SceneObject& player = world.createObject("SoundManager");
  auto& sound = player.addComponent<SoundManager>();
  sound.dataSong = catalogue();
  sound.music = &player.addComponent<engine::AudioSource>();
  sound.buttonClick =
      &world.createObject("buttonClick", &player).addComponent<engine::AudioSource>();
  player.dontDestroyOnLoad();
  scenes::registerGameScenes(world);

  // The run scene plays the stored song: the game reaches it only with one in the catalogue.
  const int start = in.PickValueInArray(kScenes);
  if (start == scenes::kRunScene)
    PlayerPrefsController::setMusicPlay(in.ConsumeIntegralInRange(0, 3));
  world.loadSceneNow(start);

  int frames = 0;
  auto step = [&](int n) {
    for (int i = 0; i < n && frames < kMostFrames; ++i, ++frames) world.step(kFrame);
  };
  step(in.ConsumeIntegralInRange(1, 60));
  while (in.remaining_bytes() > 0 && frames < kMostFrames) {
    const char* handler = in.PickValueInArray(kHandlers);
    std::optional<int> row;
    if (in.ConsumeBool()) row = in.ConsumeIntegralInRange(0, 3);
    const auto buttons = engine::findButtonsBoundTo(world, handler, row);
    if (!buttons.empty()) buttons.front()->click();
    step(in.ConsumeIntegralInRange(1, 120));
  }

  const int offset = PlayerPrefsController::audioOffsetMs();
  fuzz::check(offset >= -PlayerPrefsController::kMaxAudioOffsetMs &&
                  offset <= PlayerPrefsController::kMaxAudioOffsetMs,
              "the audio offset is out of its range");
  return 0;
}
