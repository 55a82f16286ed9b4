// The definitions file: the shipped one loads, and a bad one is refused with a message that names
// the song and the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "songgen/song_definition.h"

using ::testing::HasSubstr;
using namespace songgen;

namespace {

// Checks the definitions parser by spoiling one valid record at a time. A helper swaps or adds a
// single field in the JSON text, another wraps the result in a `songs` array and parses it, and
// the message is compared with the expected wording. Parsing yields either the songs or an error
// string, and success is reported here as an empty message. The shipped file is loaded separately
// and checked for variety of style and tempo.
const char* kGood =
    R"({"name": "A", "file": "a", "typeSong": "Default", "distanceBeat": 0.3, "seed": 1,
        "style": "house", "tempo": 120, "key": "A", "scale": "minor",
        "structure": "intro:8 verse:16"})";

// `value` is raw JSON, so a string brings its own quotes, as in "\"polka\"". An absent field is
// added at the end, in place of the closing brace.
std::string withField(const std::string& field, const std::string& value) {
  std::string record = kGood;
  const std::string key = "\"" + field + "\": ";
  const auto at = record.find(key);
  if (at == std::string::npos)
    return record.substr(0, record.size() - 1) + ", " + key + value + "}";
  // The old value is taken to end at the first comma or brace, so this works only while no
  // replaced value in kGood contains either.
  const auto end = record.find_first_of(",}", at + key.size());
  return record.substr(0, at + key.size()) + value + record.substr(end);
}

std::string parseError(const std::string& songs) {
  // "songs.json" is only the label that opens each message; the text itself is passed in directly.
  auto parsed = parseDefinitions(R"({"songs": [)" + songs + "]}", "songs.json");
  if (auto* error = std::get_if<std::string>(&parsed)) return *error;
  return "";
}

TEST(SongDefinitions, TheShippedSetLoads) {
  auto parsed = loadDefinitions(std::string(PULSERUN_SOURCE_DIR) + "/tools/songgen/songs.json");
  // The streamed std::get runs only when the assertion fails, which is when the variant holds the
  // error text; on success it would throw.
  ASSERT_TRUE(std::holds_alternative<std::vector<SongDefinition>>(parsed))
      << std::get<std::string>(parsed);
  const auto& songs = std::get<std::vector<SongDefinition>>(parsed);
  std::set<std::string> styles;
  // The starting values lie beyond real tempos, so the first song with audio replaces both.
  double slowest = 1e9, fastest = 0;
  int withAudio = 0;
  for (const SongDefinition& s : songs) {
    if (s.placeholder()) continue;
    ++withAudio;
    styles.insert(s.style->name);
    slowest = std::min(slowest, s.tempo);
    fastest = std::max(fastest, s.tempo);
  }
  EXPECT_GE(withAudio, 10);
  // The set drops repeats, so its size equals the song count only if no style is used twice.
  EXPECT_EQ(styles.size(), static_cast<std::size_t>(withAudio)) << "each song its own style";
  EXPECT_LE(slowest, 90.0);
  EXPECT_GE(fastest, 170.0);
  EXPECT_EQ(songs[0].typeSong, "Default");
  EXPECT_STREQ(songs[0].style->name, "gentle") << "the first run is the tutorial";
}

TEST(SongDefinitions, ABadSongIsRefusedWithItsNameAndField) {
  struct Case {
    std::string songs;
    std::string message;
  };
  // Except for the first, the rows pin just a part of the message. "tempi" is not in kGood, so it
  // is appended as an extra field, and the pair of identical records is reported at the second
  // one, index 1.
  const Case cases[] = {
      {withField("tempo", "300"),
       "songs.json: song 0 (\"A\"): tempo is 300; it must be a number from 60 to 200 BPM"},
      {withField("style", "\"polka\""), "song 0 (\"A\"): style is \"polka\"; it must be one of"},
      {withField("key", "\"H\""), "key is \"H\"; it must be a note name"},
      {withField("scale", "\"blues\""), "scale is \"blues\"; it must be major, minor"},
      {withField("structure", "\"intro:8 chrous:8\""),
       "structure has \"chrous:8\": the section must be intro, verse"},
      {withField("structure", "\"intro:6\""), "a section is NAME:BARS with 4, 8 or 16 bars"},
      {withField("distanceBeat", "0"), "distanceBeat is 0; it must be a number from 0.05 to 2"},
      {withField("seed", "-4"), "seed is -4; it must be a whole number, 0 or more"},
      {withField("typeSong", "\"Gold\""), "typeSong is \"Gold\"; it must be Default, Ad or"},
      {withField("file", "\"../x\""), "file is \"../x\"; it must be a file stem"},
      {withField("tempi", "120"), "unknown field \"tempi\""},
      {std::string(kGood) + ", " + kGood, "song 1 (\"A\"): the name is used by an earlier song"},
      {R"({"name": "Soon", "typeSong": "Default", "distanceBeat": 0.3, "seed": 1,
          "style": "house", "tempo": 120, "key": "A", "scale": "minor", "structure": "verse:8"})",
       "has no file (a placeholder) but typeSong is \"Default\""},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(parseError(c.songs), HasSubstr(c.message)) << c.songs;
  }
  // The unchanged record must parse, otherwise the refusals above could come from something other
  // than the altered field.
  EXPECT_EQ(parseError(kGood), "");
  auto notJson = parseDefinitions("{\"songs\": [", "songs.json");
  ASSERT_TRUE(std::holds_alternative<std::string>(notJson));
  EXPECT_THAT(std::get<std::string>(notJson), HasSubstr("songs.json: not valid JSON"));
}

}  // namespace
