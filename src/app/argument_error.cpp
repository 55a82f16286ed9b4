#include "app/argument_error.h"

#include "catalogue/message_text.h"

namespace pulserun {

namespace {
// Enough to recognise a mistyped value; a whole file pasted by mistake is not echoed back.
constexpr std::size_t kShownArgumentBytes = 60;
}  // namespace

int refuseArguments(std::ostream& err, std::string_view command, std::string_view why) {
  err << command << ": " << why << "; see '" << command << " --help'\n";
  return kBadArguments;
}

std::string shownArgument(std::string_view value) {
  return quotedText(value, kShownArgumentBytes);
}

std::string unknownOption(std::string_view option) {
  return "unknown option " + shownArgument(option);
}

std::string unexpectedArgument(std::string_view argument) {
  return "unexpected argument " + shownArgument(argument);
}

// "--step needs a value: seconds, more than 0 and at most 1"
std::string missingValue(std::string_view option, std::string_view takes) {
  return std::string(option) + " needs a value: " + std::string(takes);
}

// "--step takes seconds, more than 0 and at most 1 (got "abc")"
std::string badValue(std::string_view option, std::string_view takes, std::string_view value) {
  return std::string(option) + " takes " + std::string(takes) + " (got " + shownArgument(value) +
         ")";
}

}  // namespace pulserun
