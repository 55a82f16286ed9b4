/*
 * Converts frame pacing values to and from their text names and into seconds per frame, with one
 * table serving both name directions so that they agree.
 */
#include "engine/display_controls.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<FramePacing, const char*>, 5> kNames = {{
    {FramePacing::Vsync, "vsync"},
    {FramePacing::Cap30, "cap30"},
    {FramePacing::Cap60, "cap60"},
    {FramePacing::Cap120, "cap120"},
    {FramePacing::Uncapped, "uncapped"},
}};

}  // namespace

const char* framePacingName(FramePacing pacing) {
  for (const auto& [value, name] : kNames)
    if (value == pacing) return name;
  // Reached only by a value without a row in the table, so an enumerator added to FramePacing
  // alone would be named vsync.
  return "vsync";
}

std::optional<FramePacing> parseFramePacing(const std::string& name) {
  for (const auto& [value, known] : kNames)
    if (name == known) return value;
  return std::nullopt;
}

double framePacingSeconds(FramePacing pacing) {
  switch (pacing) {
    case FramePacing::Cap30:
      return 1.0 / 30.0;
    case FramePacing::Cap60:
      return 1.0 / 60.0;
    case FramePacing::Cap120:
      return 1.0 / 120.0;
    case FramePacing::Vsync:
    case FramePacing::Uncapped:
      break;
  }
  return 0.0;
}

}  // namespace engine
