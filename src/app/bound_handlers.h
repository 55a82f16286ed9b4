#pragma once
// The handlers the game binds to its on-screen controls, by name, with the song rows of those
// bound once per row. A scripted click that names none of them could never happen, so the
// simulator refuses it before anything runs.
//
// They are found by building every scene the game registers, with the catalogue it plays, in a
// scratch World and running one frame of each: the song list binds its rows in its first frame.
// The list therefore follows the scene builders and controllers as they are and cannot drift.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/song.h"

namespace pulserun {

class BoundHandlers {
 public:
  // Every control of every scene, shown or hidden. The run scene needs a song to play: when no
  // song of `songs` can be played, nothing is built and nothing is found.
  static BoundHandlers ofGame(const DataSong& songs);

  // Why no control could ever take a click on `handler` (in song row `row`, when given), e.g.
  //   no control is bound to "btnPlayClik" (known: CLickToPlay, ...)
  // Empty when some control is bound to it.
  std::string clickProblem(const std::string& handler, std::optional<int> row) const;

  // Every handler name, sorted.
  std::vector<std::string> names() const;

 private:
  // Each name with the rows it is bound with (nullopt: bound without a row).
  std::map<std::string, std::set<std::optional<int>>> bound_;
};

}  // namespace pulserun
