// The catalogue's check of a beat-time string: what it reports of a playable one, and the
// message for each piece or shortfall a run cannot use.
#include "catalogue/beat_time_analysis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(BeatTimeAnalysis, ReportsAPlayableString) {
  const BeatTimeAnalysis a = analyseBeatTimeString("0.5#1#1.2#2#3#3.5", 0.4f);
  EXPECT_THAT(a.errors, IsEmpty());
  EXPECT_EQ(a.pieces, 6u);
  EXPECT_THAT(a.bitMusic, ElementsAre(0.5f, 1.0f, 2.0f, 3.0f, 3.5f));
  EXPECT_THAT(a.bitDistance, ElementsAre(0.5f, 0.5f, 1.0f, 1.0f, 0.5f));
  EXPECT_EQ(a.dropped, 1u);
  EXPECT_EQ(a.counts.totalBeat, 5);
  EXPECT_EQ(a.counts.beatGod, 1);
  // Between beats only: the 0.5 s before the first beat is not a gap between two beats.
  EXPECT_EQ(a.shortestGap, 0.5f);
  EXPECT_EQ(a.longestGap, 1.0f);
}

TEST(BeatTimeAnalysis, NamesEachBadPiece) {
  struct Case {
    const char* text;
    float distanceBeat;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"",
       0.3f,
       {"s_TimeBeat is empty; it must hold the beat times in seconds joined by '#', like "
        "0.5#1#1.5"}},
      {"1#2#abc#4#5#6", 0.0f, {"piece 3 of s_TimeBeat is \"abc\", not a number"}},
      {"1##2#3#4#5",
       0.0f,
       {"piece 2 of s_TimeBeat is empty (a '#' at the start or the end, or two in a row)"}},
      {"1#2#3#4#5#",
       0.0f,
       {"piece 6 of s_TimeBeat is empty (a '#' at the start or the end, or two in a row)"}},
      {"1#2# #3#4#5", 0.0f, {"piece 3 of s_TimeBeat is \" \", only white space"}},
      {"1#2#1e39#4#5#6", 0.0f, {"piece 3 of s_TimeBeat is \"1e39\", not a finite number"}},
      {"1#2#3#4",
       0.5f,
       {"s_TimeBeat keeps only 4 beats after the gap filter (distanceBeat 0.5); a song needs "
        "at least 5"}},
      {"1#1.1#1.2#1.3#1.4#1.45",
       0.5f,
       {"s_TimeBeat keeps only 1 beat after the gap filter (distanceBeat 0.5); a song needs "
        "at least 5"}},
      // Bad pieces do not count as beats.
      {"1#2#x#4#5",
       0.3f,
       {"piece 3 of s_TimeBeat is \"x\", not a number",
        "s_TimeBeat keeps only 4 beats after the gap filter (distanceBeat 0.3); a song needs "
        "at least 5"}},
      {"1#2#3#\t1.5x\x01#5#6", 0.0f, {"piece 4 of s_TimeBeat is \"\\t1.5x\\u0001\", not a number"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(analyseBeatTimeString(c.text, c.distanceBeat).errors, c.errors) << c.text;
  }
}

TEST(BeatTimeAnalysis, KeepsMessagesShort) {
  std::string text = "1#2#3#4#5";
  for (int i = 0; i < 15; ++i) text += "#x";
  const std::vector<std::string> errors = analyseBeatTimeString(text, 0.0f).errors;
  ASSERT_EQ(errors.size(), 11u);
  EXPECT_EQ(errors[9], "piece 15 of s_TimeBeat is \"x\", not a number");
  EXPECT_EQ(errors[10], "... and 5 more pieces of s_TimeBeat that are not numbers");

  // A long piece is cut, and never inside a character ("é" is two bytes, 'a' x 31 before it).
  const std::string longPiece = std::string(31, 'a') + "\xC3\xA9" + "bbbb";
  const auto cut = analyseBeatTimeString("1#2#3#4#5#" + longPiece, 0.0f).errors;
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0], "piece 6 of s_TimeBeat is \"" + std::string(31, 'a') + "...\", not a number");
}

}  // namespace
