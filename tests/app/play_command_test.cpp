// `pulserun play` as a user meets it: screenshots that repeat byte for byte, a window that
// closes at --until with the simulator's summary line, refusals in one line, and a clear word
// when there is no display to open a window on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

// Runs the built executable through the shell and judges it by its exit status, its captured
// output and the files it leaves in a temporary folder. PlayCommandTest::pulserun makes every such
// run and returns an Outcome; decode turns a screenshot into pixels for checking. The two
// recording tests chain commands: play writes a replay file and an event file, then sim --replay
// has to reproduce the same summary and the same events from the recording.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, not as an error, so comparing two results
// proves something only once one is known to have content.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Mesa's software rasteriser keeps memory of its shader compiler and threads until the process
// ends, which a sanitizer build's leak check at exit would lay at the game's door (tests_render
// runs without it for the same reason); the game's own code is leak-checked in process.
const std::string kNoLeakCheckAtExit = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";

// Each test gets its own folder, so progress, recordings and pictures do not pass from one test to
// another.
class PlayCommandTest : public ::testing::Test {
 protected:
  // Runs the built command with `args` (already quoted for the shell) after `env` (such as
  // "env -u DISPLAY").
  Outcome pulserun(const std::string& args, const std::string& env = "env") {
    // Every call reuses these two names and overwrites them, which is why the text is read into
    // the Outcome before returning.
    const fs::path out = folder / "out.txt", err = folder / "err.txt";
    // env has to come first, because the variables after it are its operands; a test can add its
    // own before the sanitizer options. The arguments go in unquoted, so a path inside them must
    // hold no blanks.
    const std::string command = env + " " + kNoLeakCheckAtExit + " '" + PULSERUN_EXECUTABLE + "' " +
                                args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    Outcome o;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512. Anything but a normal exit becomes -1, a value no test expects.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = readFile(out);
    o.err = readFile(err);
    return o;
  }
  std::string shot(const std::string& name) const { return (folder / name).string(); }

  test_support::TempFolder folder{"pulserun-play"};
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// Asks for four channels whatever the file holds, so each pixel takes four bytes in RGBA order.
// Data that cannot be decoded gives a Picture without pixels.
Picture decode(const std::string& png) {
  Picture p;
  int channels = 0;
  unsigned char* data =
      stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                            static_cast<int>(png.size()), &p.width, &p.height, &channels, 4);
  if (!data) return p;
  // The cast comes first so that the product is computed in size_t, not int. The pixels are copied
  // because stb's buffer is freed next.
  p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

TEST_F(PlayCommandTest, AScreenshotIsAPictureOfTheAskedSizeAndRepeatsByteForByte) {
  const std::string options = " --at 4 --scene 2 --song 0 --autoplay perfect --size 270x480";
  const Outcome first = pulserun("play --screenshot " + shot("a.png") + options);
  ASSERT_EQ(first.status, 0) << first.err;
  const Outcome second = pulserun("play --screenshot " + shot("b.png") + options);
  ASSERT_EQ(second.status, 0) << second.err;

  // The raw files are compared, not the decoded pixels, so a difference in the PNG encoding would
  // count too.
  const std::string a = readFile(folder / "a.png"), b = readFile(folder / "b.png");
  EXPECT_EQ(a, b) << "the same options and moment give the same picture";
  const Picture p = decode(a);
  ASSERT_EQ(p.width, 270);
  ASSERT_EQ(p.height, 480);
  std::set<std::uint32_t> colours;
  bool opaque = true;
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    // Packs red, green and blue into one number, so 255, 128, 0 becomes 0xFF8000. Alpha is left
    // out and checked separately.
    colours.insert(p.rgba[i] << 16 | p.rgba[i + 1] << 8 | p.rgba[i + 2]);
    opaque = opaque && p.rgba[i + 3] == 255;
  }
  // The track, the runner, the dancers and the interface, not a flat clear colour.
  EXPECT_GT(colours.size(), 100u) << "a blank picture";
  EXPECT_TRUE(opaque);

  // It reports the run as sim does, at the moment of the picture.
  const nlohmann::json summary = nlohmann::json::parse(first.out);
  EXPECT_EQ(summary["song"], 0);
  // 4 s at 60 frames a second.
  EXPECT_EQ(summary["frames"], 240);
  EXPECT_EQ(summary, nlohmann::json::parse(second.out));
}

TEST_F(PlayCommandTest, AWindowClosesAtUntilWithTheSummaryLine) {
  // No drivers are chosen here, unlike in the recording tests, so this run depends on the display
  // of the environment the tests run in.
  const Outcome o = pulserun("play --until 1 --scene 2 --song 0 --autoplay perfect --data-dir " +
                             (folder / "data").string());
  ASSERT_EQ(o.status, 0) << o.err;
  const nlohmann::json summary = nlohmann::json::parse(o.out);
  // The last frame need not fall exactly on 1 s, so the end is bracketed: not before --until, and
  // less than half a second after it.
  EXPECT_GE(summary["seconds"].get<double>(), 1.0);
  EXPECT_LT(summary["seconds"].get<double>(), 1.5);
  EXPECT_EQ(summary["result"], "running");
  EXPECT_TRUE(fs::exists(folder / "data" / "progress.db")) << "a window keeps its progress";
}

TEST_F(PlayCommandTest, BadRequestsAreRefusedInOneLine) {
  // Added to the screenshot cases that must get past the demand for --at, such as the unknown song
  // and the folder that does not exist.
  const std::string at = " --at 1";
  const std::pair<std::string, std::string> cases[] = {
      {"play --size 10x10",
       "--size takes WxH, two whole numbers from 64 to 8192 (e.g. 540x960) (got \"10x10\"); "
       "see 'pulserun play --help'"},
      {"play --size wide",
       "--size takes WxH, two whole numbers from 64 to 8192 (e.g. 540x960) (got \"wide\"); "
       "see 'pulserun play --help'"},
      {"play --autoplay fast",
       "--autoplay takes none, perfect, good or die (got \"fast\"); see 'pulserun play --help'"},
      {"play --colour", "unknown option \"--colour\"; see 'pulserun play --help'"},
      {"play --screenshot " + shot("x.png"),
       "--screenshot needs --at SECONDS, the moment to take it; see 'pulserun play --help'"},
      {"play" + at, "--at goes with --screenshot FILE; see 'pulserun play --help'"},
      {"play --until 3 --screenshot " + shot("x.png") + at,
       "--until does not go with --screenshot (--at is the moment); see 'pulserun play --help'"},
      {"play --at", "--at needs a value: seconds, 0 or more; see 'pulserun play --help'"},
      {"play --song 99 --screenshot " + shot("x.png") + at, "song 99 is not in the catalogue"},
      {"play --screenshot " + (folder / "no" / "such" / "x.png").string() + at,
       "cannot write the screenshot to"},
  };
  for (const auto& [args, line] : cases) {
    SCOPED_TRACE(args);
    const Outcome o = pulserun(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err.find("pulserun play: "), 0u) << o.err;
    EXPECT_NE(o.err.find(line), std::string::npos) << o.err;
    // The first newline must be the last character. Empty text would pass this as well, with npos
    // on both sides, but the prefix check above already rules it out.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
    EXPECT_TRUE(o.out.empty()) << o.out;
  }
}

TEST_F(PlayCommandTest, WithoutADisplayTheWindowSaysSoAndNamesSim) {
  // SDL_VIDEODRIVER is cleared too, since a preset driver such as offscreen would open a window
  // without any display.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  // The empty string runs the program with no arguments at all, which must end in the same refusal
  // as play.
  for (const char* command : {"", "play --data-dir"}) {
    SCOPED_TRACE(command);
    std::string args = command;
    if (!args.empty()) args += " " + (folder / "data").string();
    const Outcome o = pulserun(args, noDisplay);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("'pulserun sim'"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
  }
  // A screenshot needs no display.
  const Outcome o = pulserun("play --screenshot " + shot("c.png") + " --at 0", noDisplay);
  EXPECT_EQ(o.status, 0) << o.err;
}

TEST_F(PlayCommandTest, ARecordedSessionWithAPauseReplaysHeadlessToTheSameEventsAndResult) {
  const std::string script = shot("pause.jsonl"), replay = shot("paused.replay");
  // A script's times are game time, which stands still in a pause: Resume is pressed as soon as
  // it shows.
  std::ofstream(script) << "{\"t\": 4.0, \"key\": \"pause\"}\n"
                           "{\"click\": \"btnResumeClick\"}\n";
  // The offscreen video driver and the null sound driver let the session run on a machine with
  // neither screen nor sound device.
  const Outcome played =
      pulserun("play --scene 2 --song 1 --autoplay perfect --until 12 --size 270x480 --data-dir " +
                   shot("data") + " --input " + script + " --record " + replay + " --events " +
                   shot("played.jsonl"),
               "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
  ASSERT_EQ(played.status, 0) << played.err;
  // Scene, song and autoplay are not repeated here; the replay has to supply them.
  const Outcome replayed =
      pulserun("sim --replay " + replay + " --events " + shot("replayed.jsonl"));
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, played.out) << "the same summary";
  const std::string events = readFile(shot("played.jsonl"));
  // Makes sure the pause really happened, as two streams that both lacked it would still compare
  // equal.
  for (const char* event :
       {"\"event\":\"pause\"", "\"event\":\"count_in\"", "\"event\":\"resume\""})
    EXPECT_NE(events.find(event), std::string::npos) << event;
  EXPECT_EQ(readFile(shot("replayed.jsonl")), events) << "the same event stream, line for line";
}

TEST_F(PlayCommandTest, ARecordedWindowSessionReplaysHeadlessToTheSameEventsAndResult) {
  // The script drags a finger from x 540 to 700 between 3.0 and 3.6 s while the bot plays, so the
  // recording has touches to reproduce before the run ends at 5 s.
  const std::string script = shot("input.jsonl"), replay = shot("session.replay");
  std::ofstream(script) << "{\"t\": 3.0, \"touch\": \"began\", \"x\": 540, \"y\": 600}\n"
                           "{\"t\": 3.3, \"touch\": \"moved\", \"x\": 700, \"y\": 600}\n"
                           "{\"t\": 3.6, \"touch\": \"ended\", \"x\": 700, \"y\": 600}\n";
  const Outcome played =
      pulserun("play --scene 2 --song 1 --autoplay perfect --until 5 --size 270x480 --data-dir " +
                   shot("data") + " --input " + script + " --record " + replay + " --events " +
                   shot("played.jsonl"),
               "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
  ASSERT_EQ(played.status, 0) << played.err;
  const Outcome replayed =
      pulserun("sim --replay " + replay + " --events " + shot("replayed.jsonl"));
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, played.out) << "the same summary";
  const std::string events = readFile(shot("played.jsonl"));
  // This also shows that the event file has content, so the comparison below is not between two
  // empty strings.
  EXPECT_NE(events.find("\"event\":\"arrival\""), std::string::npos) << "the run went on";
  EXPECT_EQ(readFile(shot("replayed.jsonl")), events) << "the same event stream, line for line";

  // A replay takes its options from the file, and a broken file is named with its line.
  const Outcome mixed = pulserun("sim --replay " + replay + " --seed 3");
  EXPECT_EQ(mixed.status, 2);
  EXPECT_NE(mixed.err.find("give only --events and --analytics-log"), std::string::npos)
      << mixed.err;
  std::string text = readFile(replay);
  const std::size_t secondLine = text.find('\n') + 1;
  std::ofstream(shot("broken.replay")) << text.substr(0, secondLine) << "{not json\n";
  const Outcome broken = pulserun("sim --replay " + shot("broken.replay"));
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.err.find("broken.replay: line 2: "), std::string::npos) << broken.err;

  // Without the sound's answers the game cannot follow the recording, and says so.
  std::string silent;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    // The list is emptied but the field stays, so each line remains valid JSON of the same shape
    // and the replay fails on its content, not on its format.
    if (j.contains("audio")) j["audio"] = nlohmann::json::array();
    silent += j.dump() + "\n";
  }
  std::ofstream(shot("silent.replay")) << silent;
  const Outcome lost = pulserun("sim --replay " + shot("silent.replay"));
  // 3 marks a replay that ran and drifted from its recording, as against 2 for options or a file
  // refused at the start.
  EXPECT_EQ(lost.status, 3);
  EXPECT_NE(lost.err.find("the replay left its recording at frame"), std::string::npos) << lost.err;
}

}  // namespace
