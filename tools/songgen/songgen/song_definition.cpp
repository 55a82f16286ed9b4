/*
 * Turns the JSON definitions into checked SongDefinition records. Loading reads the file's text
 * and hands it to the parser, which checks the outer shape, reads each record field by field, and
 * then compares names and files across songs. Errors travel as texts, where an empty one means
 * success, and the first error ends the whole parse, so a caller gets either all the songs or one
 * message. The section table serves both the structure parser and the reverse lookup of names.
 */
#include "songgen/song_definition.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace songgen {
namespace {

using nlohmann::json;

struct SectionName {
  const char* name;
  SectionKind kind;
};
constexpr SectionName kSections[] = {
    {"intro", SectionKind::Intro},   {"verse", SectionKind::Verse},
    {"chorus", SectionKind::Chorus}, {"breakdown", SectionKind::Breakdown},
    {"drop", SectionKind::Drop},     {"outro", SectionKind::Outro},
};

// A field readSong learns to read must be listed here too, or its unknown-field check rejects
// every song that uses it.
constexpr const char* kFields[] = {"name", "file",  "typeSong", "distanceBeat",
                                   "seed", "style", "tempo",    "swing",
                                   "key",  "scale", "structure"};

// Builds the start of a song's messages once, so each check supplies only its own ending. The
// index counts from 0. The name is added only when the record is an object with a text name,
// because this is constructed before the record has been checked; dump() quotes and escapes it.
class SongError {
 public:
  SongError(std::string_view source, std::size_t index, const json& record)
      : prefix_(std::string(source) + ": song " + std::to_string(index)) {
    if (record.is_object()) {
      if (auto it = record.find("name"); it != record.end() && it->is_string()) {
        prefix_ += " (" + json(it->get<std::string>()).dump() + ")";
      }
    }
    prefix_ += ": ";
  }
  std::string operator()(const std::string& what) const { return prefix_ + what; }

 private:
  std::string prefix_;
};

// Cuts the value at 40 bytes, so a large nested object given by mistake does not fill the message.
std::string shown(const json& value) {
  std::string text = value.dump();
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

// Accepts 1 to 64 characters. The explicit ranges keep the test independent of the locale.
bool validFileStem(const std::string& s) {
  return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Reads one song; returns an error text, empty when it is good.
std::string readSong(const json& record, const SongError& error, SongDefinition& song) {
  if (!record.is_object()) return error("is " + shown(record) + ", not an object");
  // Runs before any value is read, so a misspelt optional field is reported and not silently
  // replaced by its default.
  for (const auto& item : record.items()) {
    const std::string& key = item.key();  // (a structured binding cannot be captured by clang 14)
    if (std::find_if(std::begin(kFields), std::end(kFields),
                     [&](const char* f) { return key == f; }) == std::end(kFields)) {
      return error("unknown field \"" + key + "\"");
    }
  }
  // An absent optional field returns success and leaves out alone, so the SongDefinition default
  // stands. A field that is present must be non-empty even when optional: a placeholder omits
  // "file" and cannot write it as "".
  auto text = [&](const char* field, bool required, std::string& out) -> std::string {
    const auto it = record.find(field);
    if (it == record.end()) return required ? error(std::string(field) + " is missing") : "";
    if (!it->is_string() || it->get<std::string>().empty()) {
      return error(std::string(field) + " is " + shown(*it) + "; it must be a non-empty text");
    }
    out = it->get<std::string>();
    return "";
  };
  auto number = [&](const char* field, bool required, double lo, double hi, const char* unit,
                    double& out) -> std::string {
    const auto it = record.find(field);
    if (it == record.end()) return required ? error(std::string(field) + " is missing") : "";
    // The type test comes first because get<double>() throws on a value that is not a number. Both
    // limits are allowed values.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo ||
        it->get<double>() > hi) {
      std::ostringstream range;
      range << field << " is " << shown(*it) << "; it must be a number from " << lo << " to " << hi
            << unit;
      return error(range.str());
    }
    out = it->get<double>();
    return "";
  };

  std::string e;
  if (!(e = text("name", true, song.name)).empty()) return e;
  if (!(e = text("file", false, song.file)).empty()) return e;
  if (!song.file.empty() && !validFileStem(song.file)) {
    return error("file is \"" + song.file +
                 "\"; it must be a file stem of lower-case letters, digits, '_' or '-'");
  }
  if (!(e = text("typeSong", true, song.typeSong)).empty()) return e;
  if (song.typeSong != "Default" && song.typeSong != "Ad" && song.typeSong != "Currency_Soft") {
    return error("typeSong is \"" + song.typeSong + "\"; it must be Default, Ad or Currency_Soft");
  }
  // placeholder() looks at song.file, so this check has to follow the reading of both file and
  // typeSong.
  if (song.placeholder() && song.typeSong != "Ad") {
    return error("has no file (a placeholder) but typeSong is \"" + song.typeSong +
                 "\"; a song without audio must be Ad, so the song list keeps it locked");
  }
  double value = 0.0;
  if (!(e = number("distanceBeat", true, 0.05, 2.0, " seconds", value)).empty()) return e;
  song.distanceBeat = static_cast<float>(value);
  if (const auto it = record.find("seed"); it == record.end()) {
    return error("seed is missing");
  } else if (!it->is_number_unsigned()) {
    return error("seed is " + shown(*it) + "; it must be a whole number, 0 or more");
  } else {
    song.seed = it->get<std::uint64_t>();
  }
  std::string styleName;
  if (!(e = text("style", true, styleName)).empty()) return e;
  // The song keeps this pointer and not a copy, so the style must outlive it.
  song.style = findStyle(styleName);
  if (!song.style) {
    std::string known;
    for (const std::string& n : styleNames()) known += (known.empty() ? "" : ", ") + n;
    return error("style is \"" + styleName + "\"; it must be one of " + known);
  }
  if (!(e = number("tempo", true, 60.0, 200.0, " BPM", song.tempo)).empty()) return e;
  if (!(e = number("swing", false, 0.0, 0.5, "", song.swing)).empty()) return e;
  std::string key;
  if (!(e = text("key", true, key)).empty()) return e;
  if (!parseKey(key, song.scale.tonic)) {
    return error("key is \"" + key + "\"; it must be a note name like C, F# or Bb");
  }
  std::string mode;
  if (!(e = text("scale", true, mode)).empty()) return e;
  if (!parseMode(mode, song.scale.mode)) {
    return error("scale is \"" + mode +
                 "\"; it must be major, minor, dorian, mixolydian, phrygian, lydian or "
                 "harmonic_minor");
  }
  std::string structure;
  if (!(e = text("structure", true, structure)).empty()) return e;
  std::string structureError;
  song.structure = parseStructure(structure, structureError);
  // parseStructure phrases its errors to follow the word "structure", as in "structure is empty;
  // ...".
  if (!structureError.empty()) return error("structure " + structureError);
  return "";
}

}  // namespace

const char* sectionName(SectionKind kind) {
  for (const SectionName& s : kSections)
    if (s.kind == kind) return s.name;
  // Reached only for a value missing from kSections, so a new section kind needs an entry there.
  return "verse";
}

int SongDefinition::bars() const {
  int total = 0;
  for (const SectionSpec& s : structure) total += s.bars;
  return total;
}

// Splits on whitespace and returns nothing at the first bad word. It writes error only on failure,
// so callers that test the text, as readSong does, must pass in an empty string.
std::vector<SectionSpec> parseStructure(std::string_view text, std::string& error) {
  std::vector<SectionSpec> sections;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    const auto colon = word.find(':');
    // Without a colon, find gives npos and the whole word becomes the name. "verse" alone
    // therefore passes the section check and is turned down by the bars check.
    const std::string name = word.substr(0, colon);
    const auto kind = std::find_if(std::begin(kSections), std::end(kSections),
                                   [&](const SectionName& s) { return name == s.name; });
    if (kind == std::end(kSections)) {
      error = "has \"" + word +
              "\": the section must be intro, verse, chorus, breakdown, drop or outro";
      return {};
    }
    // The npos case needs its own branch: npos + 1 wraps to 0, and substr would return the whole
    // word.
    const std::string bars = colon == std::string::npos ? "" : word.substr(colon + 1);
    // Comparing text and not numbers also rejects "08" and "8:4", and leaves std::stoi below only
    // input it can convert.
    if (bars != "4" && bars != "8" && bars != "16") {
      error = "has \"" + word + "\": a section is NAME:BARS with 4, 8 or 16 bars";
      return {};
    }
    sections.push_back({kind->kind, std::stoi(bars)});
  }
  if (sections.empty()) error = "is empty; list the sections, like \"intro:8 verse:16\"";
  return sections;
}

std::variant<std::vector<SongDefinition>, std::string> parseDefinitions(
    std::string_view jsonText, std::string_view sourceName) {
  const std::string source(sourceName);
  json root;
  try {
    root = json::parse(jsonText);
  } catch (const json::parse_error& e) {
    return source + ": not valid JSON (byte " + std::to_string(e.byte) + "): " + e.what();
  }
  // The order matters: root["songs"] is evaluated only once root is known to be an object that has
  // the key.
  if (!root.is_object() || !root.contains("songs") || !root["songs"].is_array()) {
    return source + ": it must be an object like {\"songs\": [...]}";
  }
  std::vector<SongDefinition> songs;
  std::set<std::string> names, files;
  for (std::size_t i = 0; i < root["songs"].size(); ++i) {
    const json& record = root["songs"][i];
    const SongError error(sourceName, i, record);
    SongDefinition song;
    if (std::string e = readSong(record, error, song); !e.empty()) return e;
    // insert reports false for a name already in the set. The comparison is exact, so names
    // differing only in case count as different.
    if (!names.insert(song.name).second) return error("the name is used by an earlier song");
    // Placeholders are left out, since their empty file names would otherwise clash with each
    // other.
    if (!song.file.empty() && !files.insert(song.file).second) {
      return error("file \"" + song.file + "\" is used by an earlier song");
    }
    songs.push_back(std::move(song));
  }
  // A successful result therefore holds at least one song.
  if (songs.empty()) return source + ": \"songs\" is empty";
  return songs;
}

std::variant<std::vector<SongDefinition>, std::string> loadDefinitions(
    const std::filesystem::path& file) {
  // Binary mode keeps the bytes as stored, so the byte position in a JSON error matches the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot read " + file.string() + ": " + std::strerror(errno);
  std::ostringstream text;
  text << in.rdbuf();
  return parseDefinitions(text.str(), file.string());
}

}  // namespace songgen
