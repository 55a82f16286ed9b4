#pragma once
// What the bad-input tests share: the `pulserun` command run as a player runs it (its own
// process, so a crash is a failed test and not a dead test program), a folder with a small
// catalogue of one good song, and the look of a refusal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace bad_input {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // the exit status; -1 when the command did not exit by itself
  int signal = 0;   // the signal that ended it, if one did
  std::string out, err;
};

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Runs `pulserun args...`; `inChild` runs in the child before the command starts (limits, mounts)
// and may end it with _exit(77) to say the machine cannot set that up.
inline Outcome runPulserun(const std::vector<std::string>& args, const fs::path& scratch,
                           const std::function<void()>& inChild = {}) {
  const fs::path outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
  const pid_t child = fork();
  if (child == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The sound libraries leak a little on files they cannot open; that is theirs, not a fault
    // these tests look for.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (inChild) inChild();
    std::vector<char*> argv;
    std::string exe = PULSERUN_EXECUTABLE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  Outcome o;
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) o.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  o.out = readFile(outFile);
  o.err = readFile(errFile);
  return o;
}

// A shipped song's audio, the beat times of a short run over it, and a catalogue record.
inline fs::path shippedAudio() {
  return fs::path(PULSERUN_BINARY_DIR) / "assets" / "audio" / "morning_lanes.ogg";
}

inline std::string shortBeats(int count = 12) {
  std::string beats;
  for (int i = 0; i < count; ++i) beats += (i ? "#" : "") + std::to_string(2 + i) + ".5";
  return beats;
}

inline nlohmann::json goodSong(const std::string& name = "Good Song",
                               const std::string& audio = "good.ogg") {
  return {{"s_Name", name},
          {"typeSong", "Default"},
          {"distanceBeat", 0.3},
          {"s_TimeBeat", shortBeats()},
          {"audio", audio}};
}

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy_file(shippedAudio(), dir / "good.ogg"); }

  Outcome run(const std::vector<std::string>& args, const std::function<void()>& inChild = {}) {
    Outcome o = runPulserun(args, folder.path(), inChild);
    EXPECT_EQ(o.signal, 0) << "pulserun " << testing::PrintToString(args) << " crashed:\n" << o.err;
    return o;
  }

  // Writes the catalogue file and returns its path.
  fs::path catalogue(const std::string& text, const std::string& name = "catalogue.json") {
    writeFile(dir / name, text);
    return dir / name;
  }
  fs::path catalogue(const nlohmann::json& songs) {
    return catalogue(nlohmann::json{{"songs", songs}}.dump());
  }

  test_support::TempFolder folder{"pulserun-bad-input"};
  fs::path dir = [this] {
    fs::create_directories(folder / "songs");
    return folder / "songs";
  }();
};

// A refusal is one line on standard error, nothing on standard output.
inline void expectOneLineRefusal(const Outcome& o, const std::string& line, int status = 2) {
  EXPECT_EQ(o.status, status) << o.err;
  EXPECT_EQ(o.err, line + "\n");
  EXPECT_EQ(o.out, "");
}

}  // namespace bad_input
