#pragma once
// How every `pulserun` command refuses its arguments: one line on standard error that says what
// is wrong, echoes the value it was given, and points at the command's help instead of printing
// the whole usage, e.g.
//   pulserun sim: --step takes seconds, more than 0 and at most 1 (got "abc"); see 'pulserun sim
//   --help'
// The command then exits with kBadArguments.

#include <ostream>
#include <string>
#include <string_view>

namespace pulserun {

inline constexpr int kBadArguments = 2;

// Writes the line for `command` ("pulserun sim") and returns kBadArguments.
int refuseArguments(std::ostream& err, std::string_view command, std::string_view why);

// A value given on the command line as a message echoes it: quoted, and cut when long.
std::string shownArgument(std::string_view value);

// The usual reasons, with the value echoed.
std::string unknownOption(std::string_view option);         // unknown option "--colour"
std::string unexpectedArgument(std::string_view argument);  // unexpected argument "extra"
std::string missingValue(std::string_view option, std::string_view takes);
std::string badValue(std::string_view option, std::string_view takes, std::string_view value);

}  // namespace pulserun
