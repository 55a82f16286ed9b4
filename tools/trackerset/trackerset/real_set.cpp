/*
 * Turns a list of tracker modules into labelled audio: for each module found on disk, a WAV and a
 * JSON file sharing its name as their stem. The list is parsed first, and its entries are then
 * split into those whose path exists and those whose package is reported missing. Each present
 * module is read, played, beat-tracked, encoded and written as a separate job. Failures travel as
 * strings, and one module's failure becomes a line in the report beside the others' results.
 */
#include "trackerset/real_set.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "songgen/audio_file.h"
#include "songgen/parallel.h"
#include "trackerset/beat_labels.h"
#include "trackerset/module_walk.h"

namespace fs = std::filesystem;

namespace trackerset {
namespace {

std::string labelsOf(const ListedModule& listed, const WalkedModule& walked,
                     const ModuleBeats& beats) {
  using nlohmann::ordered_json;
  ordered_json unscored = ordered_json::array();
  // Two numbers in braces become a JSON array, so a span from 1.5 to 3.0 is stored as [1.5, 3.0].
  for (const UnscoredSpan& s : beats.unscored) unscored.push_back({s.from, s.to});
  ordered_json root = ordered_json::object();
  root["audio"] = listed.name + ".wav";
  root["package"] = listed.package;
  root["module"] = listed.path.string();
  root["title"] = walked.title;
  root["description"] = listed.description;
  root["sampleRate"] = songgen::kSampleRate;
  root["frames"] = walked.sound.frames();
  root["rowsPerBeat"] = beats.rowsPerBeat;
  root["beats"] = beats.beats;
  root["unscored"] = std::move(unscored);
  return root.dump(1);
}

// Renders one module and writes its audio and labels; the error, or empty.
std::string writeModule(const ListedModule& listed, const fs::path& out) {
  std::ifstream in(listed.path, std::ios::binary);
  if (!in) return "cannot read " + listed.path.string();
  std::vector<std::byte> bytes;
  // The stream buffer is read directly because formatted extraction would skip bytes that look
  // like whitespace.
  for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it)
    bytes.push_back(static_cast<std::byte>(*it));
  auto walked = walkModule(bytes);
  if (auto* error = std::get_if<std::string>(&walked)) return *error;
  const WalkedModule& module = std::get<WalkedModule>(walked);
  auto beats = beatsOf(module);
  if (auto* error = std::get_if<std::string>(&beats)) return *error;
  auto wav = songgen::encodeAudio(module.sound, songgen::AudioFormat::Wav);
  if (auto* error = std::get_if<std::string>(&wav)) return *error;
  // The audio goes first, so a failed WAV write returns before any labels are written for it.
  std::string error = songgen::writeFileAtomically(out / (listed.name + ".wav"), std::get<0>(wav));
  if (!error.empty()) return error;
  const std::string labels = labelsOf(listed, module, std::get<ModuleBeats>(beats));
  return songgen::writeFileAtomically(out / (listed.name + ".json"),
                                      std::vector<std::uint8_t>(labels.begin(), labels.end()));
}

}  // namespace

std::variant<std::vector<ListedModule>, std::string> loadModuleList(const fs::path& list) {
  std::ifstream in(list);
  if (!in) return "cannot read the module list " + list.string();
  // One catch covers malformed JSON, a missing key and a wrong type. Only the description may be
  // absent; any other gap in one entry rejects the whole list.
  try {
    const auto root = nlohmann::json::parse(in);
    std::vector<ListedModule> modules;
    for (const auto& m : root.at("modules"))
      modules.push_back({m.at("name").get<std::string>(), m.at("package").get<std::string>(),
                         m.value("description", ""), m.at("path").get<std::string>()});
    return modules;
  } catch (const nlohmann::json::exception& e) {
    return "the module list " + list.string() + " is not as expected: " + e.what();
  }
}

RealSetReport writeRealSet(const std::vector<ListedModule>& modules, const fs::path& out,
                           unsigned jobs) {
  RealSetReport report;
  std::error_code ec;
  // With an error code this does not throw, and a directory that already exists is not an error.
  fs::create_directories(out, ec);
  if (ec) {
    report.errors.push_back("cannot make " + out.string() + ": " + ec.message());
    return report;
  }
  std::vector<ListedModule> present;
  for (const ListedModule& m : modules) {
    if (fs::exists(m.path)) {
      present.push_back(m);
    } else if (std::find(report.missing.begin(), report.missing.end(), m.package) ==
               report.missing.end()) {
      // Two absent modules from one package add a single entry here.
      report.missing.push_back(m.package);
    }
  }
  const std::vector<std::string> errors =
      songgen::runParallel(present.size(), jobs, [&](std::size_t i) {
        const std::string error = writeModule(present[i], out);
        // The throw hands the message to runParallel, whose result is read below by the same index
        // as present, with empty meaning written.
        if (!error.empty()) throw std::runtime_error(error);
      });
  // The report is filled after the jobs end, so it needs no lock and keeps the list's order.
  for (std::size_t i = 0; i < present.size(); ++i) {
    if (errors[i].empty())
      report.written.push_back(present[i].name);
    else
      report.errors.push_back(present[i].name + ": " + errors[i]);
  }
  return report;
}

}  // namespace trackerset
