// The scripted input lines of a headless run (pulserun sim --input), as the game reads them.
// Beyond not crashing: a refused script names its line and keeps no actions; an accepted one
// has its times in order, touch points the World can use (finite floats), and each click's row
// exactly the catalogue index its line wrote.

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  const pulserun::InputScript script = pulserun::parseInputScript(in);
  if (!script.ok()) {
    fuzz::check(script.error.starts_with("line "), "a refused script does not name its line");
    fuzz::check(script.actions.empty(), "a refused script kept actions");
    return 0;
  }

  std::vector<std::string> lines;
  std::istringstream again(text);
  for (std::string line; std::getline(again, line);) lines.push_back(line);

  double previous = 0.0;
  for (const pulserun::ScriptedAction& a : script.actions) {
    fuzz::check(std::isfinite(a.t) && a.t >= previous, "action times go back or are not finite");
    previous = a.t;
    fuzz::check(a.line >= 1 && static_cast<std::size_t>(a.line) <= lines.size(),
                "an action's line number is not a line of the script");
    if (a.kind == pulserun::ScriptedAction::Kind::Touch)
      fuzz::check(std::isfinite(a.position.x) && std::isfinite(a.position.y),
                  "a touch point is not a finite float");
    if (a.kind == pulserun::ScriptedAction::Kind::Click && a.row) {
      const auto j = nlohmann::json::parse(lines[static_cast<std::size_t>(a.line - 1)]);
      fuzz::check(j.at("row").is_number_integer() && j.at("row").get<std::int64_t>() == *a.row &&
                      !(j.at("row").is_number_unsigned() &&
                        j.at("row").get<std::uint64_t>() > static_cast<std::uint64_t>(*a.row)),
                  "a click's row is not the index its line wrote");
    }
  }
  return 0;
}
