#pragma once
// The beat-map screen of one of the player's own songs (the settings key "beatMapSong" names
// it): the waveform with the played map's beats over it and a playhead, the song playing with a
// click on each beat, and the controls that fix the map. The edit is tried at once (the beats on
// the waveform and the clicks follow it) and kept by SAVE; SAVE, RE-ANALYSE and REMOVE change
// the live catalogue record too, so the next run plays what was saved and a removed song leaves
// the list. The waveform's peaks and a re-analysis are made on worker threads; the screen stays
// usable meanwhile.

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "beat_edit/beat_edit.h"
#include "beat_edit/tap_tempo.h"
#include "beat_map/beat_map_songs.h"
#include "beat_map/waveform_view.h"
#include "engine/component.h"
#include "engine/texture.h"
#include "engine/transform_math.h"

namespace engine {
class AudioSource;
class PointerDispatcher;
class SceneObject;
class Text;
}  // namespace engine
class SoundManager;

class BeatMapController : public engine::Component {
 public:
  static constexpr double kPeakSeconds = 0.01;

  // Set by the scene's builder.
  SoundManager* musicPlayer = nullptr;  // holds the catalogue; its music stops here
  BeatMapSongs* songs = nullptr;        // none: nothing can be saved
  engine::AudioSource* songSource = nullptr;
  engine::AudioSource* clickSource = nullptr;
  engine::Text* title = nullptr;
  engine::Text* mapLabel = nullptr;  // tempo, beats, first beat
  engine::Text* tapLabel = nullptr;
  engine::Text* offsetLabel = nullptr;
  engine::Text* note = nullptr;  // what just happened, or what is going on
  std::shared_ptr<engine::Texture> waveform;
  engine::SceneObject* waveformArea = nullptr;  // where the waveform is drawn (takes drags)
  engine::SceneObject* playhead = nullptr;
  engine::SceneObject* confirmRemove = nullptr;  // the panel that asks before removing
  // The canvas's pointer: a drag that begins off every button scrolls the waveform too (the
  // steering keys' finger comes down low in the middle of the screen).
  engine::PointerDispatcher* pointer = nullptr;

  void btnTapClick();
  void btnDoubleClick();
  void btnHalveClick();
  void btnShiftClick();
  void btnOffsetClick(int milliseconds);
  void btnSetStartClick();
  void btnSetEndClick();
  void btnSaveClick();
  // Back to the edit last saved.
  void btnResetClick();
  void btnBackClick();
  void btnReanalyseClick();
  void btnRemoveClick();
  void btnRemoveYesClick();
  void btnRemoveNoClick();

  int songIndex() const { return songIndex_; }
  const beat_edit::BeatEdit& edit() const { return edit_; }
  const std::vector<double>& beats() const { return beats_; }
  const beat_map::WaveformView& view() const { return view_; }
  bool reanalysing() const { return analysis_.valid(); }
  bool peaksShown() const { return !picture_.peaks.empty(); }

 protected:
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  Song* liveSong();
  void change(const beat_edit::EditChange& change);
  void showMap(const BeatMapSongs::Played& played);
  void refreshLabels();
  void followPointer();
  bool beginsDrag(engine::vec2 position) const;
  void playClicks(double now);
  void pollWorkers();
  void say(const std::string& text);
  void setLive(const BeatMapSongs::Played& played);

  int songIndex_ = -1;
  std::optional<BeatMapSongs::Stored> stored_;
  beat_edit::BeatEdit edit_, saved_;
  BeatMapSongs::Played played_;
  std::vector<double> beats_;  // of the map tried now, kept by the gap filter
  beat_map::WaveformPicture picture_;
  beat_map::WaveformView view_;
  beat_edit::TapTempo taps_;
  double lastHeard_ = -1.0;
  bool dirty_ = true;
  // The drag on the waveform: where it began and the view's first second then.
  std::optional<int> dragFinger_;
  float dragStartX_ = 0.0f, dragTravel_ = 0.0f;
  bool dragOnWaveform_ = false;  // a tap there moves the playhead
  bool following_ = true;        // the view pages on with the playhead
  double dragStartSecond_ = 0.0;
  // The workers hand back their results boxed: a future of the variant itself trips a false
  // free-nonheap-object warning of GCC 12 at -O3.
  using PeaksResult = std::variant<std::vector<float>, std::string>;
  using AnalysisResult = std::variant<nlohmann::ordered_json, std::string>;
  std::future<std::unique_ptr<PeaksResult>> peaks_;
  std::future<std::unique_ptr<AnalysisResult>> analysis_;
  std::shared_ptr<std::atomic<int>> analysisPercent_ = std::make_shared<std::atomic<int>>(0);
};
