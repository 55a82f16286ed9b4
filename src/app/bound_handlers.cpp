#include "app/bound_handlers.h"

#include <memory>

#include "app/game_setup.h"
#include "catalogue/message_text.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/ui_button.h"
#include "engine/world.h"

namespace pulserun {

namespace {

void collect(const engine::SceneObject& object,
             std::map<std::string, std::set<std::optional<int>>>& bound) {
  for (const auto& component : object.components())
    if (const auto* button = dynamic_cast<const engine::Button*>(component.get()))
      for (const engine::UiHandler& h : button->onClick.handlers())
        bound[h.name].insert(h.argument);
  for (const engine::SceneObject* child : object.children()) collect(*child, bound);
}

// A name from the script: quoted, and cut when long.
std::string shown(const std::string& handler) {
  return quotedText(handler, 60);
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

// "0 to 10", or "0 to 3, 5" when rows are missing.
std::string rowRanges(const std::set<std::optional<int>>& rows) {
  std::vector<std::string> ranges;
  std::optional<int> first, last;
  auto flush = [&] {
    if (!first) return;
    ranges.push_back(*first == *last ? std::to_string(*first)
                                     : std::to_string(*first) + " to " + std::to_string(*last));
  };
  for (const std::optional<int>& row : rows) {
    if (!row) continue;
    if (last && *row == *last + 1) {
      last = row;
      continue;
    }
    flush();
    first = last = row;
  }
  flush();
  return joined(ranges);
}

}  // namespace

BoundHandlers BoundHandlers::ofGame(const DataSong& songs) {
  BoundHandlers found;
  int playable = -1;
  for (std::size_t i = 0; i < songs.songs.size() && playable < 0; ++i)
    if (songs.songs[i].hasPlayableAudio()) playable = static_cast<int>(i);
  if (playable < 0) return found;

  // A World of its own, with its own store in memory and no ad service: nothing it does is seen
  // outside, and it is gone before the real run starts.
  engine::World world;
  installPersistentObjects(world, std::make_shared<DataSong>(songs));
  registerScenes(world);
  // The run scene plays the stored song; any the game can play shows the same controls.
  PlayerPrefsController::setMusicPlay(playable);
  for (int scene = 0; world.scenes().hasScene(scene); ++scene) {
    world.loadSceneNow(scene);
    world.step(engine::kStepSeconds);
    for (const engine::SceneObject* root : world.roots()) collect(*root, found.bound_);
  }
  return found;
}

std::string BoundHandlers::clickProblem(const std::string& handler, std::optional<int> row) const {
  const auto it = bound_.find(handler);
  if (it == bound_.end())
    return "no control is bound to " + shown(handler) + " (known: " + joined(names()) + ")";
  if (!row || it->second.count(row)) return {};
  const std::string rows = rowRanges(it->second);
  if (rows.empty())
    return shown(handler) +
           " is bound to a control of its own, not to song rows; leave out \"row\"";
  return "no control is bound to " + shown(handler) + " with row " + std::to_string(*row) +
         " (its rows: " + rows + ")";
}

std::vector<std::string> BoundHandlers::names() const {
  std::vector<std::string> out;
  for (const auto& [name, rows] : bound_) out.push_back(name);
  return out;
}

}  // namespace pulserun
