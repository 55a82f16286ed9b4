/*
 * Moves a song's edit and its untouched analysis between catalogue JSON and the beat_edit types.
 * storedAnalysis pulls the analysis fields out as JSON, mapAnalysis turns that object into
 * numbers, and storedEdit reads and checks the edit; bad fields come back as a message. writeEdit
 * goes the other way and needs the object from storedAnalysis, so that the analysis survives
 * repeated saves instead of being replaced by the played map.
 */
#include "beat_edit/edit_record.h"

#include <cmath>

#include "catalogue/beat_time_string.h"

namespace beat_edit {

using nlohmann::ordered_json;

namespace {

const char* const kMapFields[] = {"s_TimeBeat", "bpm", "distanceBeat"};

std::string where(const ordered_json& record) {
  const auto name = record.find("s_Name");
  return name != record.end() && name->is_string() ? "\"" + name->get<std::string>() + "\""
                                                   : "a song";
}

}  // namespace

// An "analysis" field wins over the top-level fields, which hold the edited map once it exists.
// Values are copied as written; the beat text is parsed just to prove it yields at least one time.
// A missing bpm or distanceBeat is left out of the result rather than refused.
std::variant<ordered_json, std::string> storedAnalysis(const ordered_json& record) {
  const auto found = record.find(kAnalysisField);
  const bool edited = found != record.end();
  if (edited && !found->is_object())
    return where(record) + " has an \"analysis\" that is not an object";
  const ordered_json& from = edited ? *found : record;
  const std::string place = edited ? "its \"analysis\"" : "it";
  const auto beats = from.find("s_TimeBeat");
  if (beats == from.end() || !beats->is_string() ||
      parseBeatTimes(beats->get<std::string>()).empty())
    return where(record) + ": " + place + " has no beat times (\"s_TimeBeat\")";
  ordered_json out = ordered_json::object();
  for (const char* field : kMapFields) {
    const auto value = from.find(field);
    if (value == from.end()) continue;
    if (std::string(field) != "s_TimeBeat" && !value->is_number())
      return where(record) + ": " + place + " has a \"" + field + "\" that is not a number";
    out[field] = *value;
  }
  return out;
}

// Expects an object storedAnalysis accepted. Absent numbers become 0, while a number field of
// another type would make value() throw.
MapAnalysis mapAnalysis(const ordered_json& analysis) {
  MapAnalysis out;
  for (float t : parseBeatTimes(analysis.value("s_TimeBeat", std::string())))
    out.beats.push_back(t);
  out.bpm = analysis.value("bpm", 0.0);
  out.distanceBeat = analysis.value("distanceBeat", 0.0f);
  return out;
}

std::variant<BeatEdit, std::string> storedEdit(const ordered_json& record) {
  BeatEdit edit;
  const auto found = record.find(kBeatEditField);
  if (found == record.end()) return edit;
  const std::string place = where(record) + ": its \"beatEdit\"";
  if (!found->is_object()) return place + " is not an object";
  const ordered_json& e = *found;
  // An absent or null field gives the fallback. `wrong` is set and not cleared, so it is tested
  // after each call before the value is used.
  const auto number = [&e](const char* field, double fallback, bool& wrong) {
    const auto value = e.find(field);
    if (value == e.end() || value->is_null()) return fallback;
    if (!value->is_number()) wrong = true;
    return wrong ? fallback : value->get<double>();
  };
  bool wrong = false;
  edit.tempoScale = number("tempoScale", 1.0, wrong);
  if (wrong || (edit.tempoScale != 1.0 && edit.tempoScale != 2.0 && edit.tempoScale != 0.5))
    return place + " has a \"tempoScale\" that is not 1, 2 or 0.5";
  edit.shiftBeats = number("shiftBeats", 0.0, wrong);
  if (wrong || (edit.shiftBeats != 0.0 && edit.shiftBeats != 0.5))
    return place + " has a \"shiftBeats\" that is not 0 or 0.5";
  const double offset = number("offsetMs", 0.0, wrong);
  // NaN fails the floor comparison, and the range test runs before the cast to int, which would be
  // undefined for a value too large.
  if (wrong || offset != std::floor(offset) || std::fabs(offset) > kLargestOffsetMs)
    return place + " has an \"offsetMs\" that is not a whole number of milliseconds within " +
           std::to_string(kLargestOffsetMs) + " either way";
  edit.offsetMs = static_cast<int>(offset);
  for (auto [field, into] : {std::pair{"start", &edit.start}, std::pair{"end", &edit.end}}) {
    const auto value = e.find(field);
    if (value == e.end() || value->is_null()) continue;
    if (!value->is_number() || !std::isfinite(value->get<double>()))
      return place + " has a \"" + field + "\" that is neither seconds nor null";
    *into = value->get<double>();
  }
  return edit;
}

// `analysis` must not refer into `record`, because the erase and the assignments below would
// change it while it is being read.
void writeEdit(ordered_json& record, const ordered_json& analysis, const BeatEdit& edit,
               const PlayedMap& played) {
  if (edit.isEmpty()) {
    record.erase(kAnalysisField);
    record.erase(kBeatEditField);
    for (const char* field : kMapFields) {
      // Fields the analysis lacks are erased, so no value of the edited map is left behind after a
      // reset.
      if (analysis.contains(field))
        record[field] = analysis[field];
      else
        record.erase(field);
    }
    return;
  }
  record["distanceBeat"] = std::stod(formatBeatTime(played.distanceBeat));
  record["bpm"] = std::round(played.bpm * 10) / 10;
  record["s_TimeBeat"] = played.s_TimeBeat;
  record[kAnalysisField] = analysis;
  const auto secondsOrNull = [](const std::optional<double>& s) {
    return s ? ordered_json(*s) : ordered_json(nullptr);
  };
  record[kBeatEditField] = {{"tempoScale", edit.tempoScale},
                            {"shiftBeats", edit.shiftBeats},
                            {"offsetMs", edit.offsetMs},
                            {"start", secondsOrNull(edit.start)},
                            {"end", secondsOrNull(edit.end)}};
}

}  // namespace beat_edit
