// Command lines a player can mistype, and input scripts a tool can get wrong: each is refused in
// one line that names the word, the option or the script's line, before anything runs.
#include <gmock/gmock.h>

#include "bad_input_fixture.h"

namespace bad_input {
namespace {

using ::testing::HasSubstr;

// Starts the program with wrong arguments or a wrong input script and compares the one line it
// prints. Mistyped arguments go straight to run(); scripts pass through runScript(), which writes
// the text to a file and hands it over with --input. A bad script line is refused with status 2
// and no output, and the message counts lines from 1. The last test is different: its script is
// valid but waits for a moment that is not reached, so the run starts and ends at its limit with
// status 3.
class BadCommandLine : public BadInputTest {};

// Rows for a missing value say what is needed, rows for a bad value also echo it as "got". Sizes
// are tried on both sides of the range: 20 is below 64, 99999 above 8192.
TEST_F(BadCommandLine, IsRefusedInOneLineThatEchoesTheWord) {
  // An existing audio file passed where a catalogue belongs. It can be opened, so the complaint
  // has to come from the JSON parser, at the very first character.
  const std::string file = (dir / "good.ogg").string();
  const struct {
    // In the row with "--song", "--seed", "3" the next option must not be taken as the value of
    // --song; otherwise the message would be about the wrong word.
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"jump"},
       "pulserun: unknown command \"jump\"; the commands are play, sim, catalogue check, prefs "
       "list, scores, import, songs and icon; see 'pulserun --help'"},
      {{"--fast"}, "pulserun: unknown option \"--fast\"; see 'pulserun --help'"},
      {{"catalogue", "chek"},
       "pulserun catalogue: unknown command \"chek\"; the command is check; see 'pulserun "
       "catalogue --help'"},
      {{"sim", "--fast"}, "pulserun sim: unknown option \"--fast\"; see 'pulserun sim --help'"},
      {{"sim", "--seed"},
       "pulserun sim: --seed needs a value: a whole number, 0 or more; see 'pulserun sim --help'"},
      {{"sim", "--song", "--seed", "3"},
       "pulserun sim: --song needs a value: a catalogue index, 0 or more; see 'pulserun sim "
       "--help'"},
      {{"sim", "--seed", "1e3"},
       "pulserun sim: --seed takes a whole number, 0 or more (got \"1e3\"); see 'pulserun sim "
       "--help'"},
      {{"sim", "--step", "nan"},
       "pulserun sim: --step takes seconds, more than 0 and at most 1 (got \"nan\"); see "
       "'pulserun sim --help'"},
      {{"sim", "--until", "-2"},
       "pulserun sim: --until takes seconds, 0 or more (got \"-2\"); see 'pulserun sim --help'"},
      {{"sim", "--song", "99999999999999"},
       "pulserun sim: --song takes a catalogue index, 0 or more (got \"99999999999999\"); see "
       "'pulserun sim --help'"},
      {{"sim", "--scene", "6"},
       "pulserun sim: --scene takes a build index, 0 to 5 (got \"6\"); see 'pulserun sim --help'"},
      {{"play", "--size", "20x20"},
       "pulserun play: --size takes WxH, two whole numbers from 64 to 8192 (e.g. 540x960) (got "
       "\"20x20\"); see 'pulserun play --help'"},
      {{"play", "--size", "99999x1080"},
       "pulserun play: --size takes WxH, two whole numbers from 64 to 8192 (e.g. 540x960) (got "
       "\"99999x1080\"); see 'pulserun play --help'"},
      // A mistyped parent would otherwise become a fresh, empty save.
      {{"sim", "--data-dir", (folder / "no such" / "save").string()},
       "pulserun sim: --data-dir \"" + (folder / "no such" / "save").string() +
           "\": its parent folder \"" + (folder / "no such").string() +
           "\" does not exist (the game makes the data folder, not the folders above it); check "
           "the path, or create the parent first; see 'pulserun sim --help'"},
      {{"play", "--data-dir", (folder / "no such" / "save").string()},
       "pulserun play: --data-dir \"" + (folder / "no such" / "save").string() +
           "\": its parent folder \"" + (folder / "no such").string() +
           "\" does not exist (the game makes the data folder, not the folders above it); check "
           "the path, or create the parent first; see 'pulserun play --help'"},
      {{"sim", "--catalogue", dir.string()},
       "pulserun sim: cannot read " + dir.string() + ": it is a folder, not a catalogue file"},
      {{"sim", "--catalogue", file},
       "pulserun sim: " + file +
           ":1:1: not valid JSON: syntax error while parsing value - "
           "invalid literal; last read: 'O'"},
      {{"sim", "--input", dir.string()},
       "pulserun sim: cannot read the input script '" + dir.string() +
           "': it is a folder, not a file"},
      {{"sim", "--replay", dir.string()},
       "pulserun sim: cannot read the replay '" + dir.string() + "': it is a folder, not a file"},
      {{"sim", "--events", dir.string()},
       "pulserun sim: cannot write the event stream to '" + dir.string() + "'"},
      {{"icon", "--size", "8", "icon.png"},
       "pulserun icon: --size takes a whole number of pixels, 16 to 1024 (got \"8\"); see "
       "'pulserun icon --help'"},
      {{"icon", "--size", "64"},
       "pulserun icon: no FILE given to write the icon to; see 'pulserun icon --help'"},
      {{"icon", "a.png", "b.png"},
       "pulserun icon: unexpected argument \"b.png\"; see 'pulserun icon --help'"},
      {{"icon", "--size", "64", dir.string()},
       "pulserun icon: cannot write '" + dir.string() + "': Is a directory"},
  };
  for (const auto& c : cases) {
    // The rows have no label of their own, so the arguments are printed to tell which one failed.
    SCOPED_TRACE(testing::PrintToString(c.args));
    expectOneLineRefusal(run(c.args), c.message);
  }
  // Two rows name a data folder below this one. A refusal that had already created the parent
  // would let the same mistyped path succeed the next time.
  EXPECT_FALSE(fs::exists(folder / "no such"));
}

// With two songs the valid indexes are 0 and 1, so 2 is the first one outside. It is a well-formed
// number, which means the refusal needs the loaded catalogue and can state its range.
TEST_F(BadCommandLine, ASongOutsideTheCatalogueIsRefusedWithTheRange) {
  const fs::path songs = catalogue(nlohmann::json::array({goodSong(), goodSong("Second")}));
  expectOneLineRefusal(run({"sim", "--catalogue", songs.string(), "--scene", "2", "--song", "2"}),
                       "pulserun sim: song 2 is not in the catalogue " + songs.string() +
                           " (it has 2 songs, 0 to 1)");
}

// Holds one script path for the whole test, so a test may also write the file itself and call
// run() with further options.
class BadInputScript : public BadInputTest {
 protected:
  // Rewrites the same file on each call, so a loop over many texts leaves only the latest one for
  // the program to read.
  Outcome runScript(const std::string& text) {
    writeFile(script, text);
    return run({"sim", "--scene", "2", "--song", "0", "--input", script.string()});
  }
  // Set while the object is constructed, after the base class but before SetUp() runs, so folder
  // must already have its value by then.
  fs::path script = folder / "input.jsonl";
};

// Covers broken JSON, unknown or missing fields, wrong types, numbers out of range and time
// running backwards.
TEST_F(BadInputScript, IsRefusedWithTheLineAndWhatIsWrong) {
  const std::string ok = "{\"t\": 1, \"key\": \"back\"}\n";
  const struct {
    std::string text;
    std::string message;  // after "<script>: "
  } cases[] = {
      {ok + "tap at 2\n",
       "line 2: not JSON at column 2: syntax error while parsing value - invalid literal; last "
       "read: 'ta'"},
      {"{\"t\": 1, \"key\": \"back\", \"jump\": true}\n", "line 1: unknown field \"jump\""},
      {"{\"t\": 1}\n",
       "line 1: each line needs exactly one of \"touch\", \"click\", \"key\" or \"drop\""},
      {"[1, 2]\n", "line 1: each line must be a JSON object"},
      {"{\"t\": 1, \"touch\": \"pressed\", \"x\": 1, \"y\": 1}\n",
       "line 1: \"touch\" must be one of began, moved, stationary, ended, cancelled"},
      {"{\"t\": 1, \"touch\": \"began\", \"x\": 540}\n",
       "line 1: a touch needs a number \"y\" (pixels)"},
      {"{\"t\": 1, \"key\": \"escape\"}\n",
       "line 1: \"key\" must be one of back, pause, space, enter, left, right, up, down, "
       "backspace, f12"},
      {"{\"t\": \"soon\", \"key\": \"back\"}\n",
       "line 1: \"t\" must be a number of seconds, 0 or more"},
      {ok + "# a comment\n{\"t\": 0.5, \"key\": \"back\"}\n",
       "line 3: \"t\" goes back in time (the line before is at 1.000000 s)"},
      {"{\"t\": 1e400, \"key\": \"back\"}\n", "line 1: not JSON: number overflow parsing '1e400'"},
      {"{\"t\": 1, \"touch\": \"began\", \"x\": 1e300, \"y\": 900}\n",
       "line 1: \"x\" is 1e+300 pixels; a touch lies between -100000 and 100000"},
      {"{\"t\": 1, \"click\": \"btnPlayClick\", \"row\": 99999999999}\n",
       "line 1: \"row\" must be a catalogue index, 0 or more"},
      {"{\"t\": 1, \"click\": \"CLickToPlai\"}\n",
       "line 1: no control is bound to \"CLickToPlai\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome o = runScript(c.text);
    EXPECT_EQ(o.status, 2);
    // Looks for the message within the error text and leaves room for words around it; the count
    // of line breaks below still holds it to a single line.
    EXPECT_THAT(o.err, HasSubstr("pulserun sim: " + script.string() + ": " + c.message));
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    // Empty output shows that the script was refused before the run could report anything.
    EXPECT_EQ(o.out, "");
  }
}

// The time 1e300 is a valid number of seconds, so the script is accepted. The run then stops at 2
// s and prints two lines: the limit itself, and the script line still pending, which tells the
// author why nothing happened.
TEST_F(BadInputScript, ALineThatNeverComesIsNamedAtTheLimit) {
  writeFile(script, "{\"t\": 1e300, \"key\": \"back\"}\n");
  const Outcome o =
      run({"sim", "--scene", "2", "--song", "0", "--input", script.string(), "--limit", "2"});
  // Status 3 sets a run that reached its limit apart from a refused script, which gives 2.
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.err,
            "pulserun sim: stopped at the limit of 2 s of simulated time without a result; pass "
            "--until to run longer\npulserun sim: " +
                script.string() + ": line 1 was still waiting for its moment or its control\n");
}

}  // namespace
}  // namespace bad_input
