/*
 * Turns the process arguments into one call of a command and returns the exit status that command
 * gives. The first word picks the command and the rest go to it unparsed, together with the
 * standard streams. Help and version requests are answered before the dispatch and return 0.
 * One-word commands are compared one after another, while two-word commands go through a small
 * table of groups. Whatever matches nothing ends in refuseArguments, whose result becomes the exit
 * status.
 */
#include "app/cli.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/argument_error.h"
#include "app/catalogue_check.h"
#include "app/icon_command.h"
#include "app/import_command.h"
#include "app/play_command.h"
#include "app/prefs_list.h"
#include "app/scores_command.h"
#include "app/sim_command.h"
#include "app/songs_command.h"
#include "version.h"

namespace pulserun {

namespace {

// Printed only when the very first argument asks for help. The command list is plain text, so a
// command added to runCommandLine must be added here and in kCommands by hand.
const char* kUsage =
    "usage: pulserun <command> [options]\n"
    "\n"
    "Pulse Run, a music rhythm runner.\n"
    "\n"
    "With no command it opens the game's window.\n"
    "\n"
    "commands:\n"
    "  play [options]                    the game in a window; or a screenshot of it\n"
    "  catalogue check [FILE] [--json]  load a song catalogue as the game does and report\n"
    "                                    every song's beats and errors\n"
    "  sim [options]                     run the game headless, deterministic for a seed\n"
    "  prefs list [--data-dir DIR] [--json]\n"
    "                                    list the stored progress keys\n"
    "  scores [SONG] [--data-dir DIR] [--json]\n"
    "                                    list the finished runs, of one song or all\n"
    "  import PATH... [options]          find the beats of your own music (files and\n"
    "                                    folders) and add it to your songs\n"
    "  songs list | remove NAME | edit NAME | reanalyse NAME\n"
    "                                    list the shipped and your imported songs, or\n"
    "                                    remove, edit or analyse again an imported one\n"
    "  icon [--size N] FILE              draw the game's icon as a PNG\n"
    "\n"
    "  --help     this text (also after any command)\n"
    "  --version  the version\n";

// Shown for help asked right after the group word, as in "catalogue --help". With "catalogue check
// --help" the command itself gets the help word instead.
const char* kCatalogueUsage =
    "usage: pulserun catalogue check [FILE] [--json]\n"
    "Run 'pulserun catalogue check --help' for details.\n";

const char* kPrefsUsage =
    "usage: pulserun prefs list [--data-dir DIR] [--json]\n"
    "Run 'pulserun prefs list --help' for details.\n";

bool isHelp(const std::string& argument) {
  return argument == "--help" || argument == "-h";
}

// Ends the refusal of an unknown first word, so it has to name the same commands that
// runCommandLine dispatches.
constexpr const char* kCommands =
    "the commands are play, sim, catalogue check, prefs list, scores, import, songs and icon";

}  // namespace

int runCommandLine(int argc, char** argv) {
  // Leaves out argv[0], the program's own name, so args[0] is the command.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return playCommand({}, std::cout, std::cerr, "pulserun");
  const std::string& command = args[0];
  if (isHelp(command)) {
    std::cout << kUsage;
    return 0;
  }
  if (command == "--version") {
    std::cout << "pulserun " << PULSERUN_VERSION << "\n";
    return 0;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  // A --version anywhere after the command wins over running it, even where it stands as an
  // option's value: "play --song --version" prints the version and opens nothing.
  for (const auto& argument : rest)
    if (argument == "--version") {
      std::cout << "pulserun " << PULSERUN_VERSION << "\n";
      return 0;
    }

  if (command == "sim") return simCommand(rest, std::cout, std::cerr);
  if (command == "play") return playCommand(rest, std::cout, std::cerr);
  if (command == "import") return importCommand(rest, std::cout, std::cerr);
  if (command == "songs") return songsCommand(rest, std::cout, std::cerr);
  if (command == "scores") return scoresCommand(rest, std::cout, std::cerr);
  if (command == "icon") return iconCommand(rest, std::cout, std::cerr);

  // Commands of two words: the group, then the command within it.
  struct Group {
    // The first word, compared with the whole command, so a group name must differ from the
    // one-word commands tested above or it is never reached.
    const char* name;
    const char* command;
    const char* usage;
    // A plain function pointer, which a lambda converts to only as long as it captures nothing.
    int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
  };
  static const Group groups[] = {
      {"catalogue", "check", kCatalogueUsage,
       [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
         // Calls the overload without a path, the one that falls back to the game's own catalogue.
         return catalogueCheckCommand(args, out, err);
       }},
      {"prefs", "list", kPrefsUsage, prefsListCommand},
  };
  // Once a group's name matches, each path below returns, so the code after the loop sees only
  // words that name no command and no group.
  for (const Group& g : groups) {
    if (command != g.name) continue;
    const std::string group = std::string("pulserun ") + g.name;
    if (!rest.empty() && isHelp(rest[0])) {
      std::cout << g.usage;
      return 0;
    }
    if (rest.empty())
      return refuseArguments(std::cerr, group,
                             std::string("no command given; the command is ") + g.command);
    // Drops the second word: "prefs list --json" leaves "list" and "--json" in rest, and the
    // command receives just "--json".
    if (rest[0] == g.command) return g.run({rest.begin() + 1, rest.end()}, std::cout, std::cerr);
    return refuseArguments(
        std::cerr, group,
        "unknown command " + shownArgument(rest[0]) + "; the command is " + g.command);
  }
  // A leading dash makes it a mistyped option, refused as such; a plain word such as "paly" gets
  // the list of commands instead.
  if (command.starts_with("-"))
    return refuseArguments(std::cerr, "pulserun", unknownOption(command));
  return refuseArguments(std::cerr, "pulserun",
                         "unknown command " + shownArgument(command) + "; " + kCommands);
}

}  // namespace pulserun
