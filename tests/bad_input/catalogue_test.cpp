// Song catalogues a player or an author can get wrong: the file, each song's fields, huge or
// disordered beat strings, duplicates, audio paths that lead out of the catalogue's folder, and
// audio files that are not what they claim. `catalogue check` names every problem; the game
// refuses the song (or a catalogue it cannot use) with one line and never crashes.
#include <gmock/gmock.h>

#include <algorithm>

#include "bad_input_fixture.h"

namespace bad_input {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Writes a broken catalogue to disk, runs the program on it as a separate command and compares the
// exit status and the printed text. The usual path is catalogue() or withBadSong() for the file,
// check() for the author's view, then playSong0() for the player's view of the same problem. Both
// views are held to the same wording: a table row gives the text once and each command adds its
// own prefix. A file that cannot be used at all is refused by both commands, while a problem
// within one song becomes an "error:" or "warning:" line in the report of check(). Errors make
// check() exit with 1, warnings alone leave it at 0.
class BadCatalogue : public BadInputTest {
 protected:
  // Song 0 is the bad one; song 1 is good, so the catalogue itself can be played.
  fs::path withBadSong(const json& bad) { return catalogue(json::array({bad, goodSong("Spare")})); }

  // The report on single songs goes to standard output, so tests read it from out; only a file
  // that cannot be used as a catalogue ends in a refusal here.
  Outcome check(const fs::path& file) { return run({"catalogue", "check", file.string()}); }
  // The song index is fixed at 0 because withBadSong() puts the bad song first; a test that needs
  // the good one has to call run() with --song 1 itself.
  Outcome playSong0(const fs::path& file) {
    return run({"sim", "--catalogue", file.string(), "--scene", "2", "--song", "0"});
  }
};

// Syntax errors carry a line and column, as in ":1:12:", while valid JSON of the wrong shape has
// no position and is described by what stands there instead. The first row has 11 characters, so
// the end of input is reported at column 12, one past the last.
TEST_F(BadCatalogue, AFileThatIsNoCatalogueIsRefusedWithWhereItGoesWrong) {
  const struct {
    const char* what;
    // A std::string and not a char pointer, because the binary row holds two zero bytes at its
    // end; its length of 10 is passed explicitly so that they reach the file.
    std::string text;
    std::string message;  // after "<file>"
  } cases[] = {
      {"not JSON", "{\"songs\": [",
       ":1:12: not valid JSON: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
       ":1:1: not valid JSON: syntax error while parsing value - invalid literal; last read: "
       "'\x89'"},
      {"a number too large for any type", R"({"songs": [{"distanceBeat": 1e400}]})",
       ": not valid JSON: number overflow parsing '1e400'"},
      {"an array at the top", "[1, 2]",
       ": the top level is an array; it must be an object like {\"songs\": [...]}"},
      {"no song list", R"({"tracks": []})",
       " has no \"songs\"; it must be an object like {\"songs\": [...]}"},
      {"a song list of the wrong type", R"({"songs": "all of them"})",
       ": \"songs\" is the text \"all of them\"; it must be an array of songs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = catalogue(c.text);
    // The path is part of the expected text, so the message has to be put together here, once the
    // file has been written and its name is known.
    expectOneLineRefusal(check(file), "pulserun catalogue check: " + file.string() + c.message);
    expectOneLineRefusal(playSong0(file), "pulserun sim: " + file.string() + c.message);
  }
}

// Neither path reaches the JSON parser, so the message says "cannot read" with a reason and gives
// no line or column.
TEST_F(BadCatalogue, AFolderOrAMissingFileIsNoCatalogue) {
  expectOneLineRefusal(check(dir), "pulserun catalogue check: cannot read " + dir.string() +
                                       ": it is a folder, not a catalogue file");
  // none.json is not created by this test, and the reason expected after the path is the system's
  // own text for a missing file.
  expectOneLineRefusal(
      playSong0(dir / "none.json"),
      "pulserun sim: cannot read " + (dir / "none.json").string() + ": No such file or directory");
}

// The file is well formed here, yet no song in it is playable. The check reports that as an error,
// and sim adds the cause in parentheses.
TEST_F(BadCatalogue, ACatalogueWithNothingToPlaySaysWhy) {
  // The other fields are filled in and only "audio" is left out, which is what makes a song a
  // placeholder and not a broken one. Naming an audio file that cannot be loaded is an error
  // instead.
  const json placeholder = {
      {"s_Name", "Soon"}, {"typeSong", "Ad"}, {"distanceBeat", 0.3}, {"s_TimeBeat", shortBeats()}};
  // One required field is removed from a song that is otherwise good, so the reason quoted after
  // "first:" can only be this one.
  json broken = goodSong();
  broken.erase("typeSong");
  const struct {
    const char* what;
    json songs;
    std::string why;
  } cases[] = {
      {"an empty song list", json::array(), "its song list is empty"},
      {"only placeholders", json::array({placeholder}),
       "every song is a placeholder without audio"},
      {"only broken songs", json::array({broken}),
       "first: song 0 \"Good Song\": typeSong is missing; it must be \"Default\", \"Ad\" or "
       "\"Currency_Soft\" (or 0, 1 or 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = catalogue(c.songs);
    const Outcome checked = check(file);
    EXPECT_EQ(checked.status, 1);
    EXPECT_THAT(checked.out,
                HasSubstr("error: no song can be played; the game needs at least one"));
    // No --scene or --song is passed, so the refusal comes from the catalogue as a whole and not
    // from the choice of one song.
    expectOneLineRefusal(run({"sim", "--catalogue", file.string()}),
                         "pulserun sim: the catalogue " + file.string() +
                             " has no song that can be played; 'pulserun catalogue check " +
                             file.string() + "' says why (" + c.why + ")");
  }
}

// Each row changes one field of a good song, so one cause is tested at a time. The number rows
// cover a missing value, a wrong type, a negative value, one past the range of a float, and one
// that fits a float but leaves no beats.
TEST_F(BadCatalogue, ABadFieldRefusesItsSongByNameAndTheOthersStillPlay) {
  // Returns a good song with one field replaced, or removed when the value is the discarded
  // marker. A null could not serve as that marker, since it would be written to the file as a
  // field that is present.
  auto with = [](const char* field, const json& value) {
    json song = goodSong();
    if (value.is_discarded())
      song.erase(field);
    else
      song[field] = value;
    return song;
  };
  // Parsing and ordinary values do not yield this state in a row of the table, so it can stand for
  // "no such field" without hiding a real test value.
  const json missing = json::value_t::discarded;
  const std::string seconds = "; it must be a number of seconds, 0 or more";
  // Shared by the rows where the field is missing or has the wrong type. Pieces are counted from 1
  // in the other messages: the default shortBeats() has 12, so "three" added behind them is piece
  // 13.
  const std::string timeBeatForm =
      "; it must hold the beat times in seconds joined by '#', like 0.5#1#1.5";
  const struct {
    json song;
    std::string error;  // what is wrong, after 'song 0 "Good Song": '
  } cases[] = {
      {with("distanceBeat", missing), "distanceBeat is missing" + seconds},
      {with("distanceBeat", "0.3"), "distanceBeat is the text \"0.3\"" + seconds},
      {with("distanceBeat", "NaN"), "distanceBeat is the text \"NaN\"" + seconds},
      {with("distanceBeat", true), "distanceBeat is true" + seconds},
      {with("distanceBeat", -0.3), "distanceBeat is -0.3" + seconds},
      {with("distanceBeat", 1e39), "distanceBeat is 1e+39" + seconds},  // past a float
      // Larger than any beat's time: the gap filter keeps none.
      {with("distanceBeat", 1e30),
       "s_TimeBeat keeps only 0 beats after the gap filter (distanceBeat 1e+30); a song needs at "
       "least 5"},
      {with("typeSong", "Gold"),
       "typeSong is the text \"Gold\"; it must be \"Default\", \"Ad\" or \"Currency_Soft\" (or "
       "0, 1 or 2)"},
      {with("typeSong", 7),
       "typeSong is 7; it must be \"Default\", \"Ad\" or \"Currency_Soft\" (or 0, 1 or 2)"},
      {with("s_TimeBeat", missing), "s_TimeBeat is missing" + timeBeatForm},
      {with("s_TimeBeat", json::array({1, 2, 3})), "s_TimeBeat is an array" + timeBeatForm},
      {with("s_TimeBeat", ""),
       "s_TimeBeat is empty; it must hold the beat times in seconds joined by '#', like "
       "0.5#1#1.5"},
      {with("s_TimeBeat", shortBeats() + "#three#4e99"),
       "piece 13 of s_TimeBeat is \"three\", not a number"},
      {with("s_TimeBeat", "1#2#3"),
       "s_TimeBeat keeps only 3 beats after the gap filter (distanceBeat 0.3); a song needs at "
       "least 5"},
      {with("progressKey", 5),
       "progressKey is 5; it must be a whole number, 1000 or more (the song's progress is stored "
       "under it)"},
      {with("audio", 12),
       "audio is 12; it must be the path of the song's audio file, relative "
       "to the catalogue"},
  };
  // Declared outside the loop because the run after it plays song 1 from the catalogue of the last
  // row.
  fs::path file;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    file = withBadSong(c.song);
    const Outcome checked = check(file);
    EXPECT_EQ(checked.status, 1);
    // The four leading spaces and the final line break pin the whole line, so extra text after the
    // expected error would fail the test.
    EXPECT_THAT(checked.out, HasSubstr("    error: song 0 \"Good Song\": " + c.error + "\n"));
    // One bad song and one spare give 2 songs, 1 playable and 1 with errors; a bad field must not
    // turn its song into a placeholder.
    EXPECT_THAT(checked.out, HasSubstr("2 songs: 1 playable, 0 placeholders, 1 with errors"));
    expectOneLineRefusal(playSong0(file),
                         "pulserun sim: song 0 \"Good Song\" cannot be played: " + c.error);
  }
  // Song 1 is the good one from withBadSong(). It is started from a file whose song 0 is still
  // broken, and --until 1 ends the run after one second, enough to show that it loads.
  const Outcome spare =
      run({"sim", "--catalogue", file.string(), "--scene", "2", "--song", "1", "--until", "1"});
  EXPECT_EQ(spare.status, 0) << spare.err;
}

// The name normally identifies a song in messages, so without one the index and "(no s_Name)" have
// to take its place in both commands.
TEST_F(BadCatalogue, ASongWithoutANameIsNamedByItsIndex) {
  json song = goodSong();
  song.erase("s_Name");
  const fs::path file = withBadSong(song);
  EXPECT_THAT(check(file).out,
              HasSubstr("error: song 0 (no s_Name): s_Name is missing; every song needs the name "
                        "the song list shows"));
  expectOneLineRefusal(playSong0(file),
                       "pulserun sim: song 0 (no s_Name) cannot be played: s_Name is missing; "
                       "every song needs the name the song list shows");
}

TEST_F(BadCatalogue, AHugeBeatStringIsCheckedWithoutBuryingTheOtherMessages) {
  // Megabytes of beats: a million pieces that are not numbers, and then a valid map far longer
  // than its audio. Each gives a few lines, not one per piece.
  std::string garbage;
  // Each piece ends in its own '#', so the valid beats can be appended directly and stay separate
  // pieces after number 1000000.
  for (int i = 0; i < 1'000'000; ++i) garbage += "x#";
  garbage += shortBeats();
  std::string tooLong;
  // Piece n lies at n + 1.25 seconds: the first at 2.25, piece 103 at 104.25. That is the first
  // one past the 104 s of audio, which leaves 400000 - 103 = 399897 more.
  for (int i = 0; i < 400'000; ++i) tooLong += (i ? "#" : "") + std::to_string(2 + i) + ".25";
  // Guards the test itself: if the strings were built shorter by mistake, the checks below would
  // no longer say anything about huge input.
  ASSERT_GT(garbage.size() + tooLong.size(), 4'000'000u);
  json first = goodSong("Garbage");
  first["s_TimeBeat"] = garbage;
  json second = goodSong("Endless");
  second["s_TimeBeat"] = tooLong;
  // The good song comes third, so it is reached only if the two huge ones before it neither stop
  // the loading nor the run.
  const fs::path file = catalogue(json::array({first, second, goodSong()}));

  const Outcome checked = check(file);
  EXPECT_EQ(checked.status, 1);
  EXPECT_THAT(checked.out, HasSubstr("error: song 0 \"Garbage\": piece 10 of s_TimeBeat is "
                                     "\"x\", not a number\n"));
  // Ten pieces are named one by one and the rest are summed up: 1000000 - 10 = 999990.
  EXPECT_THAT(checked.out, HasSubstr("error: song 0 \"Garbage\": ... and 999990 more pieces of "
                                     "s_TimeBeat that are not numbers\n"));
  EXPECT_THAT(checked.out,
              HasSubstr("error: song 1 \"Endless\": piece 103 of s_TimeBeat (104.25 s) and "
                        "399897 more are at or after the end of the audio (104 s); every beat "
                        "must come before the song ends\n"));
  // A bound and not an exact count, so the layout of the report may change while a line for each
  // bad piece would still fail.
  EXPECT_LT(std::count(checked.out.begin(), checked.out.end(), '\n'), 40);
  const Outcome played = run({"sim", "--catalogue", file.string(), "--scene", "2", "--song", "2",
                              "--autoplay", "perfect"});
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("\"result\":\"win\""));
}

TEST_F(BadCatalogue, BeatsOutOfOrderAreWarnedOfAndTheFilterDropsThem) {
  json song = goodSong();
  // Nine pieces, two of which go back: piece 3 (3 after 3.5) and piece 6 (-1 after 5.5). Their
  // gaps of -0.5 s and -6.5 s are below the 0.3 s minimum, so the gap filter drops both and 7
  // remain.
  song["s_TimeBeat"] = "2.5#3.5#3#4.5#5.5#-1#6.5#7.5#8.5";
  const fs::path file = catalogue(json::array({song}));
  const Outcome checked = check(file);
  // Disorder is only a warning, since the beats left after filtering still make a playable song,
  // so the status stays 0.
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_THAT(checked.out,
              HasSubstr("warning: song 0 \"Good Song\": piece 3 of s_TimeBeat (3 s) comes "
                        "before the beat ahead of it (3.5 s) and 1 more pieces go back in time; "
                        "beats must be in time order, and the gap filter drops every beat that "
                        "goes back\n"));
  EXPECT_THAT(checked.out, HasSubstr("beats       7 on the track (9 in the beat map)\n"
                                     "    dropped     2, closer than 0.3 s to the beat before\n"));
  // The run lays out the seven beats the filter kept.
  const Outcome played = run({"sim", "--catalogue", file.string(), "--scene", "2", "--song", "0",
                              "--until", "1", "--events", "-"});
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("\"event\":\"track\",\"totalBeat\":7,"));
}

// A player expects each row of the song list to be a song of its own. Two songs of one name (or
// one song listed twice) still play, each keeping its own progress, but the author is told.
TEST_F(BadCatalogue, DuplicateSongsAreWarnedOfAndBothStillPlay) {
  // Same audio as the others but 15 as the argument for the beats, so the pair of audio and beats
  // differs and no copy may be reported.
  json sameAudioOtherBeats = goodSong("Remix");
  sameAudioOtherBeats["s_TimeBeat"] = shortBeats(15);
  // The second name differs from the first only in capitals and outer spaces, and still counts as
  // the same name. The third has a name of its own and is caught by its audio and beats.
  const fs::path file = catalogue(json::array(
      {goodSong("Night Drive"), goodSong(" night drive "), goodSong("Copy"), sameAudioOtherBeats}));
  const Outcome checked = check(file);
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_THAT(checked.out, HasSubstr("warning: song 1 \" night drive \": has the same name as "
                                     "song 0; the song list shows two rows that look alike\n"));
  EXPECT_THAT(checked.out, HasSubstr("warning: song 2 \"Copy\": has the same audio and beats as "
                                     "song 0, a copy of it\n"));
  // Matches only the start of the duplicate warnings, "has", so other lines about song 3 do not
  // disturb the check.
  EXPECT_THAT(checked.out, Not(HasSubstr("song 3 \"Remix\": has")))
      << "one audio file with two beat maps is a song of its own";
  EXPECT_THAT(checked.out, HasSubstr("4 songs: 4 playable"));
  for (const char* song : {"0", "1"}) {
    const Outcome played =
        run({"sim", "--catalogue", file.string(), "--scene", "2", "--song", song, "--until", "1"});
    EXPECT_EQ(played.status, 0) << played.err;
  }
}

// Covers the ways out of the folder: a leading "..", a ".." hidden behind a real subfolder, an
// absolute path and a symbolic link. The link's own path looks harmless, so its target has to be
// resolved before it can be judged.
TEST_F(BadCatalogue, AudioOutsideTheCataloguesFolderIsRefusedByName) {
  // A real, playable file outside, so the refusal of the link is due to where it leads and not to
  // a missing target.
  fs::copy_file(shippedAudio(), folder / "outside.ogg");
  fs::create_symlink(folder / "outside.ogg", dir / "link.ogg");
  fs::create_directories(dir / "audio");
  // A relative link is resolved from the folder that holds it, so this one ends at good.ogg in the
  // catalogue's folder although its text begins with "..".
  fs::create_symlink("../good.ogg", dir / "audio" / "inside.ogg");  // stays within: fine
  const std::string inside = "; a song's audio must be inside the catalogue's folder";
  const struct {
    std::string audio;
    std::string error;
  } cases[] = {
      {"../outside.ogg", "audio \"../outside.ogg\" leads out of the catalogue's folder" + inside},
      {"../../../../../../../../etc/passwd",
       "audio \"../../../../../../../../etc/passwd\" leads out of the catalogue's folder" + inside},
      {"audio/../../outside.ogg",
       "audio \"audio/../../outside.ogg\" leads out of the catalogue's folder" + inside},
      {"/etc/passwd",
       "audio is \"/etc/passwd\", an absolute path; it must be relative to the catalogue's "
       "folder"},
      {"link.ogg", "audio \"link.ogg\" is a symbolic link to \"" +
                       (folder / "outside.ogg").string() + "\", outside the folder" + inside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.audio);
    const fs::path file = withBadSong(goodSong("Good Song", c.audio));
    const Outcome checked = check(file);
    EXPECT_EQ(checked.status, 1);
    EXPECT_THAT(checked.out, HasSubstr("    error: song 0 \"Good Song\": " + c.error + "\n"));
    expectOneLineRefusal(playSong0(file),
                         "pulserun sim: song 0 \"Good Song\" cannot be played: " + c.error);
  }
  // The counterpart to the refusals: a link and a ".." are accepted as long as the resolved file
  // stays inside, so the rule must not reject links as such.
  const Outcome within = check(catalogue(json::array({goodSong("Linked", "audio/inside.ogg")})));
  EXPECT_EQ(within.status, 0) << within.out;
}

TEST_F(BadCatalogue, AudioThatCannotBePlayedIsRefusedAtLoadByName) {
  // The damaged files below are cut from these bytes, so they begin like real audio and get past a
  // check of the first bytes alone.
  const std::string good = readFile(dir / "good.ogg");
  writeFile(dir / "notes.ogg", "these are not sounds\n");
  writeFile(dir / "empty.ogg", "");
  writeFile(dir / "start.ogg", good.substr(0, 3000));            // cut in its headers
  writeFile(dir / "half.ogg", good.substr(0, good.size() / 2));  // cut in the sound
  // The length of 16 keeps the zero bytes, and the literal is split because the 'f' of "ftyp"
  // would otherwise be read as part of the hex escape. A whole OGG file follows, so the sound
  // further in must not make up for the wrong start.
  writeFile(dir / "song.m4a", std::string("\0\0\0\x20"
                                          "ftypM4A \0\0\0\0",
                                          16) +
                                  good);
  // A folder whose name ends like an audio file, so the name alone cannot decide what it is.
  fs::create_directories(dir / "folder.ogg");
  const auto named = [this](const char* file) { return "'" + (dir / file).string() + "' "; };
  const std::string notRead = "is not an audio file the game can read (WAV, OGG, FLAC or MP3)";
  const struct {
    const char* file;
    std::string reason;
  } cases[] = {
      {"missing.ogg", named("missing.ogg") + "does not exist"},
      {"folder.ogg", named("folder.ogg") + "is a folder, not an audio file"},
      {"notes.ogg", named("notes.ogg") + notRead},
      {"empty.ogg", named("empty.ogg") + "is empty"},
      {"start.ogg", named("start.ogg") + "is damaged, or is not the audio its name says: its "
                                         "header cannot be read (the game reads WAV, OGG, FLAC "
                                         "and MP3)"},
      // Its header still opens; a run would lose its music, and its clock, half way.
      {"half.ogg", named("half.ogg") + "is cut short (its length cannot be read)"},
      {"song.m4a", named("song.m4a") + notRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = withBadSong(goodSong("Good Song", c.file));
    const std::string error = "audio \"" + std::string(c.file) + "\": " + c.reason;
    const Outcome checked = check(file);
    EXPECT_EQ(checked.status, 1);
    EXPECT_THAT(checked.out, HasSubstr("    error: song 0 \"Good Song\": " + error + "\n"));
    // A placeholder has no audio field, whereas this song has one that failed. The report must
    // keep the two apart, or the author would not learn that a file is at fault.
    EXPECT_THAT(checked.out, HasSubstr("    audio       not loaded (see the error below)\n"))
        << "it names an audio file: it is no placeholder";
    expectOneLineRefusal(playSong0(file),
                         "pulserun sim: song 0 \"Good Song\" cannot be played: " + error);
  }
}

}  // namespace
}  // namespace bad_input
