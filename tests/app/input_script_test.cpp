// Scripted input lines: what they read as, and bad lines refused with their line number.
#include <gtest/gtest.h>

#include <sstream>

#include "app/input_script.h"

using pulserun::parseInputScript;
using pulserun::ScriptedAction;

namespace {

// Feeds script text to parseInputScript through string streams and checks both ways it can end. A
// good script gives one action for each line that holds one, in order; a bad line gives an error
// that opens with its line number, and no actions. The first test covers touches, clicks, keys and
// drops, the second a table of faulty lines, each placed after a valid one.
TEST(InputScript, ReadsTouchesClicksAndKeys) {
  std::istringstream in(
      "{\"t\": 1.25, \"touch\": \"began\", \"x\": 540, \"y\": 900}\n"
      "\n"
      "# a comment\n"
      "{\"t\": 2.0, \"click\": \"CLickToPlay\"}\n"
      "{\"click\": \"btnPlayClick\", \"row\": 3}\n"
      "{\"t\": 4, \"key\": \"back\"}\n"
      "{\"key\": \"down\"}\n"
      "{\"t\": 5, \"drop\": [\"/music/album\", \"/music/été.flac\"]}\n");
  auto script = parseInputScript(in);
  ASSERT_TRUE(script.ok()) << script.error;
  // Eight lines give six actions, since the blank line and the comment produce none. The assertion
  // also guards the indexing below.
  ASSERT_EQ(script.actions.size(), 6u);
  const ScriptedAction& touch = script.actions[0];
  EXPECT_EQ(touch.kind, ScriptedAction::Kind::Touch);
  EXPECT_EQ(touch.phase, engine::TouchPhase::Began);
  EXPECT_EQ(touch.position, engine::vec2(540, 900));
  EXPECT_EQ(script.actions[1].handler, "CLickToPlay");
  EXPECT_EQ(script.actions[1].line, 4);
  // A line without "t" is marked untimed but takes over the time of the line before it, here 2.0.
  EXPECT_FALSE(script.actions[2].timed);
  EXPECT_EQ(script.actions[2].t, 2.0);
  EXPECT_EQ(script.actions[2].row, 3);
  EXPECT_EQ(script.actions[3].key, engine::Key::Back);
  EXPECT_EQ(script.actions[4].key, engine::Key::Down);
  const ScriptedAction& drop = script.actions[5];
  EXPECT_EQ(drop.kind, ScriptedAction::Kind::Drop);
  EXPECT_EQ(drop.t, 5.0);
  EXPECT_EQ(drop.paths, (std::vector<std::string>{"/music/album", "/music/été.flac"}));
}

TEST(InputScript, RefusesABadLineWithItsNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\"t\": 1, \"touch\": \"pressed\", \"x\": 1, \"y\": 2}", "line 2: \"touch\" must be"},
      {"{\"t\": 1, \"touch\": \"began\", \"x\": 1}", "line 2: a touch needs a number \"y\""},
      {"{\"t\": -1, \"click\": \"a\"}", "line 2: \"t\" must be"},
      {"{\"t\": 0.5, \"click\": \"a\"}", "line 2: \"t\" goes back in time"},
      {"{\"click\": \"a\", \"key\": \"back\"}", "line 2: each line needs exactly one"},
      {"{\"click\": \"a\", \"colour\": 1}", "line 2: unknown field \"colour\""},
      {"{\"click\": \"a\", \"row\": -2}", "line 2: \"row\" must be"},
      // Past an int: it must not wrap round to another row (2^32 + 3 would click row 3).
      {"{\"click\": \"a\", \"row\": 4294967299}", "line 2: \"row\" must be"},
      // Past a float: the touch point would be infinite.
      {"{\"t\": 1, \"touch\": \"began\", \"x\": 1e300, \"y\": 2}",
       "line 2: \"x\" is 1e+300 pixels; a touch lies between"},
      {"{\"key\": \"escape\"}", "line 2: \"key\" must be"},
      {"[1, 2]", "line 2: each line must be a JSON object"},
      {"{\"t\": 2, \"drop\": \"/music\"}", "line 2: \"drop\" must be a list of the paths"},
      {"{\"t\": 2, \"drop\": []}", "line 2: \"drop\" must be a list of the paths"},
      {"{\"t\": 2, \"drop\": [\"/a\", 3]}", "line 2: each path of \"drop\" must be a text"},
      {"{\"t\": 2, \"drop\": [\"\"]}", "line 2: each path of \"drop\" must be a text"},
      {"{\"t\": 1e999, \"click\": \"a\"}", "line 2: not JSON: number overflow parsing '1e999'"},
      // The column within the line, and none of the library's own "line 1".
      {"{\"t\": 1,",
       "line 2: not JSON at column 9: syntax error while parsing object key - unexpected end of "
       "input; expected string literal"},
      {"{\"t\": 1, \"click\" \"a\"}",
       "line 2: not JSON at column 20: syntax error while parsing object separator - unexpected "
       "string literal; expected ':'"},
  };
  for (auto& [line, expected] : cases) {
    std::istringstream in(std::string("{\"t\": 1, \"click\": \"ok\"}\n") + line + "\n");
    auto script = parseInputScript(in);
    EXPECT_FALSE(script.ok()) << line;
    // rfind from position 0 can match only at the start, so this is a prefix test: the table may
    // leave out the tail of a long message.
    EXPECT_EQ(script.error.rfind(expected, 0), 0u) << script.error;
    EXPECT_EQ(script.error.find("line 1"), std::string::npos) << script.error;
    // One bad line discards the whole script, including the valid action read before it.
    EXPECT_TRUE(script.actions.empty());
  }
}

}  // namespace
