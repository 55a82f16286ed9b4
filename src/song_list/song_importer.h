#pragma once
// The import of the player's own music while the game runs, as the song list drives it: files
// and folders are handed over (a drop on the window, the folder browser's IMPORT), analysed
// off the main thread, and each song that is added is in the music player's catalogue by the
// time its outcome is taken, at the end of the catalogue, so no index moves. The app offers one
// to the World's services when the game has a data folder to import into (app/live_song_import).

#include <filesystem>
#include <string>
#include <vector>

class SongImporter {
 public:
  struct Progress {
    int done = 0;         // files finished
    int total = 0;        // files found so far
    double share = 0.0;   // of the work on the files found, 0 to 1
    std::string current;  // the file most recently started
  };
  struct Outcome {
    enum class Kind { Added, AlreadyImported, NotAudio, Failed };
    Kind kind = Kind::Failed;
    std::filesystem::path source;
    std::string name;
    std::string why;  // the reason, naming the file, when not added
    int song = -1;    // the catalogue index in the running game when added
  };

  virtual ~SongImporter() = default;
  // Files or folders (walked through); may be called again while an import runs.
  virtual void add(const std::vector<std::filesystem::path>& paths) = 0;
  virtual Progress progress() const = 0;
  // The outcomes since the last call; main thread only, as it adds to the live catalogue.
  virtual std::vector<Outcome> takeFinished() = 0;
  virtual bool busy() const = 0;
  // Where the folder browser opens: the player's music folder.
  virtual std::filesystem::path startFolder() const = 0;
};
