// Beat-time strings: splitting, the number parse, the gap filter in 32-bit floats, gaps and
// counts.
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
      // Times, gaps and the rule are 32-bit floats, and these come out the other way in doubles:
      // 1.3f - 1.0f is 0.29999995, short of 0.3f (1.3 - 1.0 passes 0.3 as doubles) ...
      {"1#1.3", 0.3f, {1}, {1}},
      // ... 1.13f - 1.03f is 0.10000002, enough for 0.1f (as doubles 0.09999999999999987) ...
      {"1.03#1.13", 0.1f, {1.03f, 1.13f}, {1.03f, 1.13f - 1.03f}},
      // ... and 16777217 reads as the float 16777216, no gap at all after the beat before.
      {"16777216#16777217", 1.0f, {16777216.0f}, {16777216.0f}},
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

TEST(BeatTimeString, FormatReadsBackAsTheSameFloat) {
  EXPECT_EQ(formatBeatTime(0.3f), "0.3");
  EXPECT_EQ(formatBeatTime(2.0f), "2");
  for (float f : {0.1f, 1.00000012f, 16777216.0f, 1.4e-45f, FLT_MAX}) {
    const BeatTime back = parseBeatTime(formatBeatTime(f));
    EXPECT_EQ(bits(back.value), bits(f)) << formatBeatTime(f);
  }
}

}  // namespace
