/*
 * Maps the local ad modes to their names and back through one table, so both directions agree.
 */
#include "services/local_ad_mode.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<LocalAdMode, std::string_view>, 4> kNames = {{
    {LocalAdMode::Fill, "fill"},
    {LocalAdMode::NoFill, "nofill"},
    {LocalAdMode::NoReward, "noreward"},
    {LocalAdMode::Slow, "slow"},
}};

}  // namespace

const char* localAdModeName(LocalAdMode mode) {
  // The result of data() is zero-terminated because every name views a whole literal.
  for (const auto& [m, name] : kNames)
    if (m == mode) return name.data();
  return "fill";
}

std::optional<LocalAdMode> parseLocalAdMode(std::string_view name) {
  for (const auto& [m, text] : kNames)
    if (text == name) return m;
  return std::nullopt;
}
