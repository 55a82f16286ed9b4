/*
 * Loads the beat detector module on the first call and keeps the outcome, entry or error text, in
 * statics that answer every later call.
 */
#include "app/beat_detector.h"

#include <dlfcn.h>

#include <filesystem>

#include "app/game_files.h"

namespace pulserun {

namespace {

const beat_detector::Entry* load(std::string& error) {
  const std::filesystem::path path = beatDetectorModulePath();
  // Kept loaded for the rest of the process: the analysis may be run again.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    error = "the beat detector cannot be loaded (" + std::string(why ? why : path.string()) +
            "); reinstall the game";
    return nullptr;
  }
  auto entry =
      reinterpret_cast<beat_detector::EntryFunction>(dlsym(module, beat_detector::kEntryName));
  const beat_detector::Entry* e = entry ? entry() : nullptr;
  // The tests run in order: the version is read through a non-null pointer, and analyseBeats is
  // looked at once the version matches.
  if (!e || e->version != beat_detector::kInterfaceVersion || !e->analyseBeats) {
    error = "the beat detector " + path.string() +
            " belongs to another version of the game; reinstall the game";
    return nullptr;
  }
  return e;
}

}  // namespace

const beat_detector::Entry* loadBeatDetector(std::string& error) {
  // Declared before entry, whose initialiser writes to it; a failed load is not tried again.
  static std::string loadError;
  static const beat_detector::Entry* entry = load(loadError);
  error = loadError;
  return entry;
}

}  // namespace pulserun
