#pragma once
// Where the game's own files are, found from where its program is. An installed game keeps them
// under its prefix: <prefix>/bin/pulserun reads <prefix>/share/pulserun and loads its beat
// detector from <prefix>/lib/pulserun. A game run from its build folder reads the build's
// assets/ beside the program, and the test programs, one folder further down, the same. No
// folder of the machine that built it is named, so an installed game and a build both move
// freely.

#include <filesystem>

namespace pulserun {

// The folder of the shipped catalogue, the deployment settings, the songs and the sounds. When
// neither layout has a catalogue, the installed one: a message about a missing file then names
// where an installed game keeps it.
std::filesystem::path gameDataFolder();

// The beat detector module, by the same rules.
std::filesystem::path beatDetectorModulePath();

}  // namespace pulserun
