#pragma once
// How the local ad network behaves, chosen by name on the simulator's command line:
//   "fill"     every load succeeds (the default);
//   "nofill"   every load fails with "No fill";
//   "noreward" rewarded ads are closed by the viewer before their end, so they never pay out;
//   "slow"     loads take long (8 s instead of 1 s).

#include <optional>
#include <string_view>

enum class LocalAdMode { Fill, NoFill, NoReward, Slow };

const char* localAdModeName(LocalAdMode mode);
// The mode of that exact name; empty for any other text.
std::optional<LocalAdMode> parseLocalAdMode(std::string_view name);
// For messages about a wrong name: "fill, nofill, noreward or slow".
inline constexpr std::string_view kLocalAdModeChoices = "fill, nofill, noreward or slow";
