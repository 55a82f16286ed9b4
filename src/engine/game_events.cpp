/*
 * Turns floats into doubles by way of their shortest decimal text, singly or as a list.
 */
#include "engine/game_events.h"

#include <charconv>
#include <cstdlib>

namespace engine::event {

double asWritten(float v) {
  char text[32];
  // One byte is held back for the terminator that strtod needs.
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, v);
  if (ec != std::errc{}) return static_cast<double>(v);
  *end = '\0';
  return std::strtod(text, nullptr);
}

Value reals(const std::vector<float>& values) {
  std::vector<double> out;
  out.reserve(values.size());
  for (float v : values) out.push_back(asWritten(v));
  return out;
}

}  // namespace engine::event
