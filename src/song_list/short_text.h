#pragma once
// Texts cut to fit a line: a long song or file name keeps its start, a long folder path its end
// (where the player is), and the cut is shown by an ellipsis. Letters are counted as UTF-8 code
// points, so a cut never splits one.

#include <string>
#include <string_view>

// `text` when it has at most `letters` letters; else its first letters and "…", `letters` in all.
std::string ellipsized(std::string_view text, int letters);
// The same keeping the end: "…" and the last letters.
std::string ellipsizedFront(std::string_view text, int letters);
