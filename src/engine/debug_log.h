#pragma once
// The debug log: plain text lines, no levels, kept in order and readable by tests. Observers (the
// event stream of the simulator, the console of the window) hear each line as it is written.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class DebugLog {
 public:
  using Observer = std::function<void(const std::string&)>;

  void write(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& line) const;
  void clear() { lines_.clear(); }

  // Returns an id for removeObserver.
  int addObserver(Observer observer);
  void removeObserver(int id);

 private:
  std::vector<std::string> lines_;
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserver_ = 1;
};

}  // namespace engine
