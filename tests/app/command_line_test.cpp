// The `pulserun` command line as a user meets it: every refused request is one line on standard
// error that echoes what was wrong and points at the right --help, with exit status 2.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs the built command with `args` (already quoted for the shell), keeping standard error.
Outcome pulserun(const std::string& args) {
  const std::string command =
      std::string("'") + PULSERUN_EXECUTABLE + "' " + args + " 2>&1 >/dev/null";
  Outcome o;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return o;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.err.append(buffer, n);
  const int status = pclose(pipe);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

TEST(CommandLine, RefusalsAreOneLineThatPointsAtTheHelp) {
  const std::string commands =
      "the commands are play, sim, catalogue check, prefs list, scores, import, songs and icon";
  const std::pair<std::string, std::string> cases[] = {
      {"plya", "pulserun: unknown command \"plya\"; " + commands + "; see 'pulserun --help'"},
      {"--colour", "pulserun: unknown option \"--colour\"; see 'pulserun --help'"},
      {"catalogue",
       "pulserun catalogue: no command given; the command is check; see "
       "'pulserun catalogue --help'"},
      {"catalogue list",
       "pulserun catalogue: unknown command \"list\"; the command is check; see "
       "'pulserun catalogue --help'"},
      {"catalogue check --jsn",
       "pulserun catalogue check: unknown option \"--jsn\"; see 'pulserun catalogue check --help'"},
      {"prefs show",
       "pulserun prefs: unknown command \"show\"; the command is list; see 'pulserun prefs "
       "--help'"},
      {"prefs list --data-dir",
       "pulserun prefs list: --data-dir needs a value: a folder; see 'pulserun prefs list --help'"},
      {"sim --seed x",
       "pulserun sim: --seed takes a whole number, 0 or more (got \"x\"); see "
       "'pulserun sim --help'"},
  };
  for (const auto& [args, line] : cases) {
    SCOPED_TRACE("pulserun " + args);
    const Outcome o = pulserun(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, line + "\n");
  }
  for (const char* help :
       {"--help", "catalogue --help", "prefs --help", "sim --help", "play --help"})
    EXPECT_EQ(pulserun(help).status, 0) << help;
}

}  // namespace
