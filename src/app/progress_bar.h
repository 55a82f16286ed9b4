#pragma once
// A one-line progress bar on a terminal ("[##########----------]  50% onsets"), redrawn in
// place; off a terminal it draws nothing, so logs and pipes stay clean.

#include <cstdio>
#include <string>

namespace pulserun {

class ProgressBar {
 public:
  // Draws on `out` only when it is a terminal.
  explicit ProgressBar(std::FILE* out);
  ~ProgressBar();

  void show(double share, const std::string& stage);
  // Clears the line, so what is printed next starts clean.
  void finish();

 private:
  std::FILE* out_;
  bool active_;
  int shown_ = -1;
};

}  // namespace pulserun
