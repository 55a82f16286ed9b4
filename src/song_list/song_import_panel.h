#pragma once
// The song list's import: files and folders dropped on the window (or picked in the folder
// browser) go to the SongImporter, and a panel at the foot of the screen shows how far it is:
// how many of how many, the song being analysed and a bar. The list stays usable meanwhile;
// each song appears in it as soon as it is added. At the end the panel sums up (added N,
// skipped M and why) and goes away by itself after kSummarySeconds, or at a tap on it.
//
// An import goes on while another screen is shown (a run started meanwhile); the panel of the
// list shown next takes its songs and sums it up.
//
// Without an importer (the game runs without a data folder) a drop is answered by a notice
// saying so, and nothing else happens.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/component.h"
#include "song_list/song_importer.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class ListSongController;

class SongImportPanel : public engine::Component {
 public:
  static constexpr float kSummarySeconds = 5.0f;
  // The reasons the summary names; the rest are counted.
  static constexpr int kReasonsShown = 2;
  static constexpr const char* kNoImportNotice =
      "Songs can be added only when the game keeps a data folder";

  // Set by the scene's builder.
  SongImporter* importer = nullptr;
  ListSongController* list = nullptr;  // takes the rows of the songs added
  engine::SceneObject* panel = nullptr;
  engine::Text* heading = nullptr;    // "ADDING SONGS 2 / 5", then the summary's first line
  engine::Text* detail = nullptr;     // the song being analysed, then the reasons for skips
  engine::Image* bar = nullptr;       // filled to the share done
  engine::Button* dismiss = nullptr;  // the panel's face: a tap closes the summary

  // Hands `paths` to the importer and shows the panel.
  void startImport(const std::vector<std::filesystem::path>& paths);

  bool importing() const { return importing_; }
  bool showingSummary() const { return summaryShown_; }
  int addedCount() const { return added_; }
  int skippedCount() const { return static_cast<int>(skipped_.size()); }

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  // Whether any outcome came.
  bool takeOutcomes();
  void showProgress();
  void showSummary();
  void hide();
  engine::SceneObject* barTrack() const;

  bool importing_ = false;
  bool summaryShown_ = false;
  int added_ = 0;
  std::vector<SongImporter::Outcome> skipped_;
};
