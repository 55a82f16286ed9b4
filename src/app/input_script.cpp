/*
 * Turns a script of JSON lines into a list of timed actions, or into one error text naming the
 * first bad line. The reader takes the stream line by line, parses each as JSON and hands it to a
 * checker that fills one action or returns a reason. The time of the last accepted action is
 * passed from line to line, which is how order is enforced and how a line without a time gets one.
 * A refusal empties the list, so a caller never sees half a script.
 */
#include "app/input_script.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace pulserun {

namespace {

// A float holds this exactly and near it still resolves steps finer than a hundredth of a pixel.
constexpr int kFarthestTouch = 100000;

// Matches exact lower-case names and leaves `out` untouched when none fits. The refusal text in
// readAction lists the same names, so a new key has to be added there too.
bool parseKey(const std::string& text, engine::Key& out) {
  static const std::pair<const char*, engine::Key> keys[] = {{"back", engine::Key::Back},
                                                             {"pause", engine::Key::Pause},
                                                             {"space", engine::Key::Space},
                                                             {"enter", engine::Key::Enter},
                                                             {"left", engine::Key::Left},
                                                             {"right", engine::Key::Right},
                                                             {"up", engine::Key::Up},
                                                             {"down", engine::Key::Down},
                                                             {"backspace", engine::Key::Backspace},
                                                             {"f12", engine::Key::F12}};
  for (const auto& [name, key] : keys)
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
  // The search for the colon starts at "column " to find the one that closes the position. If
  // either is missing, npos is carried through and the whole text is returned.
  const auto column = what.find("column ");
  const auto colon = column == std::string::npos ? column : what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Fills `action` from one JSON object; returns an error text, empty when the line is good.
std::string readAction(const nlohmann::json& fields, ScriptedAction& action, double previousTime) {
  // This comes first because looking up a field by name in a const value that is not an object
  // throws.
  if (!fields.is_object()) return "each line must be a JSON object";
  // Each test adds 0 or 1: a line with both "touch" and "key" gives 2, a line with only "t" gives
  // 0, and both are refused.
  int kinds = static_cast<int>(fields.contains("touch")) +
              static_cast<int>(fields.contains("click")) +
              static_cast<int>(fields.contains("key")) + static_cast<int>(fields.contains("drop"));
  if (kinds != 1) return "each line needs exactly one of \"touch\", \"click\", \"key\" or \"drop\"";
  // A misspelt field such as "rows" is refused here rather than silently ignored.
  for (const auto& field : fields.items()) {
    static const char* known[] = {"t", "touch", "x", "y", "click", "row", "key", "drop"};
    bool isKnown = false;
    for (const char* name : known) isKnown |= field.key() == name;
    if (!isKnown) return "unknown field \"" + field.key() + "\"";
  }
  if (fields.contains("t")) {
    const auto& time = fields["t"];
    // The type test must stay first, since get<double>() throws on a text. Equal times are allowed
    // below: after a line at 2.0, another at 2.0 passes and one at 1.5 does not.
    if (!time.is_number() || !std::isfinite(time.get<double>()) || time.get<double>() < 0)
      return "\"t\" must be a number of seconds, 0 or more";
    action.t = time.get<double>();
    if (action.t < previousTime)
      return "\"t\" goes back in time (the line before is at " + std::to_string(previousTime) +
             " s)";
  } else {
    // The time is still filled in, so the order check of the next line holds. Touches and drops
    // set `timed` back to true.
    action.timed = false;
    action.t = previousTime;
  }
  if (fields.contains("touch")) {
    action.kind = ScriptedAction::Kind::Touch;
    if (!fields["touch"].is_string() ||
        !engine::parseTouchPhase(fields["touch"].get<std::string>(), action.phase))
      return "\"touch\" must be one of began, moved, stationary, ended, cancelled";
    for (const char* axis : {"x", "y"}) {
      if (!fields.contains(axis) || !fields[axis].is_number() ||
          !std::isfinite(fields[axis].get<double>()))
        return std::string("a touch needs a number \"") + axis + "\" (pixels)";
      // Off the canvas is a real touch (a drag past the edge); past this it is no screen's, and
      // the World, which keeps touch points as floats, is never given an infinite one.
      if (std::fabs(fields[axis].get<double>()) > kFarthestTouch)
        return std::string("\"") + axis + "\" is " + fields[axis].dump() +
               " pixels; a touch lies between -" + std::to_string(kFarthestTouch) + " and " +
               std::to_string(kFarthestTouch);
    }
    // Reading both fields unchecked relies on the loop above, which has shown that each is
    // present, finite and within range.
    action.position = {fields["x"].get<float>(), fields["y"].get<float>()};
    action.timed = true;  // touches always happen at their time
  } else if (fields.contains("click")) {
    action.kind = ScriptedAction::Kind::Click;
    if (!fields["click"].is_string() || fields["click"].get<std::string>().empty())
      return "\"click\" must name a handler, e.g. \"CLickToPlay\"";
    action.handler = fields["click"].get<std::string>();
    if (fields.contains("row")) {
      // Compared as long long before narrowing to int. A literal such as 3.0 is a float to the
      // library and is refused; one from 2^63 up to the unsigned limit wraps to a negative value
      // and is refused as well.
      if (!fields["row"].is_number_integer() || fields["row"].get<long long>() < 0 ||
          fields["row"].get<long long>() > std::numeric_limits<int>::max())
        return "\"row\" must be a catalogue index, 0 or more";
      action.row = fields["row"].get<int>();
    }
  } else if (fields.contains("drop")) {
    action.kind = ScriptedAction::Kind::Drop;
    const auto& paths = fields["drop"];
    if (!paths.is_array() || paths.empty())
      return "\"drop\" must be a list of the paths dropped, e.g. [\"/music/album\"]";
    // A bad path may leave earlier ones in the action, which does no harm because the caller drops
    // an action that comes with an error.
    for (const auto& path : paths) {
      if (!path.is_string() || path.get<std::string>().empty())
        return "each path of \"drop\" must be a text naming a file or folder";
      action.paths.push_back(path.get<std::string>());
    }
    action.timed = true;  // a drop happens at its time, as touches do
  } else {
    action.kind = ScriptedAction::Kind::Key;
    if (!fields["key"].is_string() || !parseKey(fields["key"].get<std::string>(), action.key))
      return "\"key\" must be one of back, pause, space, enter, left, right, up, down, backspace, "
             "f12";
  }
  return {};
}

}  // namespace

InputScript parseInputScript(std::istream& in) {
  InputScript script;
  std::string text;
  int lineNumber = 0;
  double previousTime = 0.0;
  while (std::getline(in, text)) {
    // Counted before blank lines and comments are skipped, so errors give the line number an
    // editor shows.
    ++lineNumber;
    // "\r" counts as blank, so an empty line in a file with Windows line ends is skipped too.
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    nlohmann::json fields;
    try {
      // parse_error derives from the library's general exception, so its handler has to stand
      // before the other one.
      fields = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      script.error = "line " + std::to_string(lineNumber) + ": not JSON at column " +
                     std::to_string(e.byte) + ": " + parseErrorReason(e);
      script.actions.clear();
      return script;
    } catch (const nlohmann::json::exception& e) {
      // A number too large for a double ("1e400") is read, then refused.
      std::string reason = e.what();
      if (const auto tag = reason.find("] "); tag != std::string::npos) reason.erase(0, tag + 2);
      script.error = "line " + std::to_string(lineNumber) + ": not JSON: " + reason;
      script.actions.clear();
      return script;
    }
    ScriptedAction action;
    action.line = lineNumber;
    std::string why = readAction(fields, action, previousTime);
    if (!why.empty()) {
      script.error = "line " + std::to_string(lineNumber) + ": " + why;
      script.actions.clear();
      return script;
    }
    // An action without "t" passes on the time it inherited: lines at 1.25, none, 2.0 become 1.25,
    // 1.25, 2.0.
    previousTime = action.t;
    script.actions.push_back(std::move(action));
  }
  return script;
}

}  // namespace pulserun
