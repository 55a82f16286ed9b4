/*
 * Reads a script of player actions, one JSON object per line, and stops at the first bad line.
 * parseInputScript() parses each line and passes it to readAction(), which checks the fields and
 * fills one ScriptedAction. The time of the last accepted line is carried along, so times cannot
 * go backwards. A failure leaves an error text naming the line and an empty action list, so a
 * script is taken whole or not at all.
 */
#include "platform/input_script.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

constexpr int kFarthestTouch = 100000;

bool parseKey(const std::string& text, engine::Key& out) {
  static const std::pair<const char*, engine::Key> keys[] = {
      {"back", engine::Key::Back}, {"space", engine::Key::Space}, {"enter", engine::Key::Enter},
      {"left", engine::Key::Left}, {"right", engine::Key::Right}, {"f12", engine::Key::F12}};
  // The match is exact and case-sensitive: "Back" is refused. `out` is left alone when nothing
  // matches.
  for (auto& [name, key] : keys)
    if (text == name) {
      out = key;
      return true;
    }
  return false;
}

// The library's reason without its own head, which counts lines and columns in the one line it
// was given ("[json.exception.parse_error.101] parse error at line 1, column 9: ").
std::string parseErrorReason(const nlohmann::json::parse_error& e) {
  const std::string what = e.what();
  const auto column = what.find("column ");
  // A missing "column " passes npos on, so text in another form comes back whole.
  const auto colon = column == std::string::npos ? column : what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Fills `a` from one JSON object; returns an error text, empty when the line is good.
std::string readAction(const nlohmann::json& j, ScriptedAction& a, double previousT) {
  if (!j.is_object()) return "each line must be a JSON object";
  // Counts the kinds present: a line with only "t" gives 0, one with both "touch" and "key" gives
  // 2, and both are refused.
  int kinds = static_cast<int>(j.contains("touch")) + static_cast<int>(j.contains("click")) +
              static_cast<int>(j.contains("key"));
  if (kinds != 1) return "each line needs exactly one of \"touch\", \"click\" or \"key\"";
  for (auto& [k, v] : j.items()) {
    // One list serves all three kinds, so it catches misspelt names; the branches below read just
    // the fields of their own kind.
    static const char* known[] = {"t", "touch", "x", "y", "click", "row", "key"};
    bool ok = false;
    for (const char* n : known) ok |= k == n;
    if (!ok) return "unknown field \"" + k + "\"";
    (void)v;
  }
  if (j.contains("t")) {
    const auto& t = j["t"];
    // The type is tested before get(), which throws on a string; readAction runs outside the
    // caller's try block, so that exception would escape the parser.
    if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0)
      return "\"t\" must be a number of seconds, 0 or more";
    a.t = t.get<double>();
    // Equal times pass, so several actions can share one moment.
    if (a.t < previousT)
      return "\"t\" goes back in time (the line before is at " + std::to_string(previousT) + " s)";
  } else {
    a.timed = false;
    // Keeping the earlier time holds the order check across untimed lines: after t = 2 and a line
    // without "t", t = 1 is still refused.
    a.t = previousT;
  }
  if (j.contains("touch")) {
    a.kind = ScriptedAction::Kind::Touch;
    if (!j["touch"].is_string() || !engine::parseTouchPhase(j["touch"].get<std::string>(), a.phase))
      return "\"touch\" must be one of began, moved, stationary, ended, cancelled";
    for (const char* axis : {"x", "y"}) {
      if (!j.contains(axis) || !j[axis].is_number() || !std::isfinite(j[axis].get<double>()))
        return std::string("a touch needs a number \"") + axis + "\" (pixels)";
      // Off the canvas is a real touch (a drag past the edge); past this it is no screen's, and
      // the World, which keeps touch points as floats, is never given an infinite one.
      if (std::fabs(j[axis].get<double>()) > kFarthestTouch)
        return std::string("\"") + axis + "\" is " + j[axis].dump() +
               " pixels; a touch lies between -" + std::to_string(kFarthestTouch) + " and " +
               std::to_string(kFarthestTouch);
    }
    // Both axes were checked in the loop above, so these reads cannot throw.
    a.position = {j["x"].get<float>(), j["y"].get<float>()};
    a.timed = true;  // touches always happen at their time
  } else if (j.contains("click")) {
    a.kind = ScriptedAction::Kind::Click;
    if (!j["click"].is_string() || j["click"].get<std::string>().empty())
      return "\"click\" must name a handler, e.g. \"CLickToPlay\"";
    a.handler = j["click"].get<std::string>();
    if (j.contains("row")) {
      // Compared as long long before narrowing to int, so 3000000000 is refused instead of
      // wrapping.
      if (!j["row"].is_number_integer() || j["row"].get<long long>() < 0 ||
          j["row"].get<long long>() > std::numeric_limits<int>::max())
        return "\"row\" must be a catalogue index, 0 or more";
      a.row = j["row"].get<int>();
    }
  } else {
    a.kind = ScriptedAction::Kind::Key;
    if (!j["key"].is_string() || !parseKey(j["key"].get<std::string>(), a.key))
      return "\"key\" must be one of back, space, enter, left, right, f12";
  }
  return {};
}

}  // namespace

InputScript parseInputScript(std::istream& in) {
  InputScript script;
  std::string text;
  int lineNo = 0;
  double previousT = 0.0;
  while (std::getline(in, text)) {
    // Blank and comment lines count too, so the number in an error matches the line in the script.
    ++lineNo;
    // The carriage return is in the set so that an empty line with a Windows line ending is
    // skipped as well.
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      script.error = "line " + std::to_string(lineNo) + ": not JSON at column " +
                     std::to_string(e.byte) + ": " + parseErrorReason(e);
      script.actions.clear();
      return script;
    } catch (const nlohmann::json::exception& e) {
      // A number too large for a double ("1e400") is read, then refused.
      std::string reason = e.what();
      // Cuts the library's bracketed tag and keeps the text after it.
      if (const auto tag = reason.find("] "); tag != std::string::npos) reason.erase(0, tag + 2);
      script.error = "line " + std::to_string(lineNo) + ": not JSON: " + reason;
      script.actions.clear();
      return script;
    }
    ScriptedAction a;
    a.line = lineNo;
    std::string why = readAction(j, a, previousT);
    if (!why.empty()) {
      script.error = "line " + std::to_string(lineNo) + ": " + why;
      script.actions.clear();
      return script;
    }
    // Updated only after the line was accepted; the next line is checked against it.
    previousT = a.t;
    script.actions.push_back(std::move(a));
  }
  return script;
}

}  // namespace platform
