// Beat-time strings: splitting, the number parse, the gap filter, gaps and counts, and the
// messages the catalogue check shows for strings a run cannot use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/beat_time_string.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

std::uint32_t bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

TEST(BeatTimeString, SplitKeepsEveryEmptyPiece) {
  struct Case {
    const char* text;
    std::vector<std::string_view> pieces;
  };
  const Case cases[] = {
      {"", {""}},
      {"1.5", {"1.5"}},
      {"0.5#1#1.5", {"0.5", "1", "1.5"}},
      {"#1", {"", "1"}},
      {"1#", {"1", ""}},
      {"1##2", {"1", "", "2"}},
      {"#", {"", ""}},
      {" 1 # 2 ", {" 1 ", " 2 "}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitBeatTimeString(c.text), c.pieces) << "text '" << c.text << "'";
  }
}

TEST(BeatTimeString, ParsesTheGeneralNumberForm) {
  struct Case {
    const char* piece;
    float value;
  };
  const Case cases[] = {
      {"1.5", 1.5f},
      {" 1.5 ", 1.5f},
      {"\t2.5\r\n", 2.5f},
      {"+3", 3.0f},
      {"-0.25", -0.25f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"007", 7.0f},
      {"1e3", 1000.0f},
      {"1E-2", 0.01f},
      {"2.5e+1", 25.0f},
      {"0.1", 0.1f},
      {"3.4028235e38", FLT_MAX},
      {"1.4e-45", 1.4e-45f},      // the smallest subnormal
      {"1e-50", 0.0f},            // too small for a float: its nearest float is 0
      {"16777217", 16777216.0f},  // a tie rounds to even
      // Just above the midpoint between 1 and the next float: rounding through a double would
      // land on the midpoint and then round down to 1.
      {"1.00000005960464477539062500001", 1.00000012f},
  };
  for (const Case& c : cases) {
    const BeatTime parsed = parseBeatTime(c.piece);
    ASSERT_EQ(parsed.status, BeatTimeStatus::Ok) << "piece '" << c.piece << "'";
    EXPECT_EQ(bits(parsed.value), bits(c.value))
        << "piece '" << c.piece << "' read " << parsed.value;
  }
  EXPECT_TRUE(std::signbit(parseBeatTime("-0").value));
}

TEST(BeatTimeString, RejectsWhatIsNotADecimalNumber) {
  struct Case {
    const char* piece;
    BeatTimeStatus status;
  };
  const Case cases[] = {
      {"", BeatTimeStatus::Empty},
      {" \t ", BeatTimeStatus::Empty},
      {"abc", BeatTimeStatus::NotANumber},
      {"+-5", BeatTimeStatus::NotANumber},
      {"--5", BeatTimeStatus::NotANumber},
      {"- 5", BeatTimeStatus::NotANumber},
      {"5-", BeatTimeStatus::NotANumber},
      {"1,5", BeatTimeStatus::NotANumber},
      {"1,000", BeatTimeStatus::NotANumber},
      {"0x10", BeatTimeStatus::NotANumber},
      {"1e", BeatTimeStatus::NotANumber},
      {"1e+", BeatTimeStatus::NotANumber},
      {".", BeatTimeStatus::NotANumber},
      {"+", BeatTimeStatus::NotANumber},
      {"1.2.3", BeatTimeStatus::NotANumber},
      {"1 2", BeatTimeStatus::NotANumber},
      {"1.5s", BeatTimeStatus::NotANumber},
      {"inf", BeatTimeStatus::NotANumber},
      {"Infinity", BeatTimeStatus::NotFinite},
      {"-infinity", BeatTimeStatus::NotFinite},
      {"NaN", BeatTimeStatus::NotFinite},
      {"1e39", BeatTimeStatus::NotFinite},
      {"-1e39", BeatTimeStatus::NotFinite},
      {"1e999999999999999999999", BeatTimeStatus::NotFinite},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseBeatTime(c.piece).status, c.status) << "piece '" << c.piece << "'";
  }
}

TEST(BeatTimeString, GapFilterMeasuresFromTheLastKeptBeat) {
  struct Case {
    const char* text;
    float distanceBeat;
    std::vector<float> bitMusic;
    std::vector<float> bitDistance;
  };
  const Case cases[] = {
      {"1#2#3", 0.5f, {1, 2, 3}, {1, 1, 1}},
      // 0.2 is closer than 0.3 to time 0; 0.7 is 0.1 after the kept 0.6, and 1.0 counts from 0.6.
      {"0.2#0.6#0.7#1.0", 0.3f, {0.6f, 1.0f}, {0.6f, 1.0f - 0.6f}},
      {"0.5#1#1.5", 0.5f, {0.5f, 1, 1.5f}, {0.5f, 0.5f, 0.5f}},
      {"1#3#2#4", 0.5f, {1, 3, 4}, {1, 2, 1}},
      {"1#1#2", 0.0f, {1, 1, 2}, {1, 0, 1}},
      // A run of close beats: each is dropped against the first, not against its neighbour.
      {"1#1.2#1.4#1.6#1.8", 0.5f, {1, 1.6f}, {1, 1.6f - 1.0f}},
      {"2.5", 0.3f, {2.5f}, {2.5f}},
      {" 1.5 # 2.5 ", 0.0f, {1.5f, 2.5f}, {1.5f, 1.0f}},
  };
  for (const Case& c : cases) {
    const std::vector<float> kept = filterBeatTimes(parseBeatTimes(c.text), c.distanceBeat);
    EXPECT_THAT(kept, ElementsAreArray(c.bitMusic)) << c.text;
    EXPECT_THAT(beatDistances(kept), ElementsAreArray(c.bitDistance)) << c.text;
  }
}

TEST(BeatTimeString, CountsComeFromTheKeptBeats) {
  struct Case {
    std::size_t kept;
    std::int32_t beatGod;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{3, 1}, Case{5, 1}, Case{100, 33}}) {
    const BeatCounts counts = countBeats(c.kept);
    EXPECT_EQ(counts.totalBeat, static_cast<std::int32_t>(c.kept));
    EXPECT_EQ(counts.beatGod, c.beatGod) << c.kept << " beats";
    EXPECT_EQ(counts.beatOnGod, 5);
  }
}

TEST(BeatTimeString, AnalysisOfAPlayableString) {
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

TEST(BeatTimeString, AnalysisNamesEachBadPiece) {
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
      {"1#2#abc#4#5#6", 0.0f, {"piece 3 of s_TimeBeat is 'abc', not a number"}},
      {"1##2#3#4#5",
       0.0f,
       {"piece 2 of s_TimeBeat is empty (a '#' at the start or the end, or two in a row)"}},
      {"1#2#3#4#5#",
       0.0f,
       {"piece 6 of s_TimeBeat is empty (a '#' at the start or the end, or two in a row)"}},
      {"1#2# #3#4#5", 0.0f, {"piece 3 of s_TimeBeat is ' ', only white space"}},
      {"1#2#1e39#4#5#6", 0.0f, {"piece 3 of s_TimeBeat is '1e39', not a finite number"}},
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
       {"piece 3 of s_TimeBeat is 'x', not a number",
        "s_TimeBeat keeps only 4 beats after the gap filter (distanceBeat 0.3); a song needs "
        "at least 5"}},
      {"1#2#3#\t1.5x\x01#5#6", 0.0f, {"piece 4 of s_TimeBeat is '\\t1.5x\\x01', not a number"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(analyseBeatTimeString(c.text, c.distanceBeat).errors, c.errors) << c.text;
  }
}

TEST(BeatTimeString, AnalysisKeepsMessagesShort) {
  std::string text = "1#2#3#4#5";
  for (int i = 0; i < 15; ++i) text += "#x";
  const std::vector<std::string> errors = analyseBeatTimeString(text, 0.0f).errors;
  ASSERT_EQ(errors.size(), 11u);
  EXPECT_EQ(errors[9], "piece 15 of s_TimeBeat is 'x', not a number");
  EXPECT_EQ(errors[10], "... and 5 more pieces of s_TimeBeat that are not numbers");

  // A long piece is cut, and never inside a character ("é" is two bytes, 'a' x 31 before it).
  const std::string longPiece = std::string(31, 'a') + "\xC3\xA9" + "bbbb";
  const auto cut = analyseBeatTimeString("1#2#3#4#5#" + longPiece, 0.0f).errors;
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0], "piece 6 of s_TimeBeat is '" + std::string(31, 'a') + "...', not a number");
}

TEST(BeatTimeString, FormatReadsBackAsTheSameFloat) {
  EXPECT_EQ(formatBeatTime(0.3f), "0.3");
  EXPECT_EQ(formatBeatTime(2.0f), "2");
  for (float f : {0.1f, 1.00000012f, 16777216.0f, 1.4e-45f, FLT_MAX}) {
    const BeatTime back = parseBeatTime(formatBeatTime(f));
    EXPECT_EQ(bits(back.value), bits(f)) << formatBeatTime(f);
  }
}

}  // namespace
