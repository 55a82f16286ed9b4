#pragma once
// `pulserun catalogue check [FILE] [--json]`: loads a song catalogue (by default the one the game
// plays) as the game does and reports every song: its unlock type, its audio and the clip's
// length, how its beat-time string parses and filters, the counts the run derives from it, and
// every error and warning. A beat at or after the end of a song's audio is an error: the run
// would go on in silence. A song without audio is reported as a placeholder, not as playable:
// the game shows it locked and never starts a run of it. Exit status: 0 when no song has errors
// and at least one can be played, 1 when some song has errors or none can be played, 2 when the
// file cannot be read, is not a catalogue, or the arguments are wrong.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace pulserun {

// `args` are the words after "catalogue check". Without a FILE argument the check reads
// `defaultCatalogue`, or fails with the usage when that is empty.
int catalogueCheckCommand(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err, const std::filesystem::path& defaultCatalogue);

// The same with the game's own catalogue (defaultCataloguePath()) as the default.
int catalogueCheckCommand(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err);

}  // namespace pulserun
