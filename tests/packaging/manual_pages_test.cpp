// The manual pages against the commands' --help, so that the two cannot drift: an option in one
// and not in the other fails, and so do a command without a page and a page without a command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell_command.h"

namespace fs = std::filesystem;
using test_support::quoted;
using test_support::runShell;

namespace {

const fs::path kPages = fs::path(PULSERUN_SOURCE_DIR) / "packaging" / "man";

struct Page {
  std::string command;  // as typed after `pulserun`, empty for the program itself
  std::string file;
};
const Page kCommandPages[] = {
    {"", "pulserun.6"},
    {"play", "pulserun-play.6"},
    {"sim", "pulserun-sim.6"},
    {"catalogue check", "pulserun-catalogue.6"},
    {"prefs list", "pulserun-prefs.6"},
    {"scores", "pulserun-scores.6"},
    {"import", "pulserun-import.6"},
    {"songs", "pulserun-songs.6"},
    {"icon", "pulserun-icon.6"},
};

std::string help(const std::string& command) {
  const auto o = runShell(quoted(PULSERUN_EXECUTABLE) + " " + command + " --help");
  EXPECT_EQ(o.status, 0) << "pulserun " << command << " --help:\n" << o.output;
  return o.output;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// An option line of a help text is indented by two spaces and starts with the option; its tag is
// the option with its value's name, up to the gap before what it does ("--scene N").
std::set<std::string> helpOptions(const std::string& text) {
  std::set<std::string> tags;
  for (const std::string& line : lines(text)) {
    if (!line.starts_with("  --")) continue;
    tags.insert(line.substr(2, line.find("  ", 2) - 2));
  }
  return tags;
}

// A page's option is the tag of a .TP paragraph that starts with one, such as
// `.BI \-\-scene " N"` or `.B \-\-json`: the tag as the reader sees it ("--scene N").
std::set<std::string> pageOptions(const fs::path& page) {
  std::ifstream in(page);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::vector<std::string> all = lines(whole.str());
  std::set<std::string> tags;
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    if (all[i] != ".TP") continue;
    std::string tag = std::regex_replace(all[i + 1], std::regex(R"(^\.[A-Z]+ )"), "");
    tag = std::regex_replace(tag, std::regex(R"(\\f[BIRP]|")"), "");
    tag = std::regex_replace(tag, std::regex(R"(\\-)"), "-");
    tag = std::regex_replace(tag, std::regex(R"(\s+)"), " ");
    if (tag.starts_with("--")) tags.insert(tag);
  }
  return tags;
}

std::string listed(const std::set<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += " \"" + item + "\"";
  return out.empty() ? " (none)" : out;
}

}  // namespace

TEST(ManualPages, EachPageHasExactlyTheOptionsOfItsCommandsHelp) {
  for (const Page& page : kCommandPages) {
    SCOPED_TRACE(page.file);
    const std::set<std::string> inHelp = helpOptions(help(page.command));
    const std::set<std::string> inPage = pageOptions(kPages / page.file);
    EXPECT_FALSE(inHelp.empty()) << "no option lines found in the help of '" << page.command << "'";
    std::set<std::string> onlyHelp, onlyPage;
    for (const std::string& tag : inHelp)
      if (!inPage.contains(tag)) onlyHelp.insert(tag);
    for (const std::string& tag : inPage)
      if (!inHelp.contains(tag)) onlyPage.insert(tag);
    EXPECT_TRUE(onlyHelp.empty()) << "in 'pulserun " << page.command
                                  << " --help' but not in the page:" << listed(onlyHelp);
    EXPECT_TRUE(onlyPage.empty()) << "in " << page.file << " but not in 'pulserun " << page.command
                                  << " --help':" << listed(onlyPage);
  }
}

TEST(ManualPages, EveryCommandOfTheHelpHasAPageAndEveryPageACommand) {
  // The help's command list: the lines under "commands:", each starting with its command.
  std::set<std::string> commands;
  bool inList = false;
  for (const std::string& line : lines(help(""))) {
    if (line == "commands:") {
      inList = true;
    } else if (inList && line.empty()) {
      break;
    } else if (inList && line.size() > 2 && line.starts_with("  ") && std::islower(line[2])) {
      commands.insert(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  std::set<std::string> expected = {"pulserun.6"};
  for (const std::string& command : commands) expected.insert("pulserun-" + command + ".6");

  std::set<std::string> pages, tested;
  for (const fs::directory_entry& entry : fs::directory_iterator(kPages))
    pages.insert(entry.path().filename().string());
  for (const Page& page : kCommandPages) tested.insert(page.file);
  EXPECT_EQ(pages, expected) << "packaging/man/ against the commands of 'pulserun --help'";
  EXPECT_EQ(tested, expected) << "the pages this test checks against the same";
}
